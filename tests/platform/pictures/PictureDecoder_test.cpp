/*
 * Feeds generated JPEG and PNG bytes to decodePicture and checks both outcomes: premultiplied
 * pixels, or an error text with no pixels beside it. The valid files come from the testsupport
 * helpers, so the same bytes can be cut short or given a false size and decoded again. The last
 * test runs the decoder in forked children under an address-space limit, and the exit status
 * carries the verdict back to the parent.
 */
#include "platform/pictures/PictureDecoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/support/TestPictures.h"

using platform::decodePicture;
using platform::PictureFormat;

namespace {

// Shift 24 is alpha, 16 red, 8 green and 0 blue.
int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// Compares channel by channel, because being off by 1 in red changes the whole word by 65536 and a
// single tolerance could not cover that.
void expectNear(std::uint32_t got, std::uint32_t want, int tolerance) {
    for (int shift : {24, 16, 8, 0}) EXPECT_NEAR(channel(got, shift), channel(want, shift), tolerance) << std::hex << got << " vs " << want;
}

}  // namespace

TEST(PictureDecoder, DecodesJpegAndPngIntoPremultipliedPixels) {
    auto jpeg = decodePicture(testsupport::jpegOf(testsupport::quarters(32, 16), 95));
    ASSERT_TRUE(jpeg.ok()) << jpeg.error;
    EXPECT_EQ(jpeg.image.width, 32);
    EXPECT_EQ(jpeg.image.height, 16);
    // JPEG is lossy, so the samples lie well inside each quarter, away from the colour edges, and
    // may be off by up to 12.
    expectNear(jpeg.image.at(3, 3), testsupport::opaque(255, 0, 0), 12);
    expectNear(jpeg.image.at(28, 3), testsupport::opaque(0, 255, 0), 12);
    expectNear(jpeg.image.at(3, 12), testsupport::opaque(0, 0, 255), 12);
    expectNear(jpeg.image.at(28, 12), testsupport::opaque(255, 255, 255), 12);

    // Straight RGBA in the file, premultiplied in memory: (200, 100, 50) at alpha 128.
    const std::string rgba = std::string("\xc8\x64\x32\x80", 4) + std::string("\x00\xff\x00\xff", 4) +
                             std::string("\xff\xff\xff\x00", 4) + std::string("\x10\x20\x30\xff", 4);
    auto png = decodePicture(testsupport::pngFromRgba(rgba, 2, 2));
    ASSERT_TRUE(png.ok()) << png.error;
    ASSERT_EQ(png.image.pixels.size(), 4u);
    // 200 * 128 / 255 is 100.4, 100 gives 50.2 and 50 gives 25.1, hence 0x64, 0x32 and 0x19 under
    // alpha 0x80.
    EXPECT_EQ(png.image.at(0, 0), 0x80643219u);
    EXPECT_EQ(png.image.at(1, 0), 0xff00ff00u);
    // White at alpha 0 loses its colour, as a channel may not exceed its alpha once premultiplied.
    EXPECT_EQ(png.image.at(0, 1), 0x00000000u);
    EXPECT_EQ(png.image.at(1, 1), 0xff102030u);
}

TEST(PictureDecoder, RefusesWhatIsNotAWholeJpegOrPng) {
    const std::string jpeg = testsupport::jpegOf(testsupport::gradient(24, 24));
    const std::string png = testsupport::pngFromRgba(std::string(24 * 24 * 4, '\x7f'), 24, 24);
    // Both files must decode while whole, or the cut and patched copies below would prove nothing.
    ASSERT_TRUE(decodePicture(jpeg).ok());
    ASSERT_TRUE(decodePicture(png).ok());
    platform::PictureLimits small;
    small.maxBytes = 64;
    struct Case {
        const char* what;
        std::string bytes;
        platform::PictureLimits limits;
        const char* errorPart;
    };
    // 8193 x 1 is only 8193 pixels, so its width alone must get it refused. 8192 x 4097 has the
    // shorter side but 33,562,624 pixels, so there the area decides.
    const Case cases[] = {
        {"empty", "", {}, "not a JPEG or PNG"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x80\x00\x00", {}, "not a JPEG or PNG"},
        {"HTML error page", "<html><body>404</body></html>", {}, "not a JPEG or PNG"},
        {"JPEG signature then garbage", std::string("\xff\xd8\xff", 3) + std::string(200, 'x'), {}, "JPEG"},
        {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), {}, "JPEG"},
        {"JPEG without its end", jpeg.substr(0, jpeg.size() - 2), {}, "JPEG"},
        {"truncated PNG", png.substr(0, png.size() / 2), {}, "PNG"},
        {"PNG signature only", png.substr(0, 8), {}, "PNG"},
        {"file over the byte cap", jpeg, small, "too large"},
        {"JPEG claiming 30000 x 30000", testsupport::withClaimedSize(jpeg, 30000, 30000), {}, "too large"},
        {"PNG claiming 30000 x 30000", testsupport::withClaimedSize(png, 30000, 30000), {}, "too large"},
        {"PNG wider than the side cap", testsupport::withClaimedSize(png, 8193, 1), {}, "too large"},
        {"JPEG over the pixel cap", testsupport::withClaimedSize(jpeg, 8192, 4097), {}, "too large"},
    };
    for (const auto& c : cases) {
        auto d = decodePicture(c.bytes, c.limits);
        EXPECT_FALSE(d.ok()) << c.what;
        EXPECT_NE(d.error.find(c.errorPart), std::string::npos) << c.what << ": " << d.error;
        // A refusal hands out no partial picture, even when half of the file was readable.
        EXPECT_TRUE(d.image.pixels.empty()) << c.what;
    }
    // Probing reports the size the header claims, including one that decodePicture refuses.
    auto info = platform::probePicture(testsupport::withClaimedSize(png, 30000, 30000));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, PictureFormat::Png);
    EXPECT_EQ(info->width, 30000);
}

#if defined(__SANITIZE_ADDRESS__)
#define POKER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POKER_UNDER_ASAN 1
#endif
#endif

// The size check comes before any pixel memory: in a process that cannot map 3.6 GB, a
// 30000 x 30000 header is refused by the check, not by running out of memory.
TEST(PictureDecoder, HugeHeaderIsRefusedWithoutAllocatingForIt) {
#ifdef POKER_UNDER_ASAN
    GTEST_SKIP() << "an address-space limit cannot be combined with AddressSanitizer's shadow memory";
#else
    const std::string files[] = {
        testsupport::withClaimedSize(testsupport::jpegOf(testsupport::gradient(16, 16)), 30000, 30000),
        testsupport::withClaimedSize(testsupport::pngFromRgba(std::string(16 * 16 * 4, 'a'), 16, 16), 30000, 30000),
    };
    for (const auto& file : files) {
        // The limit holds for a whole process, so each file gets a child and the test runner keeps
        // its own address space.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            long pages = 0, ignored = 0;
            std::ifstream("/proc/self/statm") >> pages >> ignored;
            // The first statm field is the mapped size in pages. Adding 512 MiB leaves room for
            // ordinary work but not for 30000 * 30000 * 4 bytes.
            const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512u << 20);
            struct rlimit rl {limit, limit};
            if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
            auto d = decodePicture(file);
            // _exit skips the exit handlers and buffers copied from the parent. Status 0 is the
            // expected refusal, 1 another outcome, 2 a limit that could not be set.
            _exit(!d.ok() && d.error.find("too large") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal fails WIFEXITED, so a crash counts as a failure too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
#endif
}
