// Whole-file reads under a cap: the cap itself is allowed, one byte more is not, in files
// that take one chunk and several.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileRead.h"
#include "platform/support/ScratchDir.h"

using namespace platform;

// Runs sizes at and just over two caps, then two paths that cannot be read as files.
TEST(FileRead, ReadsUpToTheCapAndRefusesMore) {
    testsupport::ScratchDir dir;
    struct Case {
        std::size_t size;
        std::size_t cap;
        FileBytes::Status status;
    };
    const Case cases[] = {
        {0, 10, FileBytes::Status::Ok},
        {10, 10, FileBytes::Status::Ok},
        {11, 10, FileBytes::Status::TooLarge},
        {100000, 100000, FileBytes::Status::Ok},
        {100001, 100000, FileBytes::Status::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes under a cap of " + std::to_string(c.cap));
        std::string content(c.size, '\0');
        // The pattern repeats after 256 bytes, so lost or reordered bytes are likely to show in
        // the comparison.
        for (std::size_t i = 0; i < c.size; ++i) content[i] = char(i * 7);
        const std::string path = dir.file("f" + std::to_string(c.size));
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(path, std::ios::binary) << content;
        FileBytes got = readFileUpTo(path, c.cap);
        EXPECT_EQ(got.status, c.status);
        // A refused file hands back no partial content.
        EXPECT_EQ(got.bytes, got.ok() ? content : std::string());
    }
    EXPECT_EQ(readFileUpTo(dir.file("missing"), 10).status, FileBytes::Status::Unreadable);
    EXPECT_EQ(readFileUpTo(dir.path(), 10).status, FileBytes::Status::Unreadable);  // a folder
}
