// Draws a display tree with Cairo into an ARGB32 image surface the size of the stage, for
// the window (uploaded as a texture) or a PNG file; and draws any subtree into a new Image
// (snapshots of rows and hand views). Masks clip to what the mask draws; alpha below 1 on a
// container, tints and masks draw the subtree into a group first. Frame by frame, only what
// changed is drawn again: the areas the stage's damage tracker reports, clipped, skipping
// nodes outside them and whatever an opaque layer hides.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/Image.h"
#include "platform/display/DamageRegion.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"

namespace platform {

class Stage;

class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Clears to `background` (0xRRGGBB, opaque) and draws the stage's tree.
    void render(const Stage& stage, std::uint32_t background = 0x000000);
    // Draws what changed since the last call (everything the first time): the changes the
    // stage collected, drawn in their areas only, or the whole frame when most of it
    // changed; nothing when nothing did. Returns the areas drawn. Only one renderer may
    // follow a stage this way, as collecting takes the changes.
    const DamageRegion& renderChanges(Stage& stage, std::uint32_t background = 0x000000);
    cairo_surface_t* surface() const { return surface_; }
    const std::uint32_t* pixels() const;
    int strideBytes() const;
    Image image() const;
    bool writePng(const std::string& path, std::string* error = nullptr) const;

    // Draws `node` and its children onto the context, whose current matrix is the node's
    // own space (the node's placement is not applied). `base` maps stage space to the
    // context's device space, for masks that sit elsewhere in the tree.
    static void drawTree(cairo_t* cr, const DisplayObject& node, const Matrix& base, bool applyOwnPlacement);

private:
    void drawRegion(const Stage& stage, const DamageRegion& region, std::uint32_t background);

    int width_;
    int height_;
    cairo_surface_t* surface_ = nullptr;
    bool fresh_ = true;  // the surface holds no frame yet
    std::uint32_t background_ = 0;
    DamageRegion drawn_;
    // Drawings placed between pixels this frame, drawn again exactly in the next.
    DamageRegion settle_;
};

// Draws a subtree into a new picture `width` x `height`, transparent where nothing is
// drawn. The node's own placement (x, y, scale, rotation, alpha) is ignored; its tint and
// mask apply. `matrix` places its content (identity: the node's origin at the top-left).
Image snapshot(const DisplayObject& node, int width, int height, const Matrix& matrix = Matrix{});

// Writes a picture as PNG; false and the reason in `error` on failure.
bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace platform
