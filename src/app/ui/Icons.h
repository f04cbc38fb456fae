// Vector icons for buttons that carry no caption: each is drawn in a square box of a given
// size, in one colour, with the drawing commands the renderer replays (no picture files).
#pragma once

#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace app::ui {

enum class Icon {
    Person,    // the player's profile
    Globe,     // the language choice
    Question,  // how to play
    Social,    // the social network page: three linked nodes, no network's own mark
    Back,      // the back button: an arrow to the left
    SoundOn,   // a speaker with its sound waves
    SoundOff,  // a speaker struck through: sound is off
};

// Draws the icon into the box (0, 0, size, size), clearing the drawing first.
void drawIcon(platform::Graphics& g, Icon icon, double size, std::uint32_t rgb);
// A shape with the icon drawn, named "icon"; the pointer passes through it.
platform::ShapePtr makeIcon(Icon icon, double size, std::uint32_t rgb);

}  // namespace app::ui
