// The name table of a client object of the table protocol (`ncObj`, `tourobj`): each
// callback name, taken from its record, with the decoder of its argument list; finding a
// callback by name and listing the names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/Value.h"
#include "table/protocol/ProtocolError.h"

namespace table::protocol {

template <typename Result>
struct CallbackEntry {
    std::string_view name;
    Checked<Result> (*decode)(const platform::ValueArray& args);
};

namespace detail {

template <typename Result, typename Record, Checked<Record> (*decode)(const platform::ValueArray&)>
Checked<Result> lift(const platform::ValueArray& args) {
    Checked<Record> record = decode(args);
    if (!record) return record.error();
    return Result(std::move(record).value());
}

template <typename Result, typename Record>
Checked<Result> empty(const platform::ValueArray&) {
    return Result(Record{});
}

}  // namespace detail

// The callback of `Record`, whose arguments `decode` reads.
template <typename Result, typename Record, Checked<Record> (*decode)(const platform::ValueArray&)>
constexpr CallbackEntry<Result> decodedBy() {
    return {Record::kCallback, &detail::lift<Result, Record, decode>};
}

// The callback of `Record`, which takes no arguments (any that come are not read).
template <typename Result, typename Record>
constexpr CallbackEntry<Result> withoutArguments() {
    return {Record::kCallback, &detail::empty<Result, Record>};
}

template <typename Result, std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const std::array<CallbackEntry<Result>, N>& entries) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = entries[i].name;
    return names;
}

// The entry of that exact name, or nullptr.
template <typename Result, std::size_t N>
const CallbackEntry<Result>* findCallback(const std::array<CallbackEntry<Result>, N>& entries, std::string_view name) {
    for (const CallbackEntry<Result>& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace table::protocol
