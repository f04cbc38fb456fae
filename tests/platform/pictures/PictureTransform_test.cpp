#include "platform/pictures/PictureTransform.h"

#include <gtest/gtest.h>

#include "platform/pictures/ExifOrientation.h"
#include "platform/support/TestPictures.h"

using platform::Image;
using platform::Turn;

namespace {

Image solid(int w, int h, std::uint32_t p) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h, p);
    return img;
}

// The picture as a camera stores it for each EXIF orientation, built from the standard's
// definition of where the stored first row and first column lie in the upright scene.
Image storedAs(const Image& upright, int orientation) {
    const int W = upright.width, H = upright.height;
    const bool sideways = orientation >= 5;
    Image s = solid(sideways ? H : W, sideways ? W : H, 0);
    for (int sy = 0; sy < s.height; ++sy)
        for (int sx = 0; sx < s.width; ++sx) {
            int ux = sx, uy = sy;
            switch (orientation) {
                case 2: ux = W - 1 - sx; break;
                case 3: ux = W - 1 - sx; uy = H - 1 - sy; break;
                case 4: uy = H - 1 - sy; break;
                case 5: ux = sy; uy = sx; break;
                case 6: ux = W - 1 - sy; uy = sx; break;
                case 7: ux = W - 1 - sy; uy = H - 1 - sx; break;
                case 8: ux = sy; uy = H - 1 - sx; break;
                default: break;
            }
            s.pixels[static_cast<std::size_t>(sy) * s.width + sx] = upright.at(ux, uy);
        }
    return s;
}

}  // namespace

TEST(PictureTransform, EachExifOrientationTurnsUpright) {
    const Image upright = testsupport::gradient(4, 3);
    for (int o = 1; o <= 8; ++o) {
        Image turned = platform::turnPicture(storedAs(upright, o), platform::turnForExifOrientation(o));
        EXPECT_EQ(turned.width, 4) << o;
        EXPECT_EQ(turned.height, 3) << o;
        EXPECT_EQ(turned.pixels, upright.pixels) << "orientation " << o;
    }
    // A quarter turn clockwise moves the top-left pixel to the top-right.
    Image r = platform::turnPicture(upright, Turn::Rotate90);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.at(2, 0), upright.at(0, 0));
    EXPECT_EQ(r.at(0, 0), upright.at(0, 2));
}

TEST(PictureTransform, ShrinkingAveragesTheCoveredArea) {
    // 4 x 2 of two colours in 2 x 2 blocks becomes 2 x 1 of exactly those colours.
    Image img = solid(4, 2, testsupport::opaque(200, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) img.pixels[y * 4 + x] = testsupport::opaque(0, 0, 100);
    Image half = platform::scalePicture(img, 2, 1);
    ASSERT_EQ(half.pixels.size(), 2u);
    EXPECT_EQ(half.at(0, 0), testsupport::opaque(200, 0, 0));
    EXPECT_EQ(half.at(1, 0), testsupport::opaque(0, 0, 100));
    // Columns of 0 and 255 averaged in pairs give the middle grey; transparency averages too.
    Image stripes = solid(2, 1, 0xff000000u);
    stripes.pixels[1] = 0xffffffffu;
    EXPECT_EQ(platform::scalePicture(stripes, 1, 1).pixels[0], 0xff808080u);
    Image fade = solid(2, 1, 0);
    fade.pixels[1] = 0xffffffffu;
    EXPECT_EQ(platform::scalePicture(fade, 1, 1).pixels[0], 0x80808080u) << "premultiplied mean";
    // A 3 -> 2 shrink weights the middle pixel half to each side.
    Image three = solid(3, 1, 0xff000000u);
    three.pixels[1] = 0xff969696u;  // 150
    Image two = platform::scalePicture(three, 2, 1);
    EXPECT_EQ(two.pixels[0], 0xff323232u);  // (0 * 1 + 150 * 0.5) / 1.5 = 50
    EXPECT_EQ(two.pixels[1], 0xff323232u);
}

TEST(PictureTransform, GrowingInterpolatesBetweenNeighbours) {
    Image two = solid(2, 1, 0xff000000u);
    two.pixels[1] = 0xffc8c8c8u;  // 200
    Image four = platform::scalePicture(two, 4, 1);
    ASSERT_EQ(four.pixels.size(), 4u);
    EXPECT_EQ(four.pixels[0], 0xff000000u);
    EXPECT_EQ(four.pixels[1], 0xff323232u);  // a quarter of the way: 50
    EXPECT_EQ(four.pixels[2], 0xff969696u);  // three quarters: 150
    EXPECT_EQ(four.pixels[3], 0xffc8c8c8u);
}

TEST(PictureTransform, ScaleToFitCutsFractionsAndNeverEnlarges) {
    struct Case {
        int w, h, maxSide, wantW, wantH;
    };
    const Case cases[] = {
        {3000, 4000, 400, 300, 400}, {4000, 3000, 400, 400, 300}, {200, 100, 400, 200, 100},
        {400, 400, 400, 400, 400},   {1001, 3, 400, 400, 1},      {999, 500, 400, 400, 200},
        {401, 401, 400, 400, 400},   {7, 999, 400, 2, 400},
    };
    for (const auto& c : cases) {
        Image out = platform::scaleToFit(solid(c.w, c.h, 0xff123456u), c.maxSide);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h;
        EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(c.wantW) * c.wantH);
        EXPECT_EQ(out.pixels[out.pixels.size() / 2], 0xff123456u) << "a solid colour stays that colour";
    }
}
