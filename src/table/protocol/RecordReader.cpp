/*
 * Checks values from the server against the field rules and turns them into plain C++ values, or
 * into an error that names the path. The free check functions judge one value each and return the
 * result or the fault. RecordReader applies them to the keys of one record and keeps the first
 * fault; after that its lookups find nothing and its readers return fallbacks or empty results. A
 * decoder can therefore read its fields in a row and ask once at the end whether the record was
 * good, and must not use the values before that.
 */
#include "table/protocol/RecordReader.h"

#include <cmath>

namespace table::protocol {

using platform::Value;

namespace {

std::string numberText(double x) { return platform::numberToText(x); }

std::string rangeText(const NumberRule& rule) {
    return (rule.whole ? "a whole number within " : "within ") + numberText(rule.min) + " to " + numberText(rule.max);
}

// Names the type only and leaves out the content, so the server's text does not get into an error.
std::string typeName(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined: return "undefined";
        case Value::Type::Null: return "null";
        case Value::Type::Boolean: return "a Boolean";
        case Value::Type::Number: return "a number";
        case Value::Type::String: return "a text";
        case Value::Type::Array: return "a list";
        case Value::Type::Object: return "a record";
        case Value::Type::Date: return "a date";
        case Value::Type::Bytes: return "bytes";
    }
    return "a value";
}

ProtocolError fault(ProtocolErrorKind kind, const std::string& path, std::string detail) {
    return ProtocolError{kind, path, std::move(detail)};
}

ProtocolError wrongType(const Value& value, const std::string& path, std::string_view wanted) {
    return fault(ProtocolErrorKind::WrongType, path, typeName(value) + ", not " + std::string(wanted));
}

Checked<double> inRange(double x, const NumberRule& rule, const std::string& path) {
    // Tested apart from the range so that NaN and infinities get their own message; NaN would fail
    // the comparisons below anyway.
    if (!std::isfinite(x)) return fault(ProtocolErrorKind::OutOfRange, path, "not a finite number");
    // With kRank, 11.5 lies between 2 and 14 but its floor is 11, so it is refused as not whole.
    bool fits = x >= rule.min && x <= rule.max && (!rule.whole || std::floor(x) == x);
    if (!fits) return fault(ProtocolErrorKind::OutOfRange, path, numberText(x) + " is not " + rangeText(rule));
    return x;
}

// The number of a decimal text; empty text is no number here (it would read as 0).
Checked<double> numberOfText(const std::string& text, const std::string& path) {
    // The length is tested before parsing, so an overlong text is not converted at all.
    if (text.size() > kMaxNumericTextBytes)
        return fault(ProtocolErrorKind::TooLong, path, std::to_string(text.size()) + " bytes of numeric text");
    double x = platform::textToNumber(text);
    // Blank text has to be caught by its characters, since its number would look like a real 0. An
    // infinite result is not refused here; the callers pass the number on to inRange.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos || std::isnan(x))
        return fault(ProtocolErrorKind::WrongType, path, "a text that is no number");
    return x;
}

Checked<CardRecord> badCard(const std::string& path, std::string detail) {
    return fault(ProtocolErrorKind::BadCard, path, std::move(detail));
}

}  // namespace

// The rule is the same for both forms: a text is turned into its number first and then meets the
// same range, so "15" fails kSuit just as 15 does. Numeric text under NumberForm::Number is a
// wrong type, even when it would parse.
Checked<double> checkNumber(const Value& value, const NumberRule& rule, NumberForm form, const std::string& path) {
    if (value.isNumber()) return inRange(value.numberOr(0), rule, path);
    if (form == NumberForm::NumberOrText && value.isString()) {
        Checked<double> x = numberOfText(value.stringRef(), path);
        if (!x) return x;
        return inRange(x.value(), rule, path);
    }
    return wrongType(value, path, form == NumberForm::Number ? "a number" : "a number or its text");
}

Checked<std::string> checkText(const Value& value, std::size_t maxBytes, const std::string& path) {
    if (!value.isString()) return wrongType(value, path, "a text");
    const std::string& text = value.stringRef();
    if (text.size() > maxBytes)
        return fault(ProtocolErrorKind::TooLong, path, std::to_string(text.size()) + " bytes, at most " + std::to_string(maxBytes));
    return text;
}

// Accepts a number where a text is to be shown and converts it, so 5 becomes "5". The byte cap
// applies to texts only; a number is held to kAnyNumber instead.
Checked<std::string> checkShownText(const Value& value, std::size_t maxBytes, const std::string& path) {
    if (value.isNumber()) {
        Checked<double> x = inRange(value.numberOr(0), kAnyNumber, path);
        if (!x) return x.error();
        return numberText(x.value());
    }
    // checkText would refuse this value too, but its message would name only a text as allowed.
    if (!value.isString()) return wrongType(value, path, "a text or a number");
    return checkText(value, maxBytes, path);
}

// The pointer in the result leads into the given value and copies nothing, so the value must
// outlive it.
Checked<const platform::ValueObject*> checkRecord(const Value& value, const std::string& path) {
    if (!value.isObject()) return wrongType(value, path, "a record");
    const platform::ValueObject& record = value.objectRef();
    if (record.size() > kMaxRecordKeys)
        return fault(ProtocolErrorKind::TooLong, path, std::to_string(record.size()) + " keys, at most " + std::to_string(kMaxRecordKeys));
    return &record;
}

// Every fault of a card is reported as BadCard, whatever the inner check called it; the inner
// detail is kept and the path names the part. A rank of 15 sent as a number gives "15 is not a
// whole number within 2 to 14" at ".nr".
Checked<CardRecord> checkCard(const Value& value, const std::string& path) {
    if (!value.isObject()) return badCard(path, typeName(value) + ", not a card");
    if (value.size() > kMaxRecordKeys) return badCard(path, std::to_string(value.size()) + " keys");
    const Value& nr = value["nr"];
    const Value& cl = value["cl"];
    CardRecord card;
    // A text rank goes through the face texts, so "K" and "13" both give 13, while a number goes
    // through kRank.
    if (nr.isString()) {
        // The cut limits what is copied and cannot make a bad text good, since a face text has at
        // most two characters.
        std::optional<int> rank = rankOfFaceText(nr.stringRef().substr(0, kMaxShortTextBytes));
        if (!rank) return badCard(path + ".nr", "a face text that is no rank");
        card.nr = *rank;
    } else {
        Checked<double> rank = checkNumber(nr, kRank, NumberForm::Number, path + ".nr");
        if (!rank) return badCard(path + ".nr", rank.error().detail);
        // The cast loses nothing, because kRank has already made sure of a whole number from 2 to
        // 14.
        card.nr = static_cast<int>(rank.value());
    }
    // Unlike the rank, the suit may come as decimal text through checkNumber, so "3" and 3 are the
    // same suit.
    Checked<double> suit = checkNumber(cl, kSuit, NumberForm::NumberOrText, path + ".cl");
    if (!suit) return badCard(path + ".cl", suit.error().detail);
    card.cl = static_cast<int>(suit.value());
    return card;
}

// Map keys are texts, so a table id is parsed from its key and may have any finite value within
// kMaxMagnitude, fractions and negatives included. The path gets " key" added to tell a bad key
// from a bad item.
Checked<double> checkIdKey(const std::string& key, const std::string& path) {
    Checked<double> id = numberOfText(key, path + " key");
    if (!id) return id;
    return inRange(id.value(), kAnyNumber, path + " key");
}

// Gives a callback's arguments as a list in either case: a list as it is, a lone value as a list
// of one, undefined as an empty list. A null still counts as one argument. The result may refer to
// `single`, so the caller must keep that alive, and unchanged, while reading it.
const platform::ValueArray& argumentList(const Value& args, platform::ValueArray& single) {
    if (args.isArray()) return args.arrayRef();
    single.clear();
    if (!args.isUndefined()) single.push_back(args);
    return single;
}

// A missing argument reads as undefined, so callers need no length test of their own before they
// check it.
const Value& argumentAt(const platform::ValueArray& args, std::size_t index) {
    return index < args.size() ? args[index] : Value::undefinedValue();
}

// Keeps a pointer into `record`, which must therefore outlive the reader. When the record is
// absent, null, of another type or too large, the error is set here and the later lookups give
// nothing.
RecordReader::RecordReader(const Value& record, std::string path) : path_(std::move(path)) {
    if (record.isNone()) {
        error_ = fault(ProtocolErrorKind::MissingField, path_, "no record");
        return;
    }
    Checked<const platform::ValueObject*> checked = checkRecord(record, path_);
    if (checked) record_ = checked.value();
    else error_ = checked.error();
}

void RecordReader::fail(ProtocolErrorKind kind, std::string path, std::string detail) {
    // The first fault stays, because later ones may only follow from it.
    if (!error_) error_ = ProtocolError{kind, std::move(path), std::move(detail)};
}

void RecordReader::take(const ProtocolError& error) {
    if (!error_) error_ = error;
}

// Returns the value only when it is there and not null; a null counts as absent. Absence is a
// fault for a required key alone, so a nullptr means either an absent optional value or a reader
// that has failed.
const Value* RecordReader::lookup(std::string_view key, Presence presence) {
    if (record_ == nullptr || error_) return nullptr;
    const Value* value = record_->find(key);
    if (value != nullptr && !value->isNone()) return value;
    if (presence == Presence::Required) fail(ProtocolErrorKind::MissingField, pathOf(key), "");
    return nullptr;
}

double RecordReader::number(const NumberField& field) {
    // The fallback also stands in after a fault, so it does not show by itself that the key was
    // absent. It is returned without a range check.
    return maybeNumber(field).value_or(field.fallback);
}

// Nothing comes back both for an absent optional value and for a refused one; only the reader's
// error tells them apart.
std::optional<double> RecordReader::maybeNumber(const NumberField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return std::nullopt;
    Checked<double> x = checkNumber(*value, field.rule, field.form, pathOf(field.key));
    if (!x) {
        take(x.error());
        return std::nullopt;
    }
    return x.value();
}

std::string RecordReader::text(const TextField& field) {
    return maybeText(field).value_or(std::string(field.fallback));
}

std::optional<std::string> RecordReader::maybeText(const TextField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return std::nullopt;
    Checked<std::string> text = checkText(*value, field.maxBytes, pathOf(field.key));
    if (!text) {
        take(text.error());
        return std::nullopt;
    }
    return std::move(text).value();
}

std::string RecordReader::shownText(const TextField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return std::string(field.fallback);
    Checked<std::string> text = checkShownText(*value, field.maxBytes, pathOf(field.key));
    if (!text) {
        take(text.error());
        return std::string(field.fallback);
    }
    return std::move(text).value();
}

// The type that was sent decides the result: 12 stays a number and "12" stays a text, which is not
// parsed.
std::optional<NumberOrText> RecordReader::maybeNumberOrText(const TextField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return std::nullopt;
    if (value->isNumber()) {
        Checked<double> x = checkNumber(*value, kAnyNumber, NumberForm::Number, pathOf(field.key));
        if (x) return NumberOrText(x.value());
        take(x.error());
        return std::nullopt;
    }
    Checked<std::string> text = checkText(*value, field.maxBytes, pathOf(field.key));
    if (text) return NumberOrText(std::move(text).value());
    take(text.error());
    return std::nullopt;
}

bool RecordReader::flag(const FlagField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return field.fallback;
    if (value->isBool()) return value->boolOr(false);
    if (value->isNumber()) {
        Checked<double> x = checkNumber(*value, kZeroOrOne, NumberForm::Number, pathOf(field.key));
        // kZeroOrOne lets only 0 and 1 through, so 2 or 0.5 is a fault and does not count as true.
        if (x) return x.value() == 1;
        take(x.error());
        return field.fallback;
    }
    take(wrongType(*value, pathOf(field.key), "a Boolean"));
    return field.fallback;
}

// Checks the list and its length but not the items, which are left to the caller. The length is
// refused before anything walks the list.
const Value* RecordReader::items(const ListField& field) {
    const Value* value = lookup(field.key, field.presence);
    if (value == nullptr) return nullptr;
    if (!value->isArray()) {
        take(wrongType(*value, pathOf(field.key), "a list"));
        return nullptr;
    }
    if (value->size() > field.maxCount) {
        fail(ProtocolErrorKind::TooLong, pathOf(field.key),
             std::to_string(value->size()) + " items, at most " + std::to_string(field.maxCount));
        return nullptr;
    }
    return value;
}

std::vector<CardRecord> RecordReader::cards(const CardsField& field) {
    std::vector<CardRecord> out = list<CardRecord>(ListField{field.key, field.maxCount, field.presence}, checkCard);
    // The minimum is tested only while there is no fault, since a refused list also comes back
    // empty and would seem too short.
    if (ok() && record_ != nullptr && out.size() < field.minCount) {
        const Value* value = record_->find(field.key);
        // An absent optional list is allowed to be empty, but a list that was sent must reach the
        // minimum: with minCount 3, two cards give "2 cards, at least 3", and so does an empty
        // list with 0.
        if (value != nullptr && !value->isNone())
            fail(ProtocolErrorKind::OutOfRange, pathOf(field.key),
                 std::to_string(out.size()) + " cards, at least " + std::to_string(field.minCount));
    }
    return out;
}

}  // namespace table::protocol
