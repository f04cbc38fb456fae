/*
 * Builds JSON by appending to one string; object passes keys and values through quote, so a value
 * comes out as a JSON string, never as a number or a nested object.
 */
#include "services/JsonText.h"

#include <cstdio>

namespace services::json {

std::string quote(std::string_view text) {
    std::string out;
    // Room for the two quotes; escapes grow it further.
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // Plain char may be signed, so without the cast a UTF-8 byte such as 0xC3 would be
                // negative and get escaped as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string object(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        out += quote(members[i].first);
        out += ':';
        out += quote(members[i].second);
    }
    out += '}';
    return out;
}

}  // namespace services::json
