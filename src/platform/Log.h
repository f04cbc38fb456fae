// Logger with levels. Secrets (passwords, access codes, keys, receipts) are registered once
// and every line is scrubbed of them before it is written, so a secret that slips into a
// message still never reaches the log in the clear.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void setLevel(Level level);
Level level();

// Replaces the output (standard error by default); tests capture lines with it.
using Sink = std::function<void(Level, std::string_view line)>;
void setSink(Sink sink);
void resetSink();

// From now on every occurrence of the text is written as "***". Texts shorter than
// 3 characters are ignored (they would blank out ordinary words).
void registerSecret(std::string_view secret);
void forgetSecrets();
// The text with every registered secret replaced.
std::string scrub(std::string_view text);

void write(Level level, std::string_view component, std::string_view message);
inline void debug(std::string_view component, std::string_view message) { write(Level::Debug, component, message); }
inline void info(std::string_view component, std::string_view message) { write(Level::Info, component, message); }
inline void warning(std::string_view component, std::string_view message) { write(Level::Warning, component, message); }
inline void error(std::string_view component, std::string_view message) { write(Level::Error, component, message); }

// A value that must never be shown: formats as "***" wherever it is turned into text.
struct Secret {
    std::string value;
};
inline std::string masked(const Secret&) { return "***"; }

}  // namespace platform::log
