// The house style every window shares: colours, corner radii, sizes and font of panels,
// buttons, close buttons, text fields and the dimmed blocker.
#pragma once

#include <cstdint>

namespace app::ui::theme {

// Panels: a dark green felt with a lighter rim.
inline constexpr std::uint32_t kPanelTop = 0x1E5A3C;
inline constexpr std::uint32_t kPanelBottom = 0x0F3522;
inline constexpr std::uint32_t kPanelRim = 0xC9A64B;
inline constexpr double kPanelRimWidth = 2;
inline constexpr double kPanelCorner = 18;

// Screen backgrounds: the felt of the whole screen and the darker bars along its edges.
inline constexpr std::uint32_t kFelt = 0x0B2A18;
inline constexpr std::uint32_t kFeltBar = 0x06170D;
// A mark that asks for attention (unread messages).
inline constexpr std::uint32_t kAlert = 0xE02020;

// Buttons: gold, darker while pressed.
inline constexpr std::uint32_t kButtonTop = 0xF2C65A;
inline constexpr std::uint32_t kButtonBottom = 0xC08A22;
inline constexpr std::uint32_t kButtonPressedTop = 0xB58226;
inline constexpr std::uint32_t kButtonPressedBottom = 0x8E6115;
inline constexpr std::uint32_t kButtonRim = 0x5A3E0A;
inline constexpr std::uint32_t kButtonText = 0x2A1A00;
inline constexpr double kButtonCorner = 12;
inline constexpr double kButtonPressedOffset = 2;  // the face moves down while pressed

// Close button: a red disc with a white cross.
inline constexpr std::uint32_t kCloseFill = 0xB3261E;
inline constexpr std::uint32_t kCloseRim = 0xFFFFFF;
inline constexpr double kCloseSize = 40;

// Text fields.
inline constexpr std::uint32_t kText = 0xFFFFFF;
inline constexpr std::uint32_t kFieldBackground = 0xFFFFFF;
inline constexpr std::uint32_t kFieldBorder = 0x7A5A14;
inline constexpr std::uint32_t kFieldText = 0x202020;
inline constexpr const char* kFont = "DejaVu Sans";
inline constexpr double kFontSize = 18;
inline constexpr double kFieldHeight = 36;

// Full-screen blockers and the loading overlay.
inline constexpr std::uint32_t kBlocker = 0x000000;
inline constexpr double kBlockerAlpha = 0.5;
inline constexpr double kOverlayAlpha = 0.45;
inline constexpr std::uint32_t kSpinner = 0xF2C65A;

}  // namespace app::ui::theme
