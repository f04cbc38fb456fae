/*
 * Computes, without touching any display object, how the background covers the screen and how the
 * scene is fitted into it, from one set of measured sizes.
 */
#include "app/ScreenFit.h"

#include <algorithm>

namespace app {

ScreenFitResult fitScreen(const ScreenFitInput& in) {
    ScreenFitResult r;
    r.resolutionY = std::max(in.RealWidth, in.RealHeight);  // shown in landscape
    r.resolutionX = std::min(in.RealWidth, in.RealHeight);
    r.offSetX = in.offSetX;
    r.offSetY = in.offSetY;

    // A side reported as 33 pixels is not trusted for the background.
    if (r.resolutionY != 33 && r.resolutionY != in.shownWidth) {
        r.backWidth = r.resolutionY;
        r.backX = in.backUIx - (r.resolutionY - kDesignWidth) / 2;
    }
    if (r.resolutionX != 33 && r.resolutionX != in.shownHeight) {
        r.backHeight = r.resolutionX;
        r.backY = in.backUIy - (r.resolutionX - kDesignHeight) / 2;
    }

    // Prevents division by zero; the result then keeps scale 1, a zero scene size and the caller's
    // margins.
    if (r.resolutionX <= 0 || in.scenaw <= 0 || in.scenah <= 0) return r;
    // The narrower side limits the scale. 1024 x 768 gives 1.33, so the width rules and offSetY is
    // 88 scene units; 2176 x 1088 gives 2, so scale is 1.7 and offSetX 96.
    if (r.resolutionY / r.resolutionX <= kDesignRatio) {
        r.scale = r.resolutionY / in.scenaw;
        r.sceneWidth = r.resolutionY;
        r.sceneHeight = in.scenah * r.scale;
        r.offSetY = (r.resolutionX - r.sceneHeight) / r.scale / 2;
    } else {
        r.scale = r.resolutionX / in.scenah;
        r.sceneHeight = r.resolutionX;
        r.sceneWidth = in.scenaw * r.scale;
        r.offSetX = (r.resolutionY - r.sceneWidth) / r.scale / 2;
    }
    r.sceneX = in.scenax - (r.sceneWidth - kDesignWidth) / 2;
    r.sceneY = in.scenay - (r.sceneHeight - kDesignHeight) / 2;
    return r;
}

}  // namespace app
