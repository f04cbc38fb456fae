/*
 * Makes names fit for the log and reports each unknown class and name pair once, using the
 * escaped, shortened name both in the message and as the key.
 */
#include "platform/NamedMethods.h"

#include "platform/Log.h"

namespace platform {

std::string loggableName(std::string_view name) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (char ch : name.substr(0, kLoggedNameBytes)) {
        // Unsigned, so bytes from 0x80 up compare as large values and index the hex digits
        // correctly; a line feed becomes \x0a.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0f]);
        } else {
            out.push_back(ch);
        }
    }
    if (name.size() > kLoggedNameBytes) out += "... (" + std::to_string(name.size()) + " bytes)";
    return out;
}

void UnknownNames::report(std::string_view className, std::string_view name) {
    std::string shown = loggableName(name);
    // Long names that share their first 64 bytes and their length count as one.
    std::string key = std::string(className) + "." + shown;
    if (reported_.count(key) != 0 || full_) return;
    // With a cap of 2, the third new pair logs the closing line and is not stored.
    if (reported_.size() == cap_) {
        // A peer that keeps sending new names must not grow the set (nor the log) without end.
        full_ = true;
        log::warning("methods", "more unknown method names than " + std::to_string(cap_) + "; further ones are not listed");
        return;
    }
    reported_.insert(std::move(key));
    log::warning("methods", "no method " + shown + " on " + std::string(className));
}

void reportUnknownMethod(std::string_view className, std::string_view name) {
    static UnknownNames reported;
    reported.report(className, name);
}

}  // namespace platform
