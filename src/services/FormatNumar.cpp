/*
 * Groups the digits of a number's text by splitting off the fraction and cutting the whole part
 * after a leading group.
 */
#include "services/FormatNumar.h"

#include <cmath>

#include "platform/Value.h"

namespace services {

std::string formatNumar(std::string_view value) {
    double n = platform::textToNumber(value);
    // Written as a negation so that NaN also leaves here.
    if (!(n > 0)) return std::string(value);
    std::string text = platform::numberToText(n);
    if (text.find_first_of("eE") != std::string::npos) return text;  // beyond the groups
    std::string whole = text, fraction;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot);
    }
    std::string out;
    // Past nine digits the lead takes all but the last nine, so 13 digits lead with four;
    // otherwise it is the remainder, 1 for seven digits and 3 for six.
    std::size_t lead = whole.size() > 9 ? whole.size() - 9 : (whole.size() % 3 == 0 ? 3 : whole.size() % 3);
    if (lead > whole.size()) lead = whole.size();
    out = whole.substr(0, lead);
    for (std::size_t at = lead; at < whole.size(); at += 3) out += "." + whole.substr(at, 3);
    return out + fraction;
}

}  // namespace services
