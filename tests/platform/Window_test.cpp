/*
 * Pushes hand-made SDL events into the queue, lets Window::pollEvents drain them, and checks what
 * reaches the Stage. Listeners turn each stage event into a line of text, so one vector comparison
 * covers content and order. Quit and focus loss are checked through quitRequested and
 * stage->active() instead.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/render/Window.h"

using namespace platform;

// SDL events become stage events: the back key, typed text, pointer, focus loss.
TEST(Window, SdlEventsBecomeStageEvents) {
    // SDL reads this when video starts, so it has to be set before Window::open. The dummy driver
    // needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = Window::open("test", 64, 48, &error);
    ASSERT_TRUE(window) << error;
    auto stage = std::make_shared<Stage>(64, 48);
    std::vector<std::string> heard;
    stage->addEventListener(events::kKeyDown, [&](Event& e) {
        heard.push_back("key " + std::to_string(e.keyCode) + (e.back ? " back" : ""));
    });
    stage->addEventListener(events::kTextInput, [&](Event& e) { heard.push_back("text " + e.text); });
    stage->addEventListener(events::kMouseUp, [&](Event& e) { heard.push_back("up " + std::to_string(static_cast<int>(e.stageX))); });
    stage->addEventListener(events::kResize, [&](Event& e) { heard.push_back("resize " + std::to_string(e.width)); });

    // SDL_PushEvent copies the event into its queue, so the parameter may die on return and the
    // caller may change and reuse its struct.
    auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    key.key.keysym.sym = SDLK_AC_BACK;
    push(key);
    // SDLK_a is 97, the lower-case letter, but the stage reports 65, the code of the upper-case
    // one.
    key.key.keysym.sym = SDLK_a;
    push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ș");
    push(text);
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = 12;
    up.button.y = 5;
    push(up);
    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(win);
    win.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    win.window.data1 = 80;
    win.window.data2 = 48;
    push(win);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    bool quitRequested = false;
    window->pollEvents(*stage, quitRequested);
    EXPECT_TRUE(quitRequested);
    EXPECT_FALSE(stage->active());
    // The dummy driver may add window events of its own; compare what the test sent.
    std::vector<std::string> expected = {"key 16777238 back", "key 16777238 back", "key 65", "text ș", "up 12", "resize 80"};
    EXPECT_EQ(heard, expected);
    // One 32-bit word per pixel, so a row takes 64 * 4 bytes.
    std::vector<std::uint32_t> pixels(64 * 48, 0xFF00FF00u);
    window->present(pixels.data(), 64 * 4, 64, 48);
}
