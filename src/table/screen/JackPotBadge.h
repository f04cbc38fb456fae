// `jackPotClass`: the table's jackpot badge, its amount written by the jackpot sync as a short
// amount ("$999", "$1.5k"); a tap on it opens the jackpot information popup.
#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace table {

class JackPotBadge : public platform::Sprite {
public:
    static constexpr double kWidth = 150, kHeight = 46;
    static std::shared_ptr<JackPotBadge> create(std::function<void()> onClick);
    void showAmount(double puncte);

    platform::TextFieldPtr txt;
};

}  // namespace table
