#include "table/seats/PictureFit.h"

namespace table::seats {

namespace {

// Width first, then the height when it still overflows.
void toBoxWidth(double w, double h, double& width, double& height) {
    width = kPictureBoxWidth;
    height = h * kPictureBoxWidth / w;
    if (height > kPictureBoxHeight) {
        width = width * kPictureBoxHeight / height;
        height = kPictureBoxHeight;
    }
}

// Height first, then the width when it still overflows.
void toBoxHeight(double w, double h, double& width, double& height) {
    height = kPictureBoxHeight;
    width = w * kPictureBoxHeight / h;
    if (width > kPictureBoxWidth) {
        height = height * kPictureBoxWidth / width;
        width = kPictureBoxWidth;
    }
}

}  // namespace

FittedPicture fitPicture(double w, double h) {
    FittedPicture f{w, h, 0, 0};
    if (!(w > 0) || !(h > 0)) {
        f = {0, 0, 0, 0};
    } else if ((w < kPictureBoxWidth && h < kPictureBoxHeight) || w > kPictureBoxWidth) {
        toBoxWidth(w, h, f.width, f.height);
    } else if (h > kPictureBoxHeight) {
        toBoxHeight(w, h, f.width, f.height);
    }
    if (f.width < kPictureBoxWidth) f.x = (kPictureBoxWidth - f.width) / 2;
    if (f.height < kPictureBoxHeight) f.y = (kPictureBoxHeight - f.height) / 2;
    return f;
}

}  // namespace table::seats
