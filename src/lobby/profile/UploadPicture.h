// The picture the profile uploads and the request that carries it: the gallery's picture
// turned upright by its EXIF orientation, shrunk to at most 400 pixels on its longer side
// (never enlarged), as a JPEG of quality 45 in Base64 in the form field `img`, posted to the
// upload script of the images host with the player named in the address and by `uid`.
#pragma once

#include <string>
#include <string_view>

#include "platform/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/pictures/PictureTransform.h"

namespace lobby {

inline constexpr int kUploadMaxSide = 400;
inline constexpr int kUploadJpegQuality = 45;
inline constexpr const char* kUploadPath = "/usr/uploadfotomobilDirect.php";

// Only the plain turns count: 3 turns by 180 degrees, 6 by 90 clockwise, 8 by 90 counter-
// clockwise; 1, the mirrored orientations (2, 4, 5, 7) and anything else leave the picture as
// it was stored.
platform::Turn uploadTurn(int orientation);

// The loaded picture as it is sent: reduced first (the turn keeps the longer side, so the
// sizes come out the same and the turn has fewer pixels to move), then turned.
platform::Image uploadPicture(const platform::Image& loaded, int orientation);

struct UploadForm {
    std::string imagesHost;
    std::string username;
    std::string uid;
};

// The POST of the JPEG to https://<imagesHost>/usr/uploadfotomobilDirect.php?username=<name>&r=<random>.
platform::HttpRequest uploadRequest(const UploadForm& form, std::string_view jpeg);

}  // namespace lobby
