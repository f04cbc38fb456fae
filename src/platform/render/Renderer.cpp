#include "platform/render/Renderer.h"

#include <cstring>

#include "platform/display/Bitmap.h"
#include "platform/display/DamageTracker.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/GraphicsPainter.h"
#include "platform/render/TextPainter.h"

namespace platform {

namespace {

// What a frame that redraws only part of the stage knows while it draws.
struct DrawState {
    // The stage pixels being drawn again (null: all of them, without culling); a node whose
    // subtree drew nothing there last time is skipped.
    const Rect* area = nullptr;
    // The top-most node that covers the area with opaque pixels, and the containers that
    // lead to it with the index of the child on the way: everything drawn before it is
    // hidden by it and is skipped.
    const DisplayObject* cover = nullptr;
    std::vector<std::pair<const DisplayObject*, std::size_t>> coverPath;
    RasterPlacement raster;
};

void applyMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void paintBitmap(cairo_t* cr, const Bitmap& bitmap, double alpha, bool shapeOnly) {
    const auto& img = bitmap.image();
    if (!img || img->empty() || img->pixels.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height))
        return;
    // Cairo only reads the pixels here; the surface lives for this one paint.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(img->pixels.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, img->width, img->height, img->width * 4);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (shapeOnly) {
        cairo_rectangle(cr, 0, 0, img->width, img->height);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_surface_destroy(s);
}

// The area a mask covers, painted opaque (pictures keep their own transparency).
void paintMaskShape(cairo_t* cr, const DisplayObject& node) {
    cairo_save(cr);
    applyMatrix(cr, node.localMatrix());
    switch (node.kind()) {
    case DisplayObject::Kind::Shape: paintGraphicsShape(cr, static_cast<const Shape&>(node).graphics()); break;
    case DisplayObject::Kind::Bitmap: paintBitmap(cr, static_cast<const Bitmap&>(node), 1, false); break;
    case DisplayObject::Kind::Text: {
        Rect r = node.contentBounds();
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        break;
    }
    case DisplayObject::Kind::Container: {
        const auto& c = static_cast<const DisplayObjectContainer&>(node);
        paintGraphicsShape(cr, c.graphics());
        for (const auto& child : c.children())
            if (child->visible()) paintMaskShape(cr, *child);
        break;
    }
    }
    cairo_restore(cr);
}

void drawNode(cairo_t* cr, const DisplayObject& node, const Matrix& base, double inheritedAlpha, bool placement,
              const DrawState& state);

// The index of the first child to draw: past everything the cover hides, when the cover
// lies below this container.
std::size_t firstChildShown(const DisplayObject& node, const DrawState& state, bool& drawOwn) {
    drawOwn = true;
    if (!state.cover || &node == state.cover) return 0;
    for (const auto& [container, index] : state.coverPath)
        if (container == &node) {
            drawOwn = false;
            return index;
        }
    return 0;
}

// The cover is drawn first where it is opaque, so its picture can replace what was there.
RasterPlacement rasterFor(const DisplayObject& node, const DrawState& state) {
    RasterPlacement p = state.raster;
    p.replace = &node == state.cover;
    return p;
}

void drawContent(cairo_t* cr, const DisplayObject& node, const Matrix& base, double alpha, const DrawState& state) {
    switch (node.kind()) {
    case DisplayObject::Kind::Shape: paintGraphics(cr, static_cast<const Shape&>(node).graphics(), alpha, rasterFor(node, state)); break;
    case DisplayObject::Kind::Bitmap: paintBitmap(cr, static_cast<const Bitmap&>(node), alpha, false); break;
    case DisplayObject::Kind::Text: paintText(cr, node, alpha); break;
    case DisplayObject::Kind::Container: {
        const auto& c = static_cast<const DisplayObjectContainer&>(node);
        bool drawOwn = true;
        std::size_t first = firstChildShown(node, state, drawOwn);
        if (drawOwn) paintGraphics(cr, c.graphics(), alpha, rasterFor(node, state));
        const auto& children = c.children();
        for (std::size_t i = first; i < children.size(); ++i) drawNode(cr, *children[i], base, alpha, true, state);
        break;
    }
    }
}

void drawNode(cairo_t* cr, const DisplayObject& node, const Matrix& base, double inheritedAlpha, bool placement,
              const DrawState& state) {
    if (!node.visible() || node.isMask()) return;
    double alpha = inheritedAlpha * (placement ? node.alpha() : 1.0);
    if (alpha <= 0) return;
    if (state.area && !node.paintedTreeArea().intersects(*state.area)) return;
    cairo_save(cr);
    if (placement) applyMatrix(cr, node.localMatrix());
    const ColorTint& tint = node.tint();
    bool grouped = node.mask() || !tint.isIdentity() || (alpha < 1 && node.kind() == DisplayObject::Kind::Container);
    if (!grouped) {
        drawContent(cr, node, base, alpha, state);
        cairo_restore(cr);
        return;
    }
    // The subtree at full opacity into a group; the tint mixes its colour over what was
    // drawn (keeping its transparency), then the group goes out through the mask and alpha.
    cairo_push_group(cr);
    drawContent(cr, node, base, 1.0, state);
    if (tint.amount > 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, ((tint.rgb >> 16) & 0xFF) / 255.0, ((tint.rgb >> 8) & 0xFF) / 255.0, (tint.rgb & 0xFF) / 255.0,
                              tint.amount > 1 ? 1 : tint.amount);
        cairo_paint(cr);
    }
    if (tint.brightness != 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        double v = tint.brightness > 0 ? 1.0 : 0.0;
        cairo_set_source_rgba(cr, v, v, v, tint.brightness > 0 ? tint.brightness : -tint.brightness);
        cairo_paint(cr);
    }
    cairo_pattern_t* content = cairo_pop_group(cr);
    if (node.mask()) {
        const DisplayObject& mask = *node.mask();
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        cairo_save(cr);
        // The mask sits at its own place in the tree, or in the masked node's parent space.
        Matrix parentSpace = mask.parentRaw() ? mask.parentRaw()->globalMatrix()
                                              : (node.parentRaw() ? node.parentRaw()->globalMatrix() : Matrix{});
        setMatrix(cr, base * parentSpace);
        paintMaskShape(cr, mask);
        cairo_restore(cr);
        cairo_pattern_t* maskPattern = cairo_pop_group(cr);
        cairo_push_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, maskPattern);
        cairo_pattern_t* masked = cairo_pop_group(cr);
        cairo_set_source(cr, masked);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(masked);
        cairo_pattern_destroy(maskPattern);
    } else {
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(content);
    cairo_restore(cr);
}

// Whether the node's own drawing, placed by `toStage`, paints every pixel of the area opaque.
bool ownDrawingCovers(const DisplayObject& node, const Matrix& toStage, const Rect& area) {
    if (!toStage.axisAligned()) return false;
    std::vector<Rect> local;
    if (node.kind() == DisplayObject::Kind::Shape) local = static_cast<const Shape&>(node).graphics().opaqueAreas();
    else if (node.kind() == DisplayObject::Kind::Container) local = static_cast<const DisplayObjectContainer&>(node).graphics().opaqueAreas();
    else if (node.kind() == DisplayObject::Kind::Text && static_cast<const TextField&>(node).background()) local.push_back(node.contentBounds());
    for (const Rect& r : local) {
        Rect d = toStage.mapRect(r);
        // Whole pixels only: an edge pixel the drawing covers in part lets what is below show.
        double l = std::ceil(d.x), t = std::ceil(d.y);
        Rect inner{l, t, std::floor(d.right()) - l, std::floor(d.bottom()) - t};
        if (inner.contains(area)) return true;
    }
    return false;
}

// Looks for the top-most node that covers the area opaquely, going down the tree in reverse
// drawing order; only subtrees that drew over the whole area last time can hold it.
bool findCover(const DisplayObject& node, const Matrix& parentToStage, const Rect& area, DrawState& state) {
    if (!node.visible() || node.isMask() || node.alpha() < 1 || node.mask()) return false;
    if (!node.paintedTreeArea().contains(area)) return false;
    Matrix toStage = parentToStage * node.localMatrix();
    if (node.kind() == DisplayObject::Kind::Container) {
        const auto& children = static_cast<const DisplayObjectContainer&>(node).children();
        for (std::size_t i = children.size(); i-- > 0;) {
            state.coverPath.emplace_back(&node, i);
            if (findCover(*children[i], toStage, area, state)) return true;
            state.coverPath.pop_back();
        }
    }
    if (!ownDrawingCovers(node, toStage, area)) return false;
    state.cover = &node;
    return true;
}

}  // namespace

Renderer::Renderer(int width, int height) : width_(0), height_(0) { resize(width, height); }

Renderer::~Renderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::resize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    fresh_ = true;
}

namespace {

void clearTo(cairo_t* cr, std::uint32_t background) {
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0, (background & 0xFF) / 255.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

void Renderer::render(const Stage& stage, std::uint32_t background) {
    resize(stage.stageWidth(), stage.stageHeight());
    cairo_t* cr = cairo_create(surface_);
    clearTo(cr, background);
    drawTree(cr, stage, Matrix{}, true);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

const DamageRegion& Renderer::renderChanges(Stage& stage, std::uint32_t background) {
    resize(stage.stageWidth(), stage.stageHeight());
    drawn_ = DamageTracker::collect(stage);
    drawn_.add(settle_);
    settle_.clear();
    if (fresh_ || background != background_) drawn_.addAll();
    fresh_ = false;
    background_ = background;
    drawn_.clipTo(width_, height_);
    if (drawn_.empty()) return drawn_;
    // A frame that changed nearly all over is drawn in one pass rather than in pieces.
    if (drawn_.area() * 10 >= static_cast<long long>(width_) * height_ * 7) {
        drawn_.addAll();
        drawn_.clipTo(width_, height_);
    }
    drawRegion(stage, drawn_, background);
    return drawn_;
}

void Renderer::drawRegion(const Stage& stage, const DamageRegion& region, std::uint32_t background) {
    cairo_t* cr = cairo_create(surface_);
    for (const PixelRect& r : region.rects()) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    Rect area = region.bounds().toRect();
    DrawState state;
    state.area = &area;
    state.raster = RasterPlacement{.shiftWhileMoving = true, .settle = &settle_};
    // Under an opaque layer that covers everything redrawn, neither the clear nor what lies
    // beneath it shows.
    if (!findCover(stage, Matrix{}, area, state)) {
        state.coverPath.clear();
        clearTo(cr, background);
    }
    drawNode(cr, stage, Matrix{}, 1.0, true, state);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Renderer::drawTree(cairo_t* cr, const DisplayObject& node, const Matrix& base, bool applyOwnPlacement) {
    drawNode(cr, node, base, 1.0, applyOwnPlacement, DrawState{});
}

const std::uint32_t* Renderer::pixels() const {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

int Renderer::strideBytes() const { return cairo_image_surface_get_stride(surface_); }

Image Renderer::image() const {
    Image img;
    img.width = width_;
    img.height = height_;
    img.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = strideBytes();
    for (int y = 0; y < height_; ++y)
        std::memcpy(&img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)], data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width_) * 4);
    return img;
}

bool Renderer::writePng(const std::string& path, std::string* error) const {
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(st);
        return false;
    }
    return true;
}

Image snapshot(const DisplayObject& node, int width, int height, const Matrix& matrix) {
    Image img;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(s);
    Matrix m = matrix;
    setMatrix(cr, m);
    // Stage space to picture space: through the node's own space.
    Matrix base = m * node.globalMatrix().inverted();
    Renderer::drawTree(cr, node, base, false);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return img;
}

bool writePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        if (error) *error = "empty picture";
        return false;
    }
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace platform
