#include "app/ShortAmount.h"

#include <cmath>

#include "platform/Value.h"

namespace app {

std::string shortAmount(double amount) {
    if (amount < 1000) return "$" + platform::Value(amount).toText();
    // Tenths of a thousand, cut: floor(amount / 100) / 10.
    return "$" + platform::Value(std::floor(amount / 100) / 10).toText() + "k";
}

}  // namespace app
