// The one form in which the client shows a password: one mask character per character of it,
// as password inputs show theirs. The server's placeholders "* ascunsa *" and "* hidden *",
// which stand for an account without a password on the device, show as they are.
#pragma once

#include <string>
#include <string_view>

namespace services {

bool isPasswordPlaceholder(std::string_view password);
std::string maskPassword(std::string_view password);

}  // namespace services
