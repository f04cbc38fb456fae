// The SDL2 window: shows rendered frames (a streaming texture the size of the stage, of
// which only the changed areas are uploaded) and
// turns SDL events into stage input: pointer, keys (Escape and the Android back key as one
// back event), text input, window focus and minimise (activate/deactivate), resize, quit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DamageRegion.h"

namespace platform {

class Stage;

class Window {
public:
    // Null and the reason in `error` when no video driver or window is available.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string* error);
    // The size of the main display, when SDL's video can report it.
    static bool displaySize(int& width, int& height);
    ~Window();

    // Drains pending SDL events into the stage; sets `quit` on a close request.
    void pollEvents(Stage& stage, bool& quit);
    // Shows one frame of premultiplied ARGB32 pixels, of which only `changed` differs from
    // the frame shown before (all of it when the list is empty or the window lost its copy).
    void present(const std::uint32_t* pixels, int strideBytes, int width, int height,
                 const std::vector<PixelRect>& changed = {});
    // The window must be shown again though the frame did not change (it was uncovered, or
    // the video device lost what it held).
    bool needsPresent() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
