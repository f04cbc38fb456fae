#include "platform/pictures/Gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool isPictureName(const fs::path& p) {
    std::string ext = p.extension().string();
    // The unsigned char parameter matters, as tolower is undefined for negative char values.
    // "Photo.JPG" passes as ".jpg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

// Regular picture files directly in the folder, at most `limit`.
std::vector<fs::path> picturesIn(const std::string& folder, std::size_t limit) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A missing or unreadable folder sets ec, so the loop is skipped and the list is empty.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end && found.size() < limit; it.increment(ec)) {
        // A separate error code keeps one entry that cannot be examined from ending the walk.
        std::error_code statEc;
        if (it->is_regular_file(statEc) && isPictureName(it->path())) found.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives callers a stable order.
    std::sort(found.begin(), found.end());
    return found;
}

GalleryChoice readPicture(const std::string& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return GalleryChoice::failed(std::string("cannot open the picture: ") + std::strerror(errno));
    struct stat st {};
    std::string bytes;
    std::string error;
    // Opening a directory read-only succeeds, so the type is checked here. Using the descriptor
    // rather than the path ensures that the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a picture file";
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        error = "picture file too large";
    } else {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // One read may deliver only part of the file, and a signal may interrupt it, so reading
        // goes on until the size is reached.
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot read the picture: ") + std::strerror(errno);
                break;
            }
            // The file became shorter after its size was taken; the resize below drops the unread
            // tail.
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!error.empty()) return GalleryChoice::failed(error);
    // An empty file comes back as Chosen with no bytes; the contents are not examined here.
    return GalleryChoice::chosen(fs::path(path).filename().string(), std::move(bytes));
}

}  // namespace

FolderGallery::FolderGallery(const Settings& settings, std::string commandLineFile)
    : FolderGallery(settings.getPath("galleryFolder"), std::move(commandLineFile)) {}

FolderGallery::FolderGallery(std::string folder, std::string commandLineFile)
    : folder_(std::move(folder)), file_(std::move(commandLineFile)) {}

bool FolderGallery::supported() const { return !folder_.empty() || !file_.empty(); }

GalleryPermission FolderGallery::permission() const {
    // A folder needs read access to be listed and execute access to reach the files in it.
    bool ok = !file_.empty() ? ::access(file_.c_str(), R_OK) == 0 : !folder_.empty() && ::access(folder_.c_str(), R_OK | X_OK) == 0;
    return ok ? GalleryPermission::Granted : GalleryPermission::Denied;
}

void FolderGallery::requestPermission(PermissionCallback done) {
    // A folder's access is the file system's to give; asking again reports it as it stands.
    GalleryPermission now = permission();
    // The status is captured now, so a change before poll() is not reflected in the answer.
    due_.push_back([done = std::move(done), now] {
        if (done) done(now);
    });
}

void FolderGallery::browse(ChoiceCallback done) {
    GalleryChoice choice;
    if (!supported()) {
        choice = GalleryChoice::failed("no gallery folder set");
    } else if (!file_.empty()) {
        choice = readPicture(file_, kMaxPictureBytes);
    } else if (permission() != GalleryPermission::Granted) {
        choice = GalleryChoice::failed("gallery folder not readable");
    } else {
        auto pictures = picturesIn(folder_, kMaxListed);
        // A file whose time cannot be read gets the minimum time and so loses to the others. Among
        // equal times the first path in sorted order wins.
        auto newest = std::max_element(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
            std::error_code ea, eb;
            return fs::last_write_time(a, ea) < fs::last_write_time(b, eb);
        });
        choice = newest == pictures.end() ? GalleryChoice::cancelled() : readPicture(newest->string(), kMaxPictureBytes);
    }
    due_.push_back([done = std::move(done), choice = std::move(choice)] {
        if (done) done(choice);
    });
}

std::vector<std::string> FolderGallery::list() const {
    std::vector<std::string> names;
    // The command-line file comes first and is listed without checking that it exists.
    if (!file_.empty()) names.push_back(fs::path(file_).filename().string());
    if (!folder_.empty())
        for (const auto& p : picturesIn(folder_, kMaxListed)) names.push_back(p.filename().string());
    return names;
}

void FolderGallery::poll() {
    std::deque<std::function<void()>> due;
    // Callbacks may ask for something again. Taking the queue first puts such requests into the
    // fresh due_ for the next poll, instead of growing the deque being walked, which would
    // invalidate its iterators.
    due.swap(due_);
    for (auto& f : due) f();
}

void FakeGallery::requestPermission(PermissionCallback done) {
    ++permissionRequests_;
    // The new status is visible through permission() at once, before the callback is delivered.
    permission_ = afterRequest_;
    GalleryPermission now = permission_;
    due_.push_back([done = std::move(done), now] {
        if (done) done(now);
    });
}

void FakeGallery::browse(ChoiceCallback done) {
    ++browseCalls_;
    // The choice is copied, not used up, so later browses give the same one until another is set.
    GalleryChoice choice = next_;
    due_.push_back([done = std::move(done), choice = std::move(choice)] {
        if (done) done(choice);
    });
}

void FakeGallery::poll() {
    // Swapped out first for the same reason as in FolderGallery::poll.
    std::deque<std::function<void()>> due;
    due.swap(due_);
    for (auto& f : due) f();
}

}  // namespace platform
