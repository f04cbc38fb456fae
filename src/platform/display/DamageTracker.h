// Turns what changed in a shown tree since the last frame into the stage pixels to draw
// again. Every node keeps the area it covered when last drawn; a collection visits only the
// nodes marked as changed (and the ancestors that lead to them), adds their old and new
// areas and clears the marks. A change of placement, visibility, alpha, tint or mask takes
// the area of the whole subtree, a change of the node's own drawing only its own.
#pragma once

#include "platform/display/DamageRegion.h"
#include "platform/display/Geometry.h"

namespace platform {

class DisplayObject;
class Stage;

class DamageTracker {
public:
    // Pixels around a drawing that the renderer may still touch: antialiased edges, smoothed
    // pictures and cached drawings placed between pixels.
    static constexpr double kPad = 2;

    // The stage pixels to draw again since the last collection (clipped to the stage), and
    // the drawn areas of the changed nodes brought up to date.
    static DamageRegion collect(Stage& stage);
    // The stage pixels the node's own drawing can touch, given its node-to-stage matrix.
    static Rect paintArea(const DisplayObject& node, const Matrix& toStage);

private:
    static void visit(DisplayObject& node, const Matrix& parentToStage, bool drawnAbove, bool wholeAbove,
                      DamageRegion& damage);
    static bool ownDrawingChanged(DisplayObject& node);
};

}  // namespace platform
