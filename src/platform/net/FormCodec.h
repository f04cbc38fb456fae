// FormCodec: the form encoding of gateway requests and replies (name=value pairs joined by
// "&", percent-encoded UTF-8).
//
// Encoding keeps only the unreserved characters A-Z a-z 0-9 - . _ ~ as they are and writes
// every other byte as %XX (upper-case hex), a space included (%20, never "+"), so that "&",
// "=", "+", "%", spaces and non-ASCII text arrive intact at any decoder.
//
// Decoding accepts what form encoders write: "+" as a space, %XX escapes, repeated names
// (all kept in the list, the last one wins in the map), empty values and names without "=".
// As in the usual form parsers of browsers, a "%" not followed by two hexadecimal digits
// stays a literal "%" (a server text such as "50% more" must not void the whole reply).
// Surrounding white space of the whole reply is ignored and empty segments ("a=1&&b=2", a
// trailing "&") are skipped. Anything else that cannot be a form-encoded reply is an error
// value: raw control characters or NUL bytes (escaped line breaks are fine, an escaped NUL is
// not), an HTML page, an empty name, text that is not UTF-8 once decoded, or
// a name with raw spaces (a plain-text error page), and a reply of more fields than the
// caller's cap (decoding stops there, so the cost of a hostile reply is that of the cap).
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace platform {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// A decoded form: every pair in order, and the map of names to their last value.
struct FormData {
    FormPairs pairs;
    std::map<std::string, std::string> values;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name, const std::string& fallback = "") const {
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    // An ordered object of text values (first appearance decides the order, last value wins).
    Value toValue() const;
};

// Either the decoded form or why the text is not one.
struct FormDecodeResult {
    std::optional<FormData> data;
    std::string error;

    bool ok() const { return data.has_value(); }
};

namespace form {

// Percent-encodes one name or value (see the header comment).
std::string encodeComponent(std::string_view text);
// name=value pairs in order, joined by "&".
std::string encode(const FormPairs& pairs);
// Decodes one component: "+" is a space, %XX a byte, any other "%" itself.
std::string decodeComponent(std::string_view text);
// Decodes a whole reply of at most `maxFields` name=value pairs; never throws.
FormDecodeResult decode(std::string_view text, std::size_t maxFields = std::numeric_limits<std::size_t>::max());

}  // namespace form
}  // namespace platform
