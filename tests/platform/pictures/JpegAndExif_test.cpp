/*
 * Checks JPEG encoding by decoding the result and comparing sampled pixels, and EXIF orientation
 * by reading tags planted in generated pictures. Orientation reading works on the raw bytes, apart
 * from pixel decoding, and reports both a status and a value. The value stays usable when no valid
 * tag is found, and EXIF data must not stop the picture from decoding.
 */
#include <gtest/gtest.h>

#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegEncoder.h"
#include "platform/pictures/PictureDecoder.h"
#include "platform/support/TestPictures.h"

using platform::ExifOrientation;

TEST(JpegEncoder, RoundTripKeepsSizeAndColours) {
    const platform::Image original = testsupport::quarters(64, 48);
    auto q90 = platform::encodeJpeg(original, 90);
    auto q45 = platform::encodeJpeg(original, 45);
    ASSERT_TRUE(q90.ok()) << q90.error;
    ASSERT_TRUE(q45.ok()) << q45.error;
    // Lower quality must give fewer bytes, which proves that the quality argument reaches the
    // encoder.
    EXPECT_LT(q45.bytes.size(), q90.bytes.size());
    EXPECT_EQ(platform::sniffPictureFormat(q45.bytes), platform::PictureFormat::Jpeg);

    auto back = platform::decodePicture(q45.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.image.width, 64);
    ASSERT_EQ(back.image.height, 48);
    // Away from the block edges every pixel is within a small distance of the original.
    for (int y : {4, 10, 37, 43})
        for (int x : {4, 20, 40, 60}) {
            // The colours meet at x = 32 and y = 24. The sampled rows avoid 16 to 31, where a
            // 16-pixel block would mix two quarters.
            std::uint32_t a = back.image.at(x, y), b = original.at(x, y);
            for (int shift : {16, 8, 0}) EXPECT_NEAR((a >> shift) & 0xff, (b >> shift) & 0xff, 24) << x << "," << y;
            // JPEG stores no alpha, so the decoder must fill in full opacity exactly.
            EXPECT_EQ(a >> 24, 0xffu);
        }
    EXPECT_FALSE(platform::encodeJpeg(platform::Image{}, 45).ok());
}

TEST(ExifOrientation, ReadsTheTagOfThePrimaryImage) {
    const std::string jpeg = testsupport::jpegOf(testsupport::gradient(8, 8));
    for (int o = 1; o <= 8; ++o) {
        ExifOrientation r = platform::readExifOrientation(testsupport::withExif(jpeg, o));
        EXPECT_EQ(r.status, ExifOrientation::Status::Found) << o;
        EXPECT_EQ(r.value, o);
    }
    struct Case {
        const char* what;
        std::string bytes;
        ExifOrientation::Status status;
    };
    // A value of 9 is just past the valid range 1 to 8 and counts as Absent; only a damaged block
    // is Unreadable.
    const Case cases[] = {
        {"no EXIF", jpeg, ExifOrientation::Status::Absent},
        {"EXIF without the tag", testsupport::withExif(jpeg, std::nullopt), ExifOrientation::Status::Absent},
        {"value out of range", testsupport::withExif(jpeg, 9), ExifOrientation::Status::Absent},
        {"damaged EXIF", testsupport::withDamagedExif(jpeg), ExifOrientation::Status::Unreadable},
        {"a PNG", testsupport::pngFromRgba(std::string(4, '\x01'), 1, 1), ExifOrientation::Status::Absent},
        {"garbage", "not a picture at all", ExifOrientation::Status::Absent},
    };
    for (const auto& c : cases) {
        ExifOrientation r = platform::readExifOrientation(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Each failure yields 1, the upright orientation, so a caller using the value without the
        // status leaves the picture unturned.
        EXPECT_EQ(r.value, 1) << c.what;
    }
    // The EXIF block does not stop the picture from decoding.
    EXPECT_TRUE(platform::decodePicture(testsupport::withExif(jpeg, 6)).ok());
}
