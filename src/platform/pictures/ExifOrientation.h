// The EXIF Orientation (tag 0x0112) of a JPEG's primary image, read with libexif, and the
// turn that shows such a picture upright.
#pragma once

#include <string>
#include <string_view>

#include "platform/pictures/PictureTransform.h"

namespace platform {

struct ExifOrientation {
    enum class Status { Found, Absent, Unreadable };
    Status status = Status::Absent;
    int value = 1;  // 1 to 8 when Found, else 1 (as stored: the picture needs no turn)
    std::string error;
};

// Absent: no EXIF data, no Orientation tag, or a value outside 1 to 8.
// Unreadable: EXIF data is there but cannot be parsed.
ExifOrientation readExifOrientation(std::string_view jpeg);

// The turn that makes a picture stored with that orientation upright (EXIF values 1 to 8:
// 2 mirror, 3 rotate 180, 4 mirror then rotate 180, 5 mirror then rotate 270 clockwise,
// 6 rotate 90 clockwise, 7 mirror then rotate 90 clockwise, 8 rotate 270 clockwise).
Turn turnForExifOrientation(int orientation);

}  // namespace platform
