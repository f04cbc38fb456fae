/*
 * Converts bytes to Base64 text and back through an alphabet table and the inverse built from it
 * at compile time. Both directions carry a group in one 24-bit number, seen as three bytes or as
 * four 6-bit digits. The decoder derives the exact output size from length and padding before it
 * reserves memory, and one bad character discards the whole result.
 */
#include "platform/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet, '=' included, map to -1, which the signed element type keeps apart
// from the digits 0 to 63.
constexpr std::array<std::int8_t, 256> makeReverse() {
    std::array<std::int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return r;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte gives two digits and "==", two give three digits and "=". The byte 0x4D
    // becomes 0x4D0000, whose top digits 19 and 16 are written "TQ==".
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2) n |= bytes[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::size_t maxBytes) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // "TQ==" gives 4 / 4 * 3 - 2 = 1 byte. Empty text gives 0 and decodes to an empty vector, not
    // to nullopt.
    const std::size_t decoded = text.size() / 4 * 3 - padding;
    if (decoded > maxBytes) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(decoded);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t pads = last ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // A padding place still shifts in six zero bits, so the first byte stays at bits 16 to
            // 23 whatever the padding.
            if (j >= 4 - pads) {
                n <<= 6;
                continue;
            }
            std::int8_t v = kReverse[static_cast<unsigned char>(text[i + j])];
            if (v < 0) return std::nullopt;  // includes '=' anywhere but the end
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // Bits under the padding must be zero, so each text has one decoding.
        if ((pads == 1 && (n & 0xff)) || (pads == 2 && (n & 0xffff))) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pads < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pads < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace platform
