// The table's own drawings, over the platform's vector drawing: the table itself (floor, wooden
// rail, felt), playing cards (face, suits, back), chip stacks by chip level, the dealer button,
// the seat panel's frame, the chat emoticons and the trophy stamps. Each draws once into a
// drawing that its node keeps; the display list redraws it only when it changes. Sizes are in
// the units of the 1088 x 640 design.
#pragma once

#include <cstdint>

#include "platform/display/Graphics.h"

namespace table::view {

namespace look {
// The room around the table and the bar of controls along the bottom.
inline constexpr std::uint32_t kFloorTop = 0x0C2618;
inline constexpr std::uint32_t kFloorBottom = 0x04110A;
inline constexpr std::uint32_t kConsole = 0x000000;
inline constexpr double kConsoleAlpha = 0.45;
// The wooden rail and the felt inside it.
inline constexpr std::uint32_t kRailTop = 0x6B4423;
inline constexpr std::uint32_t kRailBottom = 0x3A220F;
inline constexpr std::uint32_t kRailEdge = 0x1E1006;
inline constexpr std::uint32_t kFeltTop = 0x23864C;
inline constexpr std::uint32_t kFeltBottom = 0x135A31;
inline constexpr std::uint32_t kFeltLine = 0xC9A64B;
// Cards.
inline constexpr std::uint32_t kCardFace = 0xFFFFFF;
inline constexpr std::uint32_t kCardEdge = 0x9A9A9A;
inline constexpr std::uint32_t kCardBack = 0x8E1B1B;
inline constexpr std::uint32_t kCardBackPattern = 0xD9A441;
// Seat panels, labels and texts on the table.
inline constexpr std::uint32_t kSeat = 0x000000;
inline constexpr double kSeatAlpha = 0.6;
inline constexpr std::uint32_t kSeatRim = 0xC9A64B;
inline constexpr std::uint32_t kPictureBox = 0x102A1C;
inline constexpr std::uint32_t kSilhouette = 0x2C5A40;
inline constexpr std::uint32_t kName = 0xFFFFFF;
inline constexpr std::uint32_t kChipsText = 0xF2C65A;
inline constexpr std::uint32_t kAmountPill = 0x000000;
inline constexpr double kAmountPillAlpha = 0.65;
inline constexpr std::uint32_t kReady = 0x3DBE5A;
inline constexpr std::uint32_t kTimeBar = 0x46D160;
inline constexpr std::uint32_t kTimeBarLow = 0xE0483A;
inline constexpr std::uint32_t kGlow = 0xFFD54A;
inline constexpr std::uint32_t kBubble = 0xFFFFFF;
inline constexpr std::uint32_t kBubbleText = 0x1A1A1A;
inline constexpr std::uint32_t kLogText = 0xE8E8E8;
}  // namespace look

// The table screen's background, `width` x `height`: the floor, the rail and the felt around
// the board, and the darker console along the bottom from `consoleTop`.
void drawTable(platform::Graphics& g, double width, double height, double consoleTop);

// A card's face (white, rounded, grey edge) and one suit symbol (1 clubs, 2 diamonds, 3 hearts,
// 4 spades) centred at cx, cy, `size` high, in the suit's colour.
void drawCardFace(platform::Graphics& g, double width, double height);
void drawSuit(platform::Graphics& g, int suit, double cx, double cy, double size);
void drawCardBack(platform::Graphics& g, double width, double height);

// A slider's groove `width` x `height` at y, and its gold knob, for the buy-in and the bet bar.
void drawSliderTrack(platform::Graphics& g, double y, double width, double height);
void drawSliderKnob(platform::Graphics& g, double width, double height);

// Chip colours by chip level (the picture state of a stack): 1 and up.
std::uint32_t chipColour(int level);
// A stack of three chips of the level, 30 wide, its bottom chip's top-left at 0, `height`-10.
void drawChipStack(platform::Graphics& g, int level);
inline constexpr double kChipStackWidth = 30;
inline constexpr double kChipStackHeight = 22;

// The dealer button: a white disc of radius r centred at r, r (its "D" is a text on it).
void drawDealerButton(platform::Graphics& g, double r);

// A seat panel's frame `width` x `height`, with the picture box at (5, 5) and a faint
// silhouette in it for a player whose picture has not come.
void drawSeatFrame(platform::Graphics& g, double width, double height, double boxWidth, double boxHeight);

// The emoticon of the chat's table (0 ":)" to 20 ":strong2") in a box `size` square.
void drawEmoticon(platform::Graphics& g, int index, double size);
inline constexpr int kEmoticonCount = 21;

// Trophy stamp n (1 to 7) in a box `size` square.
void drawTrophy(platform::Graphics& g, int n, double size);

}  // namespace table::view
