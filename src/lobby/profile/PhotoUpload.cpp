/*
 * Takes one picture from the gallery to the server in steps joined by callbacks and by deferred
 * calls on the page. initF leads to browsing, onImgSelect stores the file's bytes and reads their
 * orientation, onImageLoaded turns them into the reduced image, and resumeLoad encodes and sends
 * it. chosen_ and reduced_ carry the work between the steps, and each is emptied by the step that
 * uses it, so a repeated call finds nothing to do.
 */
#include "lobby/profile/PhotoUpload.h"

#include "app/AppRoot.h"
#include "app/DeferredQueue.h"
#include "app/windows/WindowKit.h"
#include "lobby/profile/ProfileWindow.h"
#include "lobby/profile/UploadPicture.h"
#include "platform/Log.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegEncoder.h"
#include "platform/pictures/PictureDecoder.h"

namespace lobby {

namespace {
constexpr const char* kLog = "profile";
}  // namespace

PhotoUpload::PhotoUpload(ProfileWindow& page, platform::Gallery& gallery, platform::HttpClient& http)
    : page_(page), gallery_(gallery), http_(http) {}

// What stops a late callback is the release of alive_, which this object alone owns: lock() then
// gives null. The callbacks do not read the bool itself.
PhotoUpload::~PhotoUpload() { *alive_ = false; }

void PhotoUpload::status(const std::string& text) { page_.txt5->setText(text); }

// --- the gallery ----------------------------------------------------------------------------

void PhotoUpload::initF() {
    if (!gallery_.supported()) {
        status(kNotSupportedText);
        return;
    }
    status("");
    if (gallery_.permission() == platform::GalleryPermission::Granted) {
        onSearch();
        return;
    }
    // Once access is given the player presses the button again.
    std::weak_ptr<bool> alive = alive_;
    gallery_.requestPermission([this, alive](platform::GalleryPermission now) {
        if (alive.lock() && now == platform::GalleryPermission::Denied) status(kAccessDeniedText);
    });
}

void PhotoUpload::onSearch() {
    page_.kit().showLoading();
    // Set before browse, because an answer given during that call would otherwise be dropped by
    // onChoice.
    listening_ = true;
    std::weak_ptr<bool> alive = alive_;
    gallery_.browse([this, alive](const platform::GalleryChoice& choice) {
        if (alive.lock()) onChoice(choice);
    });
}

void PhotoUpload::onChoice(const platform::GalleryChoice& choice) {
    // One browse takes one answer; a second one for the same browse ends here.
    if (!listening_) return;
    listening_ = false;
    switch (choice.outcome) {
    case platform::GalleryChoice::Outcome::Cancelled: onCancel(); break;
    case platform::GalleryChoice::Outcome::Error:
        platform::log::warning(kLog, "the gallery failed: " + choice.error);
        onError();
        break;
    case platform::GalleryChoice::Outcome::Chosen: onImgSelect(choice.bytes); break;
    }
}

void PhotoUpload::onCancel() { page_.kit().hideLoading(); }

// A failed browse, picture or EXIF read asks for access again: the usual cause is a lost right.
void PhotoUpload::onError() {
    chosen_.clear();
    // The answer is not used, so the callback captures nothing and needs no alive_ check.
    gallery_.requestPermission([](platform::GalleryPermission) {});
    status(kGalleryErrorText);
    page_.kit().hideLoading();
}

// --- the picture --------------------------------------------------------------------------

void PhotoUpload::onImgSelect(std::string bytes) {
    // The bytes must be stored before onImageLoadedExif, which reads chosen_, and the orientation
    // must be read now, since onImageLoaded clears them.
    chosen_ = std::move(bytes);
    onImageLoadedExif();
    // Decoding a camera's picture takes a while: the overlay is drawn first.
    page_.kit().showLoading();
    page_.kit().addthread(page_.self(), "onImageLoaded");
}

// A file whose EXIF data cannot be read is used as it is stored.
void PhotoUpload::onImageLoadedExif() {
    const auto exif = platform::readExifOrientation(chosen_);
    // In EXIF, 1 means upright as stored. It covers a file without the tag as well as an
    // unreadable one, and it replaces the value left by an earlier picture.
    orientation_ = exif.status == platform::ExifOrientation::Status::Found ? exif.value : 1;
    if (exif.status == platform::ExifOrientation::Status::Unreadable)
        platform::log::info(kLog, "the picture's EXIF data is unreadable: " + exif.error);
}

void PhotoUpload::onImageLoaded() {
    if (chosen_.empty()) return;
    auto decoded = platform::decodePicture(chosen_);
    // Emptied whatever the outcome, so that a large camera file does not stay in memory beside its
    // decoded image.
    chosen_.clear();
    if (!decoded.ok()) {
        platform::log::warning(kLog, "the chosen picture cannot be used: " + decoded.error);
        onError();
        return;
    }
    reduced_ = uploadPicture(decoded.image, orientation_);
    if (auto* root = page_.kit().root()) root->addinterval(page_.self(), "resumeLoad", kUploadDelayMs);
}

// --- the upload ---------------------------------------------------------------------------

void PhotoUpload::resumeLoad() {
    // A call after the picture has been taken for sending ends here, before the overlay is shown.
    if (reduced_.empty()) return;
    page_.kit().showLoading();
    const auto jpeg = platform::encodeJpeg(reduced_, kUploadJpegQuality);
    // Released before the result is checked: after a failed encoding or upload the player has to
    // choose the picture again.
    reduced_ = platform::Image();
    if (!jpeg.ok()) {
        platform::log::warning(kLog, "the picture cannot be encoded: " + jpeg.error);
        loadError();
        return;
    }
    const auto& s = page_.kit().state();
    const UploadForm form{page_.kit().config().imagesHost, s.identity.username, s.identity.useru.toText()};
    std::weak_ptr<bool> alive = alive_;
    http_.send(uploadRequest(form, jpeg.bytes), [this, alive](const platform::HttpResponse& r) {
        if (!alive.lock()) return;
        if (r.ok()) return loadComplete();
        // The log tells a refusal by the server from a failed connection; the player sees the same
        // text for both.
        platform::log::warning(kLog, r.transportOk() ? "the upload was refused: HTTP " + std::to_string(r.status)
                                                     : "the upload failed: " + r.error);
        loadError();
    });
}

void PhotoUpload::loadComplete() {
    status(kUploadedText);
    auto& kit = page_.kit();
    // Set before mobilInit, so that the reload finds which page to open. The overlay stays up
    // here, unlike in loadError, and Profile::loadProfilPage hides it when the new page opens.
    kit.state().navigation.pageIsWating = "profil";
    kit.links().startup().mobilInit();
}

void PhotoUpload::loadError() {
    page_.kit().hideLoading();
    status(kUploadErrorText);
}

}  // namespace lobby
