// Reads the records of the table protocol by the rules of FieldRules.h: one reader walks one
// record, field by field, turns each value into its typed form and keeps the first fault it
// finds, so a decoder is a list of fields and its result is either the whole record or that
// one fault. Only the keys a decoder asks for are read; other keys are left alone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"
#include "table/protocol/CardRecord.h"
#include "table/protocol/FieldRules.h"
#include "table/protocol/ProtocolError.h"
#include "table/protocol/RecordTypes.h"

namespace table::protocol {

// Checks of one value, for list items and positional arguments.
Checked<double> checkNumber(const platform::Value& value, const NumberRule& rule, NumberForm form,
                            const std::string& path);
Checked<std::string> checkText(const platform::Value& value, std::size_t maxBytes, const std::string& path);
// A text, or a number written as its text ("as received").
Checked<std::string> checkShownText(const platform::Value& value, std::size_t maxBytes, const std::string& path);
// A card: nr a rank 2 to 14 (as a number or a face text), cl a suit 1 to 4.
Checked<CardRecord> checkCard(const platform::Value& value, const std::string& path);
// A record within kMaxRecordKeys keys.
Checked<const platform::ValueObject*> checkRecord(const platform::Value& value, const std::string& path);

// The argument list of a call as the RTMP client delivers it: the array itself; undefined is
// no arguments; any other value is put into `single` as a list of one.
const platform::ValueArray& argumentList(const platform::Value& args, platform::ValueArray& single);
// The argument at `index`, undefined past the end.
const platform::Value& argumentAt(const platform::ValueArray& args, std::size_t index);

class RecordReader {
public:
    // The reader fails at once when `record` is no record. It reads `record` in place, so the
    // record must outlive the reader (a temporary is refused at compile time).
    RecordReader(const platform::Value& record, std::string path);
    RecordReader(platform::Value&& record, std::string path) = delete;

    double number(const NumberField& field);
    std::optional<double> maybeNumber(const NumberField& field);
    std::string text(const TextField& field);
    std::optional<std::string> maybeText(const TextField& field);
    // A text, or a number that is shown as its text.
    std::string shownText(const TextField& field);
    // A number kept as a number, or a text kept as the text; nothing when absent.
    std::optional<NumberOrText> maybeNumberOrText(const TextField& field);
    bool flag(const FlagField& field);
    std::vector<CardRecord> cards(const CardsField& field);

    // A list whose items are read by `check(value, path)`, which returns a Checked<T>.
    template <typename T, typename Check>
    std::vector<T> list(const ListField& field, Check check);
    // A map from table ids (the keys' decimal text) to items read by `check`.
    template <typename T, typename Check>
    ById<T> byId(const ListField& field, Check check);

    bool ok() const { return !error_.has_value(); }
    const ProtocolError& error() const { return *error_; }
    // The first fault wins; later ones are dropped.
    void fail(ProtocolErrorKind kind, std::string path, std::string detail);
    void take(const ProtocolError& error);
    std::string pathOf(std::string_view key) const { return path_ + "." + std::string(key); }

    template <typename T>
    Checked<T> finish(T value) const {
        if (error_) return *error_;
        return value;
    }

private:
    // The value under the key; nullptr when absent or null (the fault is noted when required).
    const platform::Value* lookup(std::string_view key, Presence presence);
    const platform::Value* items(const ListField& field);

    const platform::ValueObject* record_ = nullptr;
    std::string path_;
    std::optional<ProtocolError> error_;
};

template <typename T, typename Check>
std::vector<T> RecordReader::list(const ListField& field, Check check) {
    std::vector<T> out;
    const platform::Value* value = items(field);
    if (value == nullptr) return out;
    const platform::ValueArray& array = value->arrayRef();
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size() && ok(); ++i) {
        Checked<T> item = check(array[i], pathOf(field.key) + "[" + std::to_string(i) + "]");
        if (!item) take(item.error());
        else out.push_back(std::move(item).value());
    }
    return out;
}

// Defined in the .cpp: the id of one map key, or the fault.
Checked<double> checkIdKey(const std::string& key, const std::string& path);

template <typename T, typename Check>
ById<T> RecordReader::byId(const ListField& field, Check check) {
    ById<T> out;
    const platform::Value* value = lookup(field.key, field.presence);
    if (value == nullptr || !ok()) return out;
    std::string path = pathOf(field.key);
    if (!value->isObject()) {
        fail(ProtocolErrorKind::WrongType, path, "not a map");
        return out;
    }
    const platform::ValueObject& map = value->objectRef();
    if (map.size() > field.maxCount) {
        fail(ProtocolErrorKind::TooLong, path, std::to_string(map.size()) + " entries, at most " + std::to_string(field.maxCount));
        return out;
    }
    std::size_t index = 0;
    for (const auto& [key, item] : map) {
        std::string itemPath = path + "{" + std::to_string(index++) + "}";
        Checked<double> id = checkIdKey(key, itemPath);
        if (!id) {
            take(id.error());
            break;
        }
        Checked<T> decoded = check(item, itemPath);
        if (!decoded) {
            take(decoded.error());
            break;
        }
        out.entries.emplace_back(id.value(), std::move(decoded).value());
    }
    return out;
}

}  // namespace table::protocol
