// The photo upload's platform steps in a row: a picture from the gallery, its EXIF
// orientation, decoding, turning upright, shrinking to 400 pixels, JPEG at quality 45, Base64.
#include <gtest/gtest.h>

#include "platform/Base64.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/Gallery.h"
#include "platform/pictures/JpegEncoder.h"
#include "platform/pictures/PictureDecoder.h"
#include "platform/pictures/PictureTransform.h"
#include "platform/support/TestPictures.h"

TEST(PhotoPipeline, SidewaysLandscapeBecomesAnUprightPortraitOf300By400) {
    // Stored 800 x 600 with orientation 6: upright it is a 600 x 800 portrait whose top-right
    // quarter holds the stored top-left (red) quarter.
    platform::FakeGallery gallery;
    gallery.setNextChoice(platform::GalleryChoice::chosen(
        "photo.jpg", testsupport::withExif(testsupport::jpegOf(testsupport::quarters(800, 600)), 6)));
    std::string bytes;
    gallery.browse([&](const platform::GalleryChoice& c) { bytes = c.bytes; });
    gallery.poll();
    ASSERT_FALSE(bytes.empty());

    auto orientation = platform::readExifOrientation(bytes);
    ASSERT_EQ(orientation.status, platform::ExifOrientation::Status::Found);
    auto decoded = platform::decodePicture(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    platform::Image upright = platform::turnPicture(decoded.image, platform::turnForExifOrientation(orientation.value));
    platform::Image reduced = platform::scaleToFit(upright, 400);
    ASSERT_EQ(reduced.width, 300);
    ASSERT_EQ(reduced.height, 400);
    std::uint32_t topRight = reduced.at(280, 20);
    EXPECT_GT((topRight >> 16) & 0xff, 200u);
    EXPECT_LT((topRight >> 8) & 0xff, 40u);

    auto jpeg = platform::encodeJpeg(reduced, 45);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error;
    const std::string field = platform::base64Encode(jpeg.bytes);
    auto back = platform::base64Decode(field);
    ASSERT_TRUE(back.has_value());
    auto sent = platform::decodePicture(std::string(back->begin(), back->end()));
    ASSERT_TRUE(sent.ok()) << sent.error;
    EXPECT_EQ(sent.image.width, 300);
    EXPECT_EQ(sent.image.height, 400);
}
