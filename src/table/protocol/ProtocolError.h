// What the table protocol's door says when it refuses a message: the kind of fault, where in
// the message it sits and why, in the client's own words (never the server's text, so an
// error can go to the log as it is). Also the once-only note of a callback nobody defines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace table::protocol {

enum class ProtocolErrorKind {
    UnknownCallback,  // the client object defines no callback of that name
    MissingField,     // a required key or argument is absent or null
    WrongType,        // a value of another type than the record allows
    OutOfRange,       // a number outside its range, or a list with too few items
    TooLong,          // a text, list or record above its hard cap
    BadCard,          // a card whose rank or suit cannot be
};

std::string_view kindName(ProtocolErrorKind kind);

struct ProtocolError {
    ProtocolErrorKind kind = ProtocolErrorKind::WrongType;
    std::string path;    // e.g. "changeEtapa.flop[3].nr" or "discon.args[0]"
    std::string detail;  // e.g. "15 is not within 2 to 14"

    // "changeEtapa.flop[3].nr: bad card: 15 is not within 2 to 14"
    std::string describe() const;
};

// A decoded record, or the reason it was refused.
template <typename T>
class Checked {
public:
    Checked(T value) : data_(std::move(value)) {}
    Checked(ProtocolError error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return std::get<0>(data_); }
    T& value() & { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    // Only when !ok().
    const ProtocolError& error() const { return std::get<1>(data_); }

private:
    std::variant<T, ProtocolError> data_;
};

// Logs a callback that `clientObject` does not define, the first time the name is seen. The
// remembered names are capped, so a server that sends ever new names cannot grow the set, and
// the logged name is cut short and stripped of control characters.
void reportUnknownCallback(std::string_view clientObject, std::string_view name);

}  // namespace table::protocol
