// Turning and scaling Images for the photo upload: the eight right-angle turns (plain and
// mirrored) and a smooth resize (area averaging when shrinking, bilinear when growing),
// both on premultiplied pixels so that edges of transparent areas blend correctly.
#pragma once

#include "platform/Image.h"

namespace platform {

// Mirrored forms flip left and right first, then rotate clockwise by the angle.
enum class Turn { None, Rotate90, Rotate180, Rotate270, Mirror, MirrorRotate90, MirrorRotate180, MirrorRotate270 };

Image turnPicture(const Image& image, Turn turn);

// A smooth resize to exactly width x height (each at least 1).
Image scalePicture(const Image& image, int width, int height);

// Shrinks so that the longer side is at most maxSide, keeping proportions; fractions of a
// pixel are cut. Never enlarges: a picture that already fits comes back unchanged.
Image scaleToFit(const Image& image, int maxSide);

}  // namespace platform
