// Replays a Graphics command list on a Cairo context: fills (solid or linear gradient)
// and strokes, path by path. Also answers whether a point lies in what the list draws.
#pragma once

#include <cairo.h>

#include "platform/display/DamageRegion.h"
#include "platform/display/Graphics.h"

namespace platform {

// How a drawing's cached picture may be used when the drawing sits at another fraction of a
// pixel than the picture was made for.
struct RasterPlacement {
    // While it moves, the picture is copied to the nearest whole pixel instead of being made
    // again; once the drawing holds still, it is made again for its exact place.
    bool shiftWhileMoving = false;
    // Where draws not in their final form are noted, so that the next frame draws them again.
    DamageRegion* settle = nullptr;
    // The drawing is the first thing drawn where it is opaque: its picture may replace
    // what is there instead of being blended over it, and it is always drawn at its place.
    bool replace = false;
};

// Draws in the context's current space with the given extra opacity.
void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha = 1, const RasterPlacement& placement = {});
// Paints every filled area opaque and ignores colours: for clipping to a mask.
void paintGraphicsShape(cairo_t* cr, const Graphics& graphics);
// True when the local point is inside a fill or on a stroke.
bool graphicsHit(const Graphics& graphics, double x, double y);

}  // namespace platform
