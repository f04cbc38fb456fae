// Guest credentials for a first start: a user name "play" + four pairs and a password of four
// pairs, each pair a decimal digit and a lower-case letter from the 23 letters a-t, x, y, z.
// Every draw comes from the system's cryptographic random source.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services {

// Fills `out` with random bytes; false when the source failed.
using RandomBytes = std::function<bool(std::uint8_t* out, std::size_t count)>;

// The system source (OpenSSL RAND_bytes).
bool systemRandomBytes(std::uint8_t* out, std::size_t count);

// `genereazaUname`: a user name, or with `password` a password. Nothing when the random
// source fails (a weak fallback would hand out guessable passwords).
std::optional<std::string> genereazaUname(bool password = false, const RandomBytes& random = systemRandomBytes);

// The 23 letters of a pair.
inline constexpr const char* kGuestLetters = "abcdefghijklmnopqrstxyz";

}  // namespace services
