// Character and paragraph formats of text fields. Every field is optional: an unset field
// takes its value from the format underneath (the field's default format, then the
// built-in defaults), as style layers do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;  // pixels
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    std::optional<double> leading;        // extra pixels between lines
    std::optional<double> letterSpacing;  // extra pixels between characters
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<std::uint32_t> background;  // 0xRRGGBB behind the characters

    // The fields set in `over` replace these.
    void merge(const TextFormat& over);
    // Every field set: these values where set, the built-in defaults elsewhere
    // ("Arial" 12 px black, left, no decoration).
    TextFormat resolved() const;

    bool operator==(const TextFormat&) const = default;
};

// A face name as the client names it ("Arial", "Verdana", "Tahoma", ...) turned into the
// family that draws it on this system (the DejaVu families).
std::string systemFontFamily(const std::string& face);

}  // namespace platform
