/*
 * Repacks the picture's 32-bit pixels as tight RGB rows and compresses them in memory with
 * TurboJPEG. Failures come back as text in the result.
 */
#include "platform/pictures/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <vector>

namespace platform {

EncodedJpeg encodeJpeg(const Image& image, int quality) {
    EncodedJpeg out;
    // TurboJPEG trusts the dimensions it is given, so a pixel count that disagrees would make it
    // read outside the buffer.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        out.error = "no picture to encode";
        return out;
    }
    std::vector<unsigned char> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = image.pixels[i];
        // The top byte is dropped: 0xff102030 becomes 0x10, 0x20, 0x30.
        rgb[i * 3] = static_cast<unsigned char>(p >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(p);
    }
    tjhandle tj = tjInitCompress();
    if (!tj) {
        out.error = "JPEG encoder unavailable";
        return out;
    }
    // A null pointer and zero size let TurboJPEG allocate the output, which tjFree releases on
    // both paths.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj, rgb.data(), image.width, 0, image.height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                    std::clamp(quality, 1, 100), 0) != 0) {
        out.error = std::string("JPEG: ") + tjGetErrorStr2(tj);
    } else {
        out.bytes.assign(reinterpret_cast<const char*>(jpeg), size);
    }
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

}  // namespace platform
