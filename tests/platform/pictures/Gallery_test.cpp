/*
 * Checks how a picture is offered and delivered by a folder-backed gallery and by a scripted fake.
 * Both keep the same contract: browse and requestPermission only register a callback, and poll
 * delivers the answer. Choices carry an outcome of chosen, cancelled or error, which the tests
 * keep apart. Real files in a scratch directory drive the folder version, while setters decide the
 * fake's next answer.
 */
#include "platform/pictures/Gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Settings.h"
#include "platform/support/ScratchDir.h"

using platform::FakeGallery;
using platform::FolderGallery;
using platform::GalleryChoice;
using platform::GalleryPermission;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are on disk before a test
// lists the folder or changes the file's time.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs one browse and returns its answer. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value; if no answer comes, a failed choice stands in and the caller
// continues.
GalleryChoice browseOnce(platform::Gallery& g) {
    std::optional<GalleryChoice> got;
    g.browse([&](const GalleryChoice& c) { got = c; });
    EXPECT_FALSE(got.has_value()) << "results arrive from poll()";
    g.poll();
    EXPECT_TRUE(got.has_value());
    return got.value_or(GalleryChoice::failed("no answer"));
}

}  // namespace

TEST(FolderGallery, ListsThePicturesOfTheFolderAndPicksTheNewest) {
    testsupport::ScratchDir dir;
    writeFile(dir.file("b.png"), "png bytes");
    writeFile(dir.file("a.JPG"), "old jpeg bytes");
    writeFile(dir.file("notes.txt"), "x");
    // A directory with a picture's extension must be left out of the list, so the extension alone
    // is not enough.
    fs::create_directory(dir.file("sub.jpg"));
    // Moving this file back an hour makes b.png clearly the newest; two files written in quick
    // succession might carry equal times.
    fs::last_write_time(dir.file("a.JPG"), fs::file_time_type::clock::now() - std::chrono::hours(1));

    platform::Settings settings = platform::Settings::parse("galleryFolder = " + dir.path() + "\n");
    FolderGallery gallery(settings);
    EXPECT_TRUE(gallery.supported());
    EXPECT_EQ(gallery.permission(), GalleryPermission::Granted);
    // The names come back sorted although b.png was written first, and the upper-case extension
    // counts.
    EXPECT_EQ(gallery.list(), (std::vector<std::string>{"a.JPG", "b.png"}));
    GalleryChoice c = browseOnce(gallery);
    ASSERT_EQ(c.outcome, GalleryChoice::Outcome::Chosen) << c.error;
    EXPECT_EQ(c.name, "b.png");
    EXPECT_EQ(c.bytes, "png bytes");

    // A file named on the command line is the one picked.
    FolderGallery withFile(dir.path(), dir.file("a.JPG"));
    EXPECT_EQ(browseOnce(withFile).bytes, "old jpeg bytes");
}

TEST(FolderGallery, ReportsUnsupportedDeniedCancelledAndErrors) {
    testsupport::ScratchDir dir;
    FolderGallery none(platform::Settings::parse("galleryFolder =\n"));
    EXPECT_FALSE(none.supported());

    FolderGallery missing(dir.file("absent"), "");
    EXPECT_EQ(missing.permission(), GalleryPermission::Denied);
    std::optional<GalleryPermission> asked;
    missing.requestPermission([&](GalleryPermission p) { asked = p; });
    missing.poll();
    EXPECT_EQ(asked, GalleryPermission::Denied);
    // Browsing a folder that is absent is an Error, while an existing folder without pictures,
    // below, counts as Cancelled.
    EXPECT_EQ(browseOnce(missing).outcome, GalleryChoice::Outcome::Error);

    FolderGallery empty(dir.path(), "");
    EXPECT_EQ(browseOnce(empty).outcome, GalleryChoice::Outcome::Cancelled);

    // The folder exists but the named file does not, which must be an error and not a fallback to
    // another choice.
    FolderGallery gone(dir.path(), dir.file("deleted.jpg"));
    EXPECT_EQ(browseOnce(gone).outcome, GalleryChoice::Outcome::Error);
}

TEST(FakeGallery, ScriptsEachOutcome) {
    FakeGallery gallery;
    gallery.setSupported(false);
    EXPECT_FALSE(gallery.supported());

    // The first value is the permission now, the second the one in force after a request.
    gallery.setPermission(GalleryPermission::Denied, GalleryPermission::Denied);
    std::optional<GalleryPermission> asked;
    gallery.requestPermission([&](GalleryPermission p) { asked = p; });
    EXPECT_FALSE(asked.has_value());
    gallery.poll();
    EXPECT_EQ(asked, GalleryPermission::Denied);
    gallery.setPermission(GalleryPermission::Denied, GalleryPermission::Granted);
    // A request without a callback is allowed and still changes the permission, even before the
    // next poll.
    gallery.requestPermission(nullptr);
    EXPECT_EQ(gallery.permission(), GalleryPermission::Granted);
    EXPECT_EQ(gallery.permissionRequests(), 2);

    // With nothing scripted, the fake answers as if the user had backed out.
    EXPECT_EQ(browseOnce(gallery).outcome, GalleryChoice::Outcome::Cancelled);
    gallery.setNextChoice(GalleryChoice::failed("gallery broke"));
    EXPECT_EQ(browseOnce(gallery).error, "gallery broke");
    gallery.setNextChoice(GalleryChoice::chosen("me.jpg", "jpeg"));
    GalleryChoice c = browseOnce(gallery);
    EXPECT_EQ(c.outcome, GalleryChoice::Outcome::Chosen);
    EXPECT_EQ(c.bytes, "jpeg");
    EXPECT_EQ(gallery.browseCalls(), 3);
}
