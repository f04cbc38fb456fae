// Results of the AMF decoders: a value, or an error text with the byte offset where decoding
// stopped. Decoders never throw; limits bound what outside bytes can make them do.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct AmfError {
    std::string message;
    std::size_t offset = 0;  // byte offset in the decoded input

    std::string describe() const { return message + " at byte " + std::to_string(offset); }
};

template <typename T>
class AmfResult {
public:
    AmfResult(T value) : data_(std::move(value)) {}
    AmfResult(AmfError error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return std::get<0>(data_); }
    T& value() & { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    // Only when !ok().
    const AmfError& error() const { return std::get<1>(data_); }

private:
    std::variant<T, AmfError> data_;
};

// What one decode may do, whatever the input claims.
struct AmfLimits {
    std::size_t maxDepth = 64;  // nested objects and arrays
    // Logical size of the decoded value (text bytes plus a fixed cost per value), counting a
    // referenced object or string every time it is referenced: references are cheap on the
    // wire but not for whoever walks or re-encodes the result.
    std::size_t maxExpandedBytes = 64u << 20;
};

}  // namespace platform
