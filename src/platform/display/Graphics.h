// Vector drawing commands of a shape or sprite: solid and linear-gradient fills, strokes,
// rectangles, rounded rectangles, circles, ellipses and free paths. The list is replayed by
// the renderer; each fill ends at the next beginFill, endFill or at the end of the list.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

struct GradientStop {
    double offset = 0;  // 0 .. 1 along the gradient line
    std::uint32_t rgb = 0;
    double alpha = 1;
};

class Graphics {
public:
    struct SolidFill { std::uint32_t rgb; double alpha; };
    struct LinearFill { std::vector<GradientStop> stops; Point from, to; };
    struct EndFill {};
    struct LineStyle { double thickness; std::uint32_t rgb; double alpha; };  // thickness < 0: no line
    struct MoveTo { double x, y; };
    struct LineTo { double x, y; };
    struct CurveTo { double cx, cy, x, y; };  // quadratic
    struct RectCmd { double x, y, w, h; };
    struct RoundRectCmd { double x, y, w, h, rx, ry; };
    struct EllipseCmd { double cx, cy, rx, ry; };
    using Command = std::variant<SolidFill, LinearFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, RectCmd,
                                 RoundRectCmd, EllipseCmd>;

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
    // Bumped on every change, so caches can tell the drawing changed.
    std::uint64_t version() const { return version_; }
    // The renderer's cached picture of this drawing (opaque to everyone else).
    std::shared_ptr<void>& rasterCache() const { return raster_; }

private:
    void add(Command c);
    std::vector<Command> commands_;
    std::uint64_t version_ = 0;
    mutable std::uint64_t boundsVersion_ = ~0ull;
    mutable Rect bounds_;
    mutable std::shared_ptr<void> raster_;
};

}  // namespace platform
