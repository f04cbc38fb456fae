// Fitting the 1088 x 640 design to the device screen: the background is stretched to cover the
// screen and the scene is scaled uniformly, both centred on the design centre; the margins
// left between the fitted scene and the screen edges are kept in scene units (offSetX,
// offSetY), for windows to stretch their backgrounds by once fitting has ended.
#pragma once

#include <optional>

namespace app {

struct ScreenFitInput {
    double RealWidth = 0, RealHeight = 0;
    double scenaw = 1088, scenah = 640, scenax = 0, scenay = 0;
    double backUIx = 0, backUIy = 0;
    // The current overall size of everything shown.
    double shownWidth = 0, shownHeight = 0;
    double offSetX = 0, offSetY = 0;
};

struct ScreenFitResult {
    double resolutionX = 0, resolutionY = 0;  // the short and the long side
    // The background's new width and x (height and y), when that axis changes.
    std::optional<double> backWidth, backX, backHeight, backY;
    double scale = 1;
    double sceneX = 0, sceneY = 0, sceneWidth = 0, sceneHeight = 0;
    double offSetX = 0, offSetY = 0;
};

inline constexpr double kDesignWidth = 1088;
inline constexpr double kDesignHeight = 640;
inline constexpr double kDesignRatio = 1.7;

ScreenFitResult fitScreen(const ScreenFitInput& in);

}  // namespace app
