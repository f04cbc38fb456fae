/*
 * Prepares a gallery picture for upload, scaled and then turned, and builds the POST that carries
 * its JPEG bytes; sending it is left to the caller.
 */
#include "lobby/profile/UploadPicture.h"

#include "platform/Base64.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"

namespace lobby {

namespace {
// The script's answer is not read: a few bytes are all it may send.
constexpr std::size_t kReplyBytes = 64u << 10;
}  // namespace

platform::Turn uploadTurn(int orientation) {
    switch (orientation) {
    case 3: return platform::Turn::Rotate180;
    case 6: return platform::Turn::Rotate90;
    case 8: return platform::Turn::Rotate270;
    default: return platform::Turn::None;
    }
}

platform::Image uploadPicture(const platform::Image& loaded, int orientation) {
    // A 1600 x 1200 picture with orientation 6 is first reduced to 400 x 300, then turned to 300 x
    // 400.
    return platform::turnPicture(platform::scaleToFit(loaded, kUploadMaxSide), uploadTurn(orientation));
}

platform::HttpRequest uploadRequest(const UploadForm& form, std::string_view jpeg) {
    platform::HttpRequest r;
    r.method = "POST";
    // The name is encoded by itself because it is joined into the address by hand.
    r.url = "https://" + form.imagesHost + kUploadPath + "?username=" + platform::form::encodeComponent(form.username) +
            "&r=" + platform::Gateway::randomQueryValue();
    r.contentType = platform::Gateway::kContentType;
    // Base64 turns the binary JPEG into text that a form field can hold.
    r.body = platform::form::encode({{"img", platform::base64Encode(jpeg)}, {"uid", form.uid}});
    r.maxReplyBytes = kReplyBytes;
    return r;
}

}  // namespace lobby
