// The main menu's logo `logo`: a picture with two faces, the Romanian title art (face 1) and
// the English one (face 2), drawn as the client's own art: two fanned cards and a chip beside
// the game's name and a line in the face's language.
#pragma once

#include "platform/display/MovieClip.h"

namespace lobby {

inline constexpr double kLogoWidth = 300, kLogoHeight = 130;
inline constexpr int kLogoFaceRomanian = 1, kLogoFaceEnglish = 2;

// The logo, English face shown.
platform::MovieClipPtr makeMenuLogo();

}  // namespace lobby
