/*
 * Checks on a real file system that private folders and files end up with owner-only rights, and
 * that a write replaces a symbolic link instead of following it. Each test works in its own
 * scratch folder and clears the process umask around the calls under test, then puts it back.
 */
#include "platform/PrivateFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// lstat looks at the path itself, so a link is not followed. A path that cannot be read gives 0,
// which matches none of the modes expected here.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrivateFiles, FoldersAreTheUsersAloneAndOnlyOthersLoseRights) {
    testsupport::ScratchDir dir;
    std::string lines;
    platform::log::setSink([&](platform::log::Level, std::string_view line) { lines.append(line).append("\n"); });
    // With a umask of 0 the system removes no bits, so the modes seen below come from the code
    // under test. A umask of 077 would hide a wrong mode.
    const mode_t oldMask = ::umask(0);
    EXPECT_TRUE(platform::makePrivateFolder(dir.file("a/b/")));
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
    EXPECT_TRUE(lines.empty()) << lines;

    struct Case {
        mode_t before, after;
    };
    // Group and other bits are cleared and the owner's bits stay as they are: 0555 becomes 0500,
    // without gaining write permission.
    for (Case c : {Case{0755, 0700}, Case{0777, 0700}, Case{0555, 0500}, Case{0700, 0700}}) {
        SCOPED_TRACE(c.before);
        lines.clear();
        ::chmod(dir.file("a/b").c_str(), c.before);
        EXPECT_TRUE(platform::makePrivateFolder(dir.file("a/b")));
        EXPECT_EQ(modeOf(dir.file("a/b")), c.after);
        // A log line is expected exactly when the mode changed, so a folder already at 0700 stays
        // silent.
        EXPECT_EQ(lines.find("made the folder") != std::string::npos, c.before != c.after) << lines;
    }
    // The client's own data folder is made the same way.
    const char* was = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string old = was ? was : "";
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    EXPECT_EQ(modeOf(platform::userDataDir()), 0700u);
    if (was)
        ::setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ::umask(oldMask);
    platform::log::resetSink();

    std::ofstream(dir.file("plain")) << "x";
    std::string why;
    EXPECT_FALSE(platform::makePrivateFolder(dir.file("plain"), &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos) << why;
}

TEST(PrivateFiles, WritesReplaceALinkAndNeverGoThroughIt) {
    testsupport::ScratchDir dir;
    std::ofstream(dir.file("target")) << "theirs";
    fs::create_symlink(dir.file("target"), dir.file("mine"));
    const mode_t oldMask = ::umask(0);
    std::string why;
    ASSERT_TRUE(platform::writePrivateFile(dir.file("mine"), "ours", why)) << why;
    ::umask(oldMask);
    EXPECT_EQ(readAll(dir.file("target")), "theirs");
    EXPECT_FALSE(fs::is_symlink(dir.file("mine")));
    EXPECT_EQ(readAll(dir.file("mine")), "ours");
    EXPECT_EQ(modeOf(dir.file("mine")), 0600u);
    EXPECT_EQ(platform::readPrivateFile(dir.file("mine"), 16).bytes, "ours");
    // The content is 4 bytes, so a limit of 16 returns it and a limit of 3 reports TooLarge.
    EXPECT_EQ(platform::readPrivateFile(dir.file("mine"), 3).status, platform::PrivateFileRead::Status::TooLarge);
}

}  // namespace
