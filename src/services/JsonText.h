// JSON text for the few records the client writes as JSON (the purchase receipt): strings
// quoted with quotes, backslashes and control characters escaped, every other byte (UTF-8
// included) kept as it is, so the reader gets back exactly the text that was written.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services::json {

std::string quote(std::string_view text);
// An object of text members, in the order given.
std::string object(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace services::json
