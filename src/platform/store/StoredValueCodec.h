// The byte form in which the local store keeps one Value: a version byte, then a tagged
// tree (type tag, then the payload; lengths and counts as LEB128 varints; numbers and dates
// as little-endian IEEE doubles). The decoder reads bytes from disk, so it is bounded:
// nesting depth, counts and lengths are checked against the bytes that remain, and any
// malformed input gives an error instead of a Value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace platform {

struct StoredValueLimits {
    std::size_t maxDepth = 64;             // arrays and objects inside each other
    std::size_t maxBytes = 64u << 20;      // one encoded value
    std::size_t maxObjectKeys = 4096;      // keys of one object (key lookups are linear)
};

// Appends the encoded value to `out`. Fails (with a reason) for a value nested deeper than
// the limit or larger than maxBytes, so that everything written can be read back.
bool encodeStoredValue(const Value& value, std::string& out, std::string* error = nullptr,
                       const StoredValueLimits& limits = {});

// Decodes exactly one value that fills `bytes` completely; trailing bytes are an error.
std::optional<Value> decodeStoredValue(std::string_view bytes, std::string* error = nullptr,
                                       const StoredValueLimits& limits = {});

}  // namespace platform
