/*
 * Recognises JPEG and PNG by their leading bytes and decodes them to premultiplied pixels. Both
 * decoders go the same way: read the header, check the size against the caller's limits, and only
 * then allocate and decode to RGBA bytes, which fromRgba converts. Probing stops after the header
 * and applies no limits. Small owner types release the library handles on every return path, and
 * failures travel as error text.
 */
#include "platform/pictures/PictureDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace platform {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Owns one decompressor; h is null when creation failed, so users must test it first.
struct TjHandle {
    tjhandle h = tjInitDecompress();
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
};

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string tjError(tjhandle h) { return std::string("JPEG: ") + tjGetErrorStr2(h); }

// Reads only the header, so no pixel memory is needed. Both output pointers may be null.
std::optional<PictureInfo> probeJpeg(std::string_view bytes, std::string* error, int* colorspace = nullptr) {
    TjHandle tj;
    if (!tj.h) {
        if (error) *error = "JPEG decoder unavailable";
        return std::nullopt;
    }
    int w = 0, h = 0, subsamp = 0, cs = 0;
    if (tjDecompressHeader3(tj.h, bytesOf(bytes), static_cast<unsigned long>(bytes.size()), &w, &h, &subsamp, &cs) != 0) {
        if (error) *error = tjError(tj.h);
        return std::nullopt;
    }
    if (colorspace) *colorspace = cs;
    return PictureInfo{PictureFormat::Jpeg, w, h};
}

// libpng requires the structure to be zeroed and its version set before reading begins. The
// destructor frees the reader's state when decoding stops halfway.
struct PngImage {
    png_image image;
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
};

// The caller supplies the PngImage because decodePng continues from the state that this call
// opens.
std::optional<PictureInfo> probePng(std::string_view bytes, std::string* error, PngImage& png) {
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("PNG: ") + png.image.message;
        return std::nullopt;
    }
    // libpng reports unsigned 32-bit sizes; larger ones would not survive the casts to int below.
    if (png.image.width > 0x7fffffff || png.image.height > 0x7fffffff) {
        if (error) *error = "PNG: size out of range";
        return std::nullopt;
    }
    return PictureInfo{PictureFormat::Png, static_cast<int>(png.image.width), static_cast<int>(png.image.height)};
}

// Returns an empty string when the size is acceptable. The product is taken in 64 bits, since
// 70000 x 70000 is 4,900,000,000 and would overflow 32.
std::string checkSize(const PictureInfo& info, const PictureLimits& limits) {
    if (info.width <= 0 || info.height <= 0) return "picture has no pixels";
    if (info.width > limits.maxSide || info.height > limits.maxSide ||
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) > limits.maxPixels)
        return "picture too large: " + std::to_string(info.width) + " x " + std::to_string(info.height);
    return {};
}

// RGBA bytes, row after row, into premultiplied words.
Image fromRgba(const std::vector<unsigned char>& rgba, int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        // Four bytes per pixel: pixel 2 starts at byte 8. The buffer must hold width x height x 4
        // bytes.
        const unsigned char* p = &rgba[i * 4];
        img.pixels[i] = premultipliedPixel(p[0], p[1], p[2], p[3]);
    }
    return img;
}

DecodedPicture fail(std::string why) {
    DecodedPicture d;
    d.error = std::move(why);
    return d;
}

DecodedPicture decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
    std::string error;
    int colorspace = 0;
    auto info = probeJpeg(bytes, &error, &colorspace);
    if (!info) return fail(error);
    // The dimensions come from the file itself, so they are checked before they decide how much
    // memory is allocated.
    if (std::string why = checkSize(*info, limits); !why.empty()) return fail(why);
    // TurboJPEG cannot convert these colour spaces to RGBA, so they are refused here with a clear
    // message.
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return fail("JPEG: CMYK pictures are not supported");

    TjHandle tj;
    if (!tj.h) return fail("JPEG decoder unavailable");
    // A 4000 x 3000 picture needs 48,000,000 bytes here, and fromRgba then allocates the image
    // besides.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(info->width) * static_cast<std::size_t>(info->height) * 4);
    // Warnings (a truncated file among them) count as errors; scan counts are capped so a
    // crafted progressive file cannot make decoding take unbounded time.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // The 0 after the width is the pitch and means rows without padding, as fromRgba expects.
    if (tjDecompress2(tj.h, bytesOf(bytes), static_cast<unsigned long>(bytes.size()), rgba.data(), info->width, 0,
                      info->height, TJPF_RGBA, flags) != 0)
        return fail(tjError(tj.h));
    DecodedPicture d;
    d.image = fromRgba(rgba, info->width, info->height);
    return d;
}

DecodedPicture decodePng(std::string_view bytes, const PictureLimits& limits) {
    std::string error;
    PngImage png;
    auto info = probePng(bytes, &error, png);
    if (!info) return fail(error);
    if (std::string why = checkSize(*info, limits); !why.empty()) return fail(why);

    // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends
    // on the format. libpng then converts palette, grey and 16-bit pictures to 8-bit RGBA.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png.image));
    // No background colour is needed because alpha is kept; a row stride of 0 means tightly packed
    // rows.
    if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr))
        return fail(std::string("PNG: ") + png.image.message);
    DecodedPicture d;
    d.image = fromRgba(rgba, info->width, info->height);
    return d;
}

}  // namespace

PictureFormat sniffPictureFormat(std::string_view bytes) {
    // The length is tested first, so short or empty input ends as Unknown without being read past
    // its end.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff && static_cast<unsigned char>(bytes[1]) == 0xd8 &&
        static_cast<unsigned char>(bytes[2]) == 0xff)
        return PictureFormat::Jpeg;
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return PictureFormat::Png;
    return PictureFormat::Unknown;
}

// The size is reported even for a picture that decodePicture would refuse as too large; `error`
// may be null.
std::optional<PictureInfo> probePicture(std::string_view bytes, std::string* error) {
    switch (sniffPictureFormat(bytes)) {
        case PictureFormat::Jpeg: return probeJpeg(bytes, error);
        case PictureFormat::Png: {
            PngImage png;
            return probePng(bytes, error, png);
        }
        case PictureFormat::Unknown: break;
    }
    if (error) *error = "not a JPEG or PNG picture";
    return std::nullopt;
}

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits) {
    // Checked before any parsing; a file of exactly maxBytes is accepted.
    if (bytes.size() > limits.maxBytes) return fail("picture file too large: " + std::to_string(bytes.size()) + " bytes");
    // The pixel buffers are the large allocations; running out of memory there becomes an ordinary
    // error result.
    try {
        switch (sniffPictureFormat(bytes)) {
            case PictureFormat::Jpeg: return decodeJpeg(bytes, limits);
            case PictureFormat::Png: return decodePng(bytes, limits);
            case PictureFormat::Unknown: break;
        }
    } catch (const std::bad_alloc&) {
        return fail("out of memory decoding a picture");
    }
    return fail("not a JPEG or PNG picture");
}

}  // namespace platform
