// Test helper: bytes written as hex text ("0a 00 01", spaces ignored) and back.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Digits are taken in pairs, high half first.
inline std::string hexBytes(std::string_view hex) {
    std::string out;
    int nibble = -1;
    for (char c : hex) {
        int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        // Anything that is not a hex digit is skipped, even between the two digits of a byte, so
        // "0 a" gives the single byte 0x0a.
        if (v < 0) continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<char>(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

inline std::string toHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index before the table.
    for (unsigned char c : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace testing_support
