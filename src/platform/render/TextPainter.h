// Draws a text field's laid-out text (and its background, border and caret) with Pango.
#pragma once

#include <cairo.h>

namespace platform {

class DisplayObject;

// `node` must be a text node (Kind::Text); draws in the node's own space.
void paintText(cairo_t* cr, const DisplayObject& node, double alpha);

}  // namespace platform
