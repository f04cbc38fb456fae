// How a player's picture fits the 110 x 76 picture box of a seat panel or a people row: scaled
// to the box's width or height, proportions kept, never larger than the box, and centred on the
// side where it falls short.
#pragma once

#include <memory>

#include "platform/display/Bitmap.h"

namespace table::seats {

inline constexpr double kPictureBoxWidth = 110;
inline constexpr double kPictureBoxHeight = 76;

struct FittedPicture {
    double width = 0, height = 0;  // the drawn size
    double x = 0, y = 0;           // its place in the box
};

// A picture smaller than the box both ways, or wider than it, takes the box's width (then its
// height when still too tall); else one taller than the box takes its height (then its width
// when still too wide); one that already touches the box on one side keeps its size. A picture
// without pixels is drawn at no size in the box's centre.
FittedPicture fitPicture(double width, double height);

// A smoothed bitmap of the picture at its fitted size and place in the box.
platform::BitmapPtr fittedBitmap(std::shared_ptr<const platform::Image> image);

}  // namespace table::seats
