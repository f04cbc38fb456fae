/*
 * Walks the tree from the stage down and gathers the areas to redraw. On the way down, visit()
 * passes the matrix, whether the ancestors are drawn and whether one of them already covers the
 * whole subtree; on the way up, each parent unites the paintedTree_ of its children. The stored
 * areas serve as the old areas of the next collection, so they are refreshed even where no damage
 * is added.
 */
#include "platform/display/DamageTracker.h"

#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

const Graphics* drawingOf(const DisplayObject& node) {
    switch (node.kind()) {
    case DisplayObject::Kind::Shape: return &static_cast<const Shape&>(node).graphics();
    case DisplayObject::Kind::Container: return &static_cast<const DisplayObjectContainer&>(node).graphics();
    default: return nullptr;
    }
}

}  // namespace

Rect DamageTracker::paintArea(const DisplayObject& node, const Matrix& toStage) {
    const Graphics* drawing = drawingOf(node);
    Rect local = drawing ? drawing->bounds() : node.contentBounds();
    if (local.isEmpty()) return Rect{};
    // A smoothed picture blends its edge pixels outwards by up to one picture pixel.
    if (node.kind() == DisplayObject::Kind::Bitmap && static_cast<const Bitmap&>(node).smoothing())
        local = Rect{local.x - 1, local.y - 1, local.width + 2, local.height + 2};
    Rect r = toStage.mapRect(local);
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return Rect{};
    // The padding is in stage pixels, so it comes after the mapping: 10.3 to 20.6 becomes 8 to 23.
    double l = std::floor(r.x) - kPad, t = std::floor(r.y) - kPad;
    return Rect{l, t, std::ceil(r.right()) + kPad - l, std::ceil(r.bottom()) + kPad - t};
}

// Asking also stores the version, so a second call without a new drawing returns false.
bool DamageTracker::ownDrawingChanged(DisplayObject& node) {
    const Graphics* drawing = drawingOf(node);
    if (!drawing) return true;  // pictures and texts mark only real changes
    auto& g = const_cast<Graphics&>(*drawing);
    std::uint64_t v = g.version();
    if (v == g.trackedVersion_) return false;  // cleared and drawn again the same
    g.trackedVersion_ = v;
    return true;
}

void DamageTracker::visit(DisplayObject& node, const Matrix& parentToStage, bool drawnAbove, bool wholeAbove,
                          DamageRegion& damage) {
    std::uint8_t changes = node.changes_;
    node.changes_ = 0;
    Matrix toStage = parentToStage * node.localMatrix();
    bool drawn = drawnAbove && node.visible() && node.alpha() > 0 && !node.isMask();
    // A moved subtree is drawn over where it was and where it is; its ancestor, when it is
    // the one that moved, already counts the whole area.
    bool whole = wholeAbove || (changes & DisplayObject::kPlacementChange);
    bool ownArea = whole && !wholeAbove;
    // The old area has to be added before paintedTree_ is overwritten below.
    if (ownArea) damage.add(node.paintedTree_);
    if (whole || (changes & DisplayObject::kContentChange)) {
        Rect before = node.painted_;
        bool redrawn = ownDrawingChanged(node);
        // A node that is hidden or serves as a mask gets an empty area, so only its old one is
        // redrawn.
        node.painted_ = drawn ? paintArea(node, toStage) : Rect{};
        if (!whole && redrawn) {
            damage.add(before);
            damage.add(node.painted_);
        }
    }
    Rect tree = node.painted_;
    if (node.kind() == DisplayObject::Kind::Container) {
        for (const auto& child : static_cast<DisplayObjectContainer&>(node).children()) {
            // Below a moved node even unmarked children are visited, since their place on the
            // stage changed too; elsewhere an unmarked child's stored area still holds.
            if (whole || child->changes_) visit(*child, toStage, drawn, whole, damage);
            tree = tree.united(child->paintedTree_);
        }
    }
    node.paintedTree_ = tree;
    if (ownArea) damage.add(tree);
}

DamageRegion DamageTracker::collect(Stage& stage) {
    DamageRegion damage = stage.takePendingDamage();
    if (stage.changes_) visit(stage, Matrix{}, true, false, damage);
    damage.clipTo(stage.stageWidth(), stage.stageHeight());
    return damage;
}

}  // namespace platform
