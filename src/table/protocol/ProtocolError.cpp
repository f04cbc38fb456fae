/*
 * Puts a refusal into words for the log and notes callbacks that a client object does not define.
 * The note keeps a set of names for the whole run, so that a repeated callback gives one warning
 * and not one per message.
 */
#include "table/protocol/ProtocolError.h"

#include <set>

#include "platform/Log.h"

namespace table::protocol {

std::string_view kindName(ProtocolErrorKind kind) {
    switch (kind) {
        case ProtocolErrorKind::UnknownCallback: return "unknown callback";
        case ProtocolErrorKind::MissingField: return "missing";
        case ProtocolErrorKind::WrongType: return "wrong type";
        case ProtocolErrorKind::OutOfRange: return "out of range";
        case ProtocolErrorKind::TooLong: return "too long";
        case ProtocolErrorKind::BadCard: return "bad card";
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new kind lacks its name.
    return "error";
}

std::string ProtocolError::describe() const {
    std::string text = path + ": " + std::string(kindName(kind));
    if (!detail.empty()) text += ": " + detail;
    return text;
}

namespace {

constexpr std::size_t kRememberedNames = 64;
constexpr std::size_t kLoggedNameBytes = 48;

std::string printable(std::string_view name) {
    std::string out;
    for (char c : name.substr(0, kLoggedNameBytes)) {
        // Where char is signed, the bytes of UTF-8 text above 0x7f are negative and would count as
        // control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (name.size() > kLoggedNameBytes) out += "...";
    return out;
}

}  // namespace

void reportUnknownCallback(std::string_view clientObject, std::string_view name) {
    static std::set<std::string, std::less<>> reported;
    // The key is built from the shortened name, so two names longer than 48 bytes that differ only
    // after the 48th are reported once. The object's name is part of it, so the same callback on
    // two objects is reported for each.
    std::string key = std::string(clientObject) + "." + printable(name);
    // Once 64 names are remembered, a new one is neither logged nor stored.
    if (reported.count(key) != 0 || reported.size() >= kRememberedNames) return;
    reported.insert(key);
    platform::log::warning("table", "ignored callback " + printable(name) + " on " + std::string(clientObject));
}

}  // namespace table::protocol
