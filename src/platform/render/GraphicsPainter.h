// Replays a Graphics command list on a Cairo context: fills (solid or linear gradient)
// and strokes, path by path. Also answers whether a point lies in what the list draws.
#pragma once

#include <cairo.h>

#include "platform/display/Graphics.h"

namespace platform {

// Draws in the context's current space with the given extra opacity.
void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha = 1);
// Paints every filled area opaque and ignores colours: for clipping to a mask.
void paintGraphicsShape(cairo_t* cr, const Graphics& graphics);
// True when the local point is inside a fill or on a stroke.
bool graphicsHit(const Graphics& graphics, double x, double y);

}  // namespace platform
