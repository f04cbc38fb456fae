// The SDL2 window: shows rendered frames (a streaming texture the size of the stage) and
// turns SDL events into stage input: pointer, keys (Escape and the Android back key as one
// back event), text input, window focus and minimise (activate/deactivate), resize, quit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
    // Shows one frame of premultiplied ARGB32 pixels.
    void present(const std::uint32_t* pixels, int strideBytes, int width, int height);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
