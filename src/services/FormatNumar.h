// `formatNumar`: a number written with "." between groups of three digits (1234567 gives
// "1.234.567", 1234.5 gives "1.234.5"). Text in, text out: a value that is not above 0 comes
// back unchanged, the billions group is never split further, a fraction stays on the last group.
#pragma once

#include <string>
#include <string_view>

namespace services {

std::string formatNumar(std::string_view value);

}  // namespace services
