// Base64 of RFC 4648 (standard alphabet, '=' padding, no line breaks). The decoder is strict
// (no white space, no missing padding, no stray bits) and refuses input that would decode
// to more than the caller's limit before allocating anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::size_t maxBytes = 16u << 20);

}  // namespace platform
