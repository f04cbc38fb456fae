/*
 * Computes a picture's size and place in the seat box, then applies both to a bitmap.
 */
#include "table/seats/PictureFit.h"

namespace table::seats {

namespace {

// Fills the box along side a, then along side b when the picture still overflows there.
void fillSide(double a, double b, double boxA, double boxB, double& outA, double& outB) {
    // For 220 x 200, side a becomes 110 and side b 100; that is over 76, so a shrinks to 110 * 76
    // / 100 = 83.6 and b becomes 76.
    outA = boxA;
    outB = b * boxA / a;
    if (outB > boxB) {
        outA = outA * boxB / outB;
        outB = boxB;
    }
}

}  // namespace

FittedPicture fitPicture(double w, double h) {
    FittedPicture f{w, h, 0, 0};
    // Written as a negation so that NaN is caught too; it also keeps fillSide from dividing by
    // zero.
    if (!(w > 0) || !(h > 0)) {
        f = {0, 0, 0, 0};
    } else if ((w < kPictureBoxWidth && h < kPictureBoxHeight) || w > kPictureBoxWidth) {
        fillSide(w, h, kPictureBoxWidth, kPictureBoxHeight, f.width, f.height);
    } else if (h > kPictureBoxHeight) {
        fillSide(h, w, kPictureBoxHeight, kPictureBoxWidth, f.height, f.width);
    }
    // A width of 83.6 starts at x = 13.2.
    if (f.width < kPictureBoxWidth) f.x = (kPictureBoxWidth - f.width) / 2;
    if (f.height < kPictureBoxHeight) f.y = (kPictureBoxHeight - f.height) / 2;
    return f;
}

platform::BitmapPtr fittedBitmap(std::shared_ptr<const platform::Image> image) {
    // The size must be read before `image` is moved into the bitmap.
    const FittedPicture fit = fitPicture(image->width, image->height);
    auto bitmap = std::make_shared<platform::Bitmap>(std::move(image), true);
    bitmap->setWidth(fit.width);
    bitmap->setHeight(fit.height);
    bitmap->setPosition(fit.x, fit.y);
    return bitmap;
}

}  // namespace table::seats
