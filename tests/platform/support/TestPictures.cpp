/*
 * Builds pixel buffers, encodes them as PNG through libpng or as JPEG through the platform
 * encoder, and patches finished files byte by byte. The EXIF helpers share one splice step that
 * puts a segment behind the JPEG start marker. The size helper overwrites header fields in place
 * and leaves the image data alone, so the header and the data disagree on purpose. Failed PNG
 * encoding gives an empty string.
 */
#include "platform/support/TestPictures.h"

#include <libexif/exif-data.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pictures/JpegEncoder.h"

namespace testsupport {

// Packs the pixel as 0xAARRGGBB with full alpha: (255, 0, 0) becomes 0xffff0000.
std::uint32_t opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xff000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

platform::Image gradient(int width, int height) {
    platform::Image img;
    img.width = width;
    img.height = height;
    // Rows go top to bottom. The cast wraps modulo 256, so x = 26 gives red 4 rather than 260,
    // which still differs from its neighbour's 250.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.pixels.push_back(opaque(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 7));
    return img;
}

platform::Image quarters(int width, int height) {
    platform::Image img;
    img.width = width;
    img.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves give the extra column or row of an odd size to the right or lower
            // part: at width 5 the right part starts at x = 2.
            bool right = x >= width / 2, low = y >= height / 2;
            img.pixels.push_back(!right && !low ? opaque(255, 0, 0) : right && !low ? opaque(0, 255, 0) : !right ? opaque(0, 0, 255) : opaque(255, 255, 255));
        }
    return img;
}

std::string pngFromRgba(const std::string& rgba, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the size needed; the second call does the writing. Row
    // stride 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string jpegOf(const platform::Image& image, int quality) { return platform::encodeJpeg(image, quality).bytes; }

namespace {

// The segment length is big-endian and counts its own two bytes but not the marker: a payload of
// 100 bytes is stored as 102, or 00 66. The field limits the payload to 65533 bytes.
std::string insertApp1(const std::string& jpeg, const std::string& payload) {
    std::string seg = "\xff\xe1";
    const std::size_t len = payload.size() + 2;
    seg += static_cast<char>(len >> 8);
    seg += static_cast<char>(len & 0xff);
    seg += payload;
    return jpeg.substr(0, 2) + seg + jpeg.substr(2);
}

}  // namespace

std::string withExif(const std::string& jpeg, std::optional<int> orientation) {
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_MOTOROLA);
    ExifEntry* entry = exif_entry_new();
    ExifTag tag = orientation ? EXIF_TAG_ORIENTATION : EXIF_TAG_MAKE;
    // The entry has to join the IFD before it is initialised, because libexif reads the byte order
    // through the entry's parent.
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    if (orientation) {
        exif_entry_initialize(entry, tag);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, static_cast<ExifShort>(*orientation));
    } else {
        static const char make[] = "TestCam";
        entry->tag = tag;
        entry->format = EXIF_FORMAT_ASCII;
        entry->components = sizeof make;
        entry->size = sizeof make;
        // Allocated with malloc because libexif frees the entry's data itself. The size includes
        // the closing NUL, which EXIF ASCII values carry.
        entry->data = static_cast<unsigned char*>(malloc(sizeof make));
        std::memcpy(entry->data, make, sizeof make);
    }
    // The IFD holds its own reference, so dropping this one leaves the entry alive until the data
    // is released.
    exif_entry_unref(entry);
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    // The saved block already begins with the Exif header, so it can serve as the segment payload
    // unchanged.
    std::string payload(reinterpret_cast<const char*>(bytes), size);
    free(bytes);
    exif_data_unref(data);
    return insertApp1(jpeg, payload);
}

std::string withDamagedExif(const std::string& jpeg) {
    // The explicit length 6 keeps the two NULs of the Exif header, which a plain C string would
    // lose.
    return insertApp1(jpeg, std::string("Exif\0\0", 6) + "XX\x2a\x00\xff\xff\xff\xff" + std::string(20, '\x13'));
}

namespace {

// Bitwise CRC-32 with the reflected polynomial, as PNG chunks use it. The subtraction turns the
// low bit into a mask of all ones or all zeros, which replaces a branch.
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return c ^ 0xffffffffu;
}

// Overwrites four existing bytes, high byte first: 640 becomes 00 00 02 80.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

}  // namespace

std::string withClaimedSize(const std::string& file, int width, int height) {
    std::string out = file;
    // 33 bytes are the signature plus the whole IHDR chunk (8 + 4 + 4 + 13 + 4), so the writes
    // below stay inside the file.
    if (out.size() > 33 && out.compare(1, 3, "PNG") == 0) {
        // Signature (8), IHDR length (4), "IHDR" (4), width and height, ..., CRC over type and data.
        put32(out, 16, static_cast<std::uint32_t>(width));
        put32(out, 20, static_cast<std::uint32_t>(height));
        // Must follow both size writes, since the sum covers them: 17 bytes are the 4 of the type
        // and the 13 of the data.
        put32(out, 29, crc32(reinterpret_cast<const unsigned char*>(out.data()) + 12, 17));
        return out;
    }
    // Looks for the first baseline (C0) or progressive (C2) frame marker. Behind it come two
    // length bytes and one precision byte, then height before width, 16 bits each. Without a match
    // the file is returned unchanged.
    for (std::size_t i = 2; i + 9 < out.size(); ++i) {
        // Read as unsigned, because a signed char would never equal 0xff.
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(out[k]); };
        if (b(i) == 0xff && (b(i + 1) == 0xc0 || b(i + 1) == 0xc2)) {
            out[i + 5] = static_cast<char>(height >> 8);
            out[i + 6] = static_cast<char>(height & 0xff);
            out[i + 7] = static_cast<char>(width >> 8);
            out[i + 8] = static_cast<char>(width & 0xff);
            return out;
        }
    }
    return out;
}

}  // namespace testsupport
