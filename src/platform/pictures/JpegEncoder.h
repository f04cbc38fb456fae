// JPEG encoding of an Image (libturbojpeg), for the photo upload. JPEG has no alpha: the
// colour channels are used as stored (premultiplied), so transparent areas come out black.
#pragma once

#include <string>

#include "platform/Image.h"

namespace platform {

struct EncodedJpeg {
    std::string bytes;  // the JPEG file; empty on failure
    std::string error;
    bool ok() const { return error.empty(); }
};

// `quality` 1 (smallest) to 100 (best); values outside are clamped.
EncodedJpeg encodeJpeg(const Image& image, int quality);

}  // namespace platform
