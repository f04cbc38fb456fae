/*
 * Builds each log line from level, component and scrubbed message, then hands it to the sink if
 * one is set, else to standard error. The level, the sink and the list of secrets are shared by
 * the whole process, so a secret is masked only in messages written after its registration.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::log {
namespace {

Level currentLevel = Level::Info;
Sink currentSink;
// A function-local static is built on first use, so registering works even during another file's
// static initialisation.
std::vector<std::string>& secrets() {
    static std::vector<std::string> list;
    return list;
}

const char* levelName(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

void setLevel(Level l) { currentLevel = l; }
Level level() { return currentLevel; }
void setSink(Sink sink) { currentSink = std::move(sink); }
void resetSink() { currentSink = nullptr; }

void registerSecret(std::string_view secret) {
    if (secret.size() < 3) return;
    auto& list = secrets();
    if (std::find(list.begin(), list.end(), secret) != list.end()) return;
    list.emplace_back(secret);
    // Longest first, so a secret that contains another is replaced whole.
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void forgetSecrets() { secrets().clear(); }

std::string scrub(std::string_view text) {
    std::string out(text);
    for (const auto& s : secrets()) {
        std::size_t pos = 0;
        while ((pos = out.find(s, pos)) != std::string::npos) {
            out.replace(pos, s.size(), "***");
            // Steps over the three characters just written, so the search never matches inside its
            // own mask; a secret "***" would otherwise loop forever.
            pos += 3;
        }
    }
    return out;
}

void write(Level l, std::string_view component, std::string_view message) {
    // Filtered messages return before any scrubbing or allocation.
    if (l < currentLevel) return;
    std::string line;
    line.reserve(message.size() + component.size() + 16);
    line.append("[").append(levelName(l)).append("] ").append(component).append(": ").append(scrub(message));
    if (currentSink) {
        currentSink(l, line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace platform::log
