// The profile page's picture upload, one step at a time as the answers arrive: the gallery's
// support and permission, browsing for one picture, its EXIF orientation, the picture itself
// (decoded on a later frame, under the loading overlay), its upright and reduced form, and 800
// ms later the upload as a JPEG in Base64. Only a 2xx answer counts as done: the page says
// "Image uploaded." and the start-up data reloads into a new profile page, which shows the new
// picture. Every other end leaves a status text on the page and nothing loading.
#pragma once

#include <memory>
#include <string>

#include "platform/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/pictures/Gallery.h"

namespace lobby {

class ProfileWindow;

class PhotoUpload {
public:
    static constexpr const char* kNotSupportedText = "Camera Roll browsing or saving not supported.";
    static constexpr const char* kAccessDeniedText = "Access denied. Go to Settings and allow access to photos.";
    static constexpr const char* kGalleryErrorText = "Gallery error. ";
    static constexpr const char* kUploadedText = "Image uploaded.";
    static constexpr const char* kUploadErrorText = "Image upload error.";
    static constexpr int kUploadDelayMs = 800;

    PhotoUpload(ProfileWindow& page, platform::Gallery& gallery, platform::HttpClient& http);
    ~PhotoUpload();
    PhotoUpload(const PhotoUpload&) = delete;
    PhotoUpload& operator=(const PhotoUpload&) = delete;

    // The upload button's action.
    void initF();
    // The page's deferred steps: the chosen picture decoded, and the upload.
    void onImageLoaded();
    void resumeLoad();

private:
    void onSearch();
    void onChoice(const platform::GalleryChoice& choice);
    void onCancel();
    void onError();
    void onImgSelect(std::string bytes);
    void onImageLoadedExif();
    void loadComplete();
    void loadError();
    void status(const std::string& text);

    ProfileWindow& page_;
    platform::Gallery& gallery_;
    platform::HttpClient& http_;
    bool listening_ = false;  // a browse whose answer is awaited
    std::string chosen_;      // the chosen file's bytes until decoded
    int orientation_ = 1;
    platform::Image reduced_;  // the picture to send, until it is sent
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lobby
