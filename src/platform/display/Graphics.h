// Vector drawing commands of a shape or sprite: solid and linear-gradient fills, strokes,
// rectangles, rounded rectangles, circles, ellipses and free paths. The list is replayed by
// the renderer; each fill ends at the next beginFill, endFill or at the end of the list.
// Every change tells the node that owns the drawing; clearing it and drawing the same
// commands again counts as no change at all.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

class DisplayObject;

struct GradientStop {
    double offset = 0;  // 0 .. 1 along the gradient line
    std::uint32_t rgb = 0;
    double alpha = 1;
    bool operator==(const GradientStop&) const = default;
};

class Graphics {
public:
    struct SolidFill { std::uint32_t rgb; double alpha; bool operator==(const SolidFill&) const = default; };
    struct LinearFill {
        std::vector<GradientStop> stops;
        Point from, to;
        bool operator==(const LinearFill&) const = default;
    };
    struct EndFill { bool operator==(const EndFill&) const = default; };
    struct LineStyle {  // thickness < 0: no line
        double thickness;
        std::uint32_t rgb;
        double alpha;
        bool operator==(const LineStyle&) const = default;
    };
    struct MoveTo { double x, y; bool operator==(const MoveTo&) const = default; };
    struct LineTo { double x, y; bool operator==(const LineTo&) const = default; };
    struct CurveTo { double cx, cy, x, y; bool operator==(const CurveTo&) const = default; };  // quadratic
    struct RectCmd { double x, y, w, h; bool operator==(const RectCmd&) const = default; };
    struct RoundRectCmd { double x, y, w, h, rx, ry; bool operator==(const RoundRectCmd&) const = default; };
    struct EllipseCmd { double cx, cy, rx, ry; bool operator==(const EllipseCmd&) const = default; };
    using Command = std::variant<SolidFill, LinearFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, RectCmd,
                                 RoundRectCmd, EllipseCmd>;

    // `owner` is the node that shows the drawing (null for a drawing of its own).
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    // A linear gradient from `from` to `to` (local coordinates).
    void beginLinearGradientFill(std::vector<GradientStop> stops, Point from, Point to);
    // A vertical gradient over a box, top colour to bottom colour: the common panel look.
    void beginVerticalGradientFill(std::uint32_t topRgb, std::uint32_t bottomRgb, double y, double height, double alpha = 1);
    void endFill();
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1);
    void clearLineStyle();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    // ellipseWidth and ellipseHeight are the corner ellipse's diameters, as usual; a negative
    // ellipseHeight means "same as the width".
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    bool empty() const { return commands_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }
    // Bounds of everything drawn, strokes included (local coordinates).
    Rect bounds() const;
    // True when the local point lies in a filled area or on a stroke.
    bool hitTest(double x, double y) const;
    // Areas (local coordinates) that the drawing fills with full opacity: rectangles, and
    // the two bands of rounded rectangles that the corners leave whole.
    const std::vector<Rect>& opaqueAreas() const;
    // Changes whenever what the list draws changes, so caches can tell; a drawing cleared
    // and drawn again with the same commands keeps its version.
    std::uint64_t version() const;
    // The renderer's cached picture of this drawing (opaque to everyone else).
    std::shared_ptr<void>& rasterCache() const { return raster_; }

private:
    friend class DamageTracker;
    void add(Command c);
    void edited();
    void settle() const;

    DisplayObject* owner_;
    std::vector<Command> commands_;
    // After clear(): the list as it was, compared command by command with the new one
    // until the two differ.
    mutable std::vector<Command> before_;
    std::size_t sameSoFar_ = 0;
    mutable bool redrawing_ = false;
    mutable std::uint64_t version_ = 0;
    std::uint64_t edits_ = 0;  // every edit, for the caches of the list itself
    mutable std::uint64_t boundsEdits_ = ~0ull;
    mutable Rect bounds_;
    mutable std::uint64_t opaqueEdits_ = ~0ull;
    mutable std::vector<Rect> opaque_;
    mutable std::shared_ptr<void> raster_;
    std::uint64_t trackedVersion_ = ~0ull;  // the version the last collected frame drew
};

}  // namespace platform
