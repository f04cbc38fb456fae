// The photo gallery: whether it is available, its permission, and browsing for one picture
// whose bytes come back to the caller. The desktop gallery is a folder of pictures named in
// the settings (`galleryFolder`) or one file given on the command line; FakeGallery scripts
// every outcome for tests. Results arrive from poll(), never inside the call that asked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Settings;

enum class GalleryPermission { Granted, Denied };

struct GalleryChoice {
    enum class Outcome { Chosen, Cancelled, Error };
    Outcome outcome = Outcome::Cancelled;
    std::string name;   // Chosen: the picture's file name
    std::string bytes;  // Chosen: the file's contents
    std::string error;  // Error: why

    static GalleryChoice chosen(std::string name, std::string bytes) { return {Outcome::Chosen, std::move(name), std::move(bytes), {}}; }
    static GalleryChoice cancelled() { return {}; }
    static GalleryChoice failed(std::string why) { return {Outcome::Error, {}, {}, std::move(why)}; }
};

class Gallery {
public:
    using PermissionCallback = std::function<void(GalleryPermission)>;
    using ChoiceCallback = std::function<void(const GalleryChoice&)>;

    virtual ~Gallery() = default;
    // Browsing for pictures and adding them are both available.
    virtual bool supported() const = 0;
    virtual GalleryPermission permission() const = 0;
    // Asks for access; `done` gets the status after asking.
    virtual void requestPermission(PermissionCallback done) = 0;
    // Lets the user pick one picture.
    virtual void browse(ChoiceCallback done) = 0;
    // Names of the pictures on offer.
    virtual std::vector<std::string> list() const = 0;
    virtual void poll() = 0;
};

class FolderGallery final : public Gallery {
public:
    // The folder is the settings key `galleryFolder`; `commandLineFile`, when given, is the
    // picture that browsing picks. Without either the gallery is not supported.
    explicit FolderGallery(const Settings& settings, std::string commandLineFile = "");
    FolderGallery(std::string folder, std::string commandLineFile);

    bool supported() const override;
    GalleryPermission permission() const override;
    void requestPermission(PermissionCallback done) override;
    // Picks the command-line file, else the most recently changed picture of the folder;
    // an empty folder counts as cancelled.
    void browse(ChoiceCallback done) override;
    std::vector<std::string> list() const override;
    void poll() override;

    static constexpr std::size_t kMaxPictureBytes = 16u << 20;
    static constexpr std::size_t kMaxListed = 1000;

private:
    std::string folder_;
    std::string file_;
    std::deque<std::function<void()>> due_;
};

class FakeGallery final : public Gallery {
public:
    bool supported() const override { return supported_; }
    GalleryPermission permission() const override { return permission_; }
    void requestPermission(PermissionCallback done) override;
    void browse(ChoiceCallback done) override;
    std::vector<std::string> list() const override { return pictures_; }
    void poll() override;

    void setSupported(bool supported) { supported_ = supported; }
    // The status now, and the one a request for access gives.
    void setPermission(GalleryPermission now, GalleryPermission afterRequest) {
        permission_ = now;
        afterRequest_ = afterRequest;
    }
    // What the next browse gives (cancelled unless set).
    void setNextChoice(GalleryChoice choice) { next_ = std::move(choice); }
    void setPictures(std::vector<std::string> names) { pictures_ = std::move(names); }
    int browseCalls() const { return browseCalls_; }
    int permissionRequests() const { return permissionRequests_; }

private:
    bool supported_ = true;
    GalleryPermission permission_ = GalleryPermission::Granted;
    GalleryPermission afterRequest_ = GalleryPermission::Granted;
    GalleryChoice next_;
    std::vector<std::string> pictures_;
    std::deque<std::function<void()>> due_;
    int browseCalls_ = 0;
    int permissionRequests_ = 0;
};

}  // namespace platform
