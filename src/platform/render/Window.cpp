/*
 * Joins SDL to the stage in both directions. pollEvents() translates queued SDL events into stage
 * calls and notes when the picture must be shown again; present() uploads pixels into one
 * streaming texture, draws it and clears those notes. The two sides meet in the exposed and
 * textureLost flags, which needsPresent() reports to the caller. open() must succeed first, since
 * it creates the window and renderer that the other instance methods use.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace platform {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Size the texture was created with, which means something only while texture is set;
    // present() compares it with each frame to decide on a rebuild.
    int texWidth = 0;
    int texHeight = 0;
    bool minimised = false;
    bool exposed = false;      // shown again without a new frame
    bool textureLost = false;  // the texture no longer holds the last frame
};

namespace {

// SDL key codes to the usual desktop key codes the client's handlers compare against.
int keyCodeOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_TAB: return keys::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return keys::kBack;
    case SDLK_END: return keys::kEnd;
    case SDLK_HOME: return keys::kHome;
    case SDLK_LEFT: return keys::kLeft;
    case SDLK_UP: return keys::kUp;
    case SDLK_RIGHT: return keys::kRight;
    case SDLK_DOWN: return keys::kDown;
    case SDLK_DELETE: return keys::kDelete;
    default: break;
    }
    // SDL names letter keys by their lower-case character, while the handlers compare upper-case
    // codes: 'a' (97) becomes 65.
    if (k >= 'a' && k <= 'z') return static_cast<int>(k - 'a' + 'A');
    if (k >= 0 && k < 128) return static_cast<int>(k);
    // Zero means the key has no code here; pollEvents() drops such presses and releases.
    return 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string* error) {
    // Video may already be running, for example because displaySize() started it; it is then not
    // started again, so the single quit in the destructor balances it.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w->impl_->window) {
        // The message is copied before the return destroys w, whose destructor makes further SDL
        // calls. That destructor also copes with the members that are still null.
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without a renderer that can sync to the display, drawing falls back to SDL's software
    // renderer.
    if (!w->impl_->renderer) w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->impl_->renderer) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return w;
}

// Starts video if needed and leaves it running for open(). The two outputs are written only on
// success, so a caller's defaults survive a false return.
bool Window::displaySize(int& width, int& height) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

Window::~Window() {
    if (!impl_) return;
    // Reverse order of creation: the texture belongs to the renderer and the renderer to the
    // window.
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents(Stage& stage, bool& quit) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) stage.pointerDown(ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) stage.pointerUp(ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEMOTION: stage.pointerMove(ev.motion.x, ev.motion.y); break;
        case SDL_KEYDOWN: {
            int code = keyCodeOf(ev.key.keysym.sym);
            if (code != 0) stage.keyDown(code, code < 128 ? static_cast<std::uint32_t>(ev.key.keysym.sym & 0x7F) : 0);
            break;
        }
        case SDL_KEYUP: {
            int code = keyCodeOf(ev.key.keysym.sym);
            if (code != 0) stage.keyUp(code, code < 128 ? static_cast<std::uint32_t>(ev.key.keysym.sym & 0x7F) : 0);
            break;
        }
        case SDL_TEXTINPUT: stage.textInput(ev.text.text); break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                // Restoring a window can bring both a restore and a focus event; the check makes
                // the stage activate once. The opposite pair below is guarded the same way.
                if (!stage.active()) stage.activate();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                if (stage.active()) stage.deactivate();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: stage.resize(ev.window.data1, ev.window.data2); break;
            case SDL_WINDOWEVENT_EXPOSED: impl_->exposed = true; break;
            default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        // Only a note is made here; present() replaces the texture, because that is where the
        // pixels to refill it are at hand.
        case SDL_RENDER_DEVICE_RESET: impl_->textureLost = true; break;
        default: break;
        }
    }
}

bool Window::needsPresent() const { return impl_->exposed || impl_->textureLost; }

void Window::present(const std::uint32_t* pixels, int strideBytes, int width, int height, const std::vector<PixelRect>& changed) {
    bool whole = changed.empty() || impl_->textureLost;
    if (impl_->textureLost && impl_->texture) {
        SDL_DestroyTexture(impl_->texture);
        // A null texture sends the code below into the creation branch even when the frame size is
        // unchanged.
        impl_->texture = nullptr;
    }
    impl_->textureLost = false;
    impl_->exposed = false;
    if (!impl_->texture || impl_->texWidth != width || impl_->texHeight != height) {
        whole = true;
        if (impl_->texture) SDL_DestroyTexture(impl_->texture);
        impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!impl_->texture) {
            log::warning("window", std::string("texture: ") + SDL_GetError());
            // The texture stays null after a failure, so the next call tries again and then
            // uploads the whole frame.
            return;
        }
        impl_->texWidth = width;
        impl_->texHeight = height;
    }
    if (whole) {
        SDL_UpdateTexture(impl_->texture, nullptr, pixels, strideBytes);
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
        for (const PixelRect& r : changed) {
            // SDL needs an area inside the texture, and the source pointer must stay inside the
            // frame. An area at x -5 with width 10 becomes x 0 with width 5.
            PixelRect c = r.intersected(PixelRect{0, 0, width, height});
            if (c.isEmpty()) continue;
            SDL_Rect area{c.x, c.y, c.width, c.height};
            // The source starts at the area's first pixel but keeps the full frame's stride. With
            // a stride of 400 bytes, an area at (2, 3) starts at 3 * 400 + 2 * 4 = 1208.
            SDL_UpdateTexture(impl_->texture, &area, bytes + static_cast<std::ptrdiff_t>(c.y) * strideBytes + c.x * 4, strideBytes);
        }
    }
    // The whole texture is drawn even after a small upload, since SDL does not promise that the
    // back buffer survives a present.
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

}  // namespace platform
