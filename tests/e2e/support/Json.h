// JSON for the end-to-end tests: the test peer's control interface speaks it. Parses text into
// platform::Value (objects keep their key order) and writes a Value back as JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace e2e {

// Nothing on malformed input (with the reason in `error`); nesting deeper than 200 is malformed.
std::optional<platform::Value> parseJson(std::string_view text, std::string* error = nullptr);
// Undefined is written as null, dates as their milliseconds, bytes as an array of numbers.
std::string toJson(const platform::Value& value);

}  // namespace e2e
