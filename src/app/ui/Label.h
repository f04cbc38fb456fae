// Text fields in the house style: labels (not selectable, pointer passes through to what
// holds them) and their format.
#pragma once

#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace app::ui {

struct LabelStyle {
    double size = 0;       // 0: the house size
    std::uint32_t color = 0xFFFFFF;
    bool bold = false;
    platform::TextAlign align = platform::TextAlign::Left;
};

platform::TextFormat labelFormat(const LabelStyle& style);
// A one-line label `width` wide, its height fitted to the text.
platform::TextFieldPtr makeLabel(std::string_view text, double width, const LabelStyle& style = {});
// The same with HTML text (the texts of the server carry simple markup).
platform::TextFieldPtr makeHtmlLabel(std::string_view html, double width, double height, const LabelStyle& style = {});
// An empty one-line label named `name`, placed at x, y inside `to`.
platform::TextFieldPtr addLabel(platform::DisplayObjectContainer& to, const char* name, double x, double y, double width,
                                const LabelStyle& style = {});

}  // namespace app::ui
