// The game host of the start-up reply: `ndd` in the letter form of the setting
// `hostLetterTable` (ten letters standing for "1".."9" and "."), turned back into a host and
// accepted only when it is a host name or address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// Every occurrence of each of the table's ten letters replaced by its character, every
// other character copied. A table shorter than ten characters leaves the text unchanged.
std::string decodeHostLetters(std::string_view ndd, std::string_view table);

// Letters, digits, dots and hyphens only, 1 to 253 characters, no empty label, no label
// longer than 63 or starting or ending with a hyphen.
bool isValidGameHost(std::string_view host);

// The host from `ndd` when `ndd2` asked for it and it is valid; nothing otherwise.
std::optional<std::string> gameHostFromReply(std::string_view ndd, std::string_view table);

}  // namespace services
