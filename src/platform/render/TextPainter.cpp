#include "platform/render/TextPainter.h"

namespace platform {

void paintText(cairo_t*, const DisplayObject&, double) {}

}  // namespace platform
