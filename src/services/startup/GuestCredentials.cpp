#include "services/startup/GuestCredentials.h"

#include <openssl/rand.h>

#include <cstring>

namespace services {

bool systemRandomBytes(std::uint8_t* out, std::size_t count) {
    return RAND_bytes(out, static_cast<int>(count)) == 1;
}

namespace {

// An index in [0, n) without modulo bias: bytes at or above the largest multiple of n are
// drawn again.
std::optional<unsigned> uniform(unsigned n, const RandomBytes& random) {
    const unsigned limit = 256 - 256 % n;
    for (int tries = 0; tries < 64; ++tries) {
        std::uint8_t b = 0;
        if (!random(&b, 1)) return std::nullopt;
        if (b < limit) return b % n;
    }
    return std::nullopt;  // a source that keeps giving the same rejected byte is broken
}

}  // namespace

std::optional<std::string> genereazaUname(bool password, const RandomBytes& random) {
    static const unsigned letters = static_cast<unsigned>(std::strlen(kGuestLetters));
    std::string text = password ? "" : "play";
    for (int pair = 0; pair < 4; ++pair) {
        auto digit = uniform(10, random);
        auto letter = uniform(letters, random);
        if (!digit || !letter) return std::nullopt;
        text += static_cast<char>('0' + *digit);
        text += kGuestLetters[*letter];
    }
    return text;
}

}  // namespace services
