// The built-in texts of the how-to-play tutorial, in Romanian and English: the title, the
// heading and the ten poker hands of the list, the button's two labels, the two texts of each
// of the seven steps and the few words its pictures carry. "ro" selects Romanian, any other
// language English.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lobby {

inline constexpr int kTutorialSteps = 7;

struct TutorialLabels {
    std::string_view titlu;
    std::string_view tt;
    std::array<std::string_view, 10> hands;  // t1 to t10, strongest first
    std::string_view next;                   // the button on steps 1 to 6
    std::string_view play;                   // the button on the last step
};

// What one step says: txt1 explains, txt2 gives the example (rich text, may be empty).
struct StepTexts {
    std::string_view txt1;
    std::string_view txt2;
};

// The words drawn inside the pictures.
struct PictureWords {
    std::string_view you;     // the player's own seat
    std::string_view winner;  // the badge of the winning seat
    std::string_view stronger;
    std::string_view weaker;
};

const TutorialLabels& tutorialLabels(std::string_view limba);
// Steps 1 to kTutorialSteps; any other step has no texts.
StepTexts stepTexts(std::string_view limba, int step);
// The button's label on a step: "next" up to the step before the last, "play" on the last.
std::string_view nextLabel(std::string_view limba, int step);
const PictureWords& pictureWords(std::string_view limba);

}  // namespace lobby
