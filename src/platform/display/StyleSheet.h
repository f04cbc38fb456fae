// Style sheets of HTML text fields: class name -> format (colour, size, bold, italic,
// underline, font, alignment, margins, background), applied by <span class='...'> and
// <p class='...'>.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/display/TextFormat.h"

namespace platform {

class StyleSheet {
public:
    // The name may be written with or without the leading ".".
    void setStyle(std::string_view className, TextFormat format);
    const TextFormat* style(std::string_view className) const;
    bool empty() const { return styles_.empty(); }

    // Reads the usual declaration text: `.eu { color: #ffffff; textAlign: right; marginLeft: 115; }`
    // (also font-family, fontSize / font-size, fontWeight: bold, fontStyle: italic,
    // textDecoration: underline, text-align, margin-left, margin-right, leading,
    // letterSpacing, backgroundColor). Unknown properties and broken rules are skipped.
    static StyleSheet parse(std::string_view css);

private:
    std::map<std::string, TextFormat, std::less<>> styles_;
};

}  // namespace platform
