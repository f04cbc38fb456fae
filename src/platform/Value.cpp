/*
 * Implements a dynamically typed value, its ordered key-value object, and conversions to numbers
 * and text in the ECMAScript manner. Arrays and objects sit behind shared pointers: the mutable
 * accessors copy a container that is shared before handing it out, and all changes made through a
 * value go through them. Read accessors answer a wrong type or a missing key with a shared empty
 * or undefined value, so lookups can be chained without checks. Two kinds of equality exist: a
 * loose one that converts scalars and compares containers by identity, and a strict one that
 * compares contents.
 */
#include "platform/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <limits>

namespace platform {

// Goes through set, so a key repeated in the list keeps its first position and takes its last
// value.
ValueObject::ValueObject(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) set(e.first, e.second);
}

// A linear scan in insertion order that returns the first match. The pointer is good only until
// entries are added or erased.
const Value* ValueObject::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* ValueObject::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// An existing key keeps its position and only its value changes; a new key goes last. Order
// matters because operator== on values compares entries in sequence.
void ValueObject::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// Skips the search that set makes, so filling a large object stays linear. The caller must know
// the key is new: find would see only the earlier of two equal keys.
void ValueObject::append(std::string key, Value value) { entries_.emplace_back(std::move(key), std::move(value)); }

void ValueObject::reserve(std::size_t count) { entries_.reserve(count); }

// Removes the first match only and keeps the order of the rest.
bool ValueObject::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// One instance lives for the whole run, so lookups that miss can return a reference to it.
const Value& Value::undefinedValue() {
    static const Value undefined;
    return undefined;
}

Value Value::bytes(std::vector<std::uint8_t> data) {
    Value v;
    v.data_ = std::make_shared<std::vector<std::uint8_t>>(std::move(data));
    return v;
}

// Zero, NaN and empty text are false. Text is not converted, so "0" is true, and so are empty
// arrays and objects.
bool Value::truthy() const {
    switch (type()) {
        case Type::Undefined:
        case Type::Null: return false;
        case Type::Boolean: return std::get<bool>(data_);
        case Type::Number: {
            double d = std::get<double>(data_);
            return d != 0 && !std::isnan(d);
        }
        case Type::String: return !std::get<std::string>(data_).empty();
        default: return true;
    }
}

namespace {

// A fixed set of characters, so the result does not depend on the locale as std::isspace does.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// The text is checked by hand against the accepted forms first, and only then converted. Blank
// text is 0, " 42 " is 42, and anything left over, as in "12px", makes the whole NaN.
double textToNumber(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // "0x1F" gives 1 * 16 + 15 = 31. A bare "0x" is too short for this branch and ends as NaN in
    // the decimal check, as does a signed "-0x10", whose first character is not '0'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double result = 0;
        for (char c : text.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return nan;
            result = result * 16 + digit;
        }
        return result;
    }
    // The sign is taken off here because from_chars does not accept a leading '+'. It is put back
    // at the end, so "-0" gives negative zero.
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity") return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Only plain decimal forms: digits, one point, an optional exponent. from_chars would
    // also take "inf" and "nan", which are not numbers here.
    if (body.empty()) return nan;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // alone is NaN.
    std::size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return nan;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++expDigits;
        // Without this test from_chars would read "1e" as 1 and stop before the 'e'.
        if (expDigits == 0) return nan;
    }
    if (i != body.size()) return nan;
    double result = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), result);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the result untouched on overflow and underflow; strtod in the
        // C locale gives infinity or zero for them.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        // strtod_l needs terminated text, which a view does not promise.
        std::string copy(body);
        result = strtod_l(copy.c_str(), nullptr, cLocale);
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return nan;
    }
    return negative ? -result : result;
}

// Splits the number into its significant digits and the position of the decimal point, then picks
// one of four layouts by that position. Negative zero prints as "0", because the zero test comes
// before the sign is taken.
std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    std::string sign = value < 0 ? "-" : "";
    double magnitude = std::fabs(value);
    // Shortest round-trip digits in scientific form, then laid out the way the records show numbers.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    std::size_t epos = sci.find('e');
    std::string mantissa = sci.substr(0, epos);
    int exponent = std::stoi(sci.substr(epos + 1));
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    int k = static_cast<int>(digits.size());
    // For 1234.5 the scientific form is "1.2345e+03": the digits are "12345", k is 5 and n is 4,
    // so the point goes after the fourth digit.
    int n = exponent + 1;  // position of the decimal point relative to the digits
    std::string out;
    // A whole number, padded with zeros: 1500 has digits "15", k = 2 and n = 4, so two zeros
    // follow. The limit of 21 sends 1e21, where n is 22, to the exponent form.
    if (k <= n && n <= 21) {
        out = digits + std::string(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 is "1.5e-04", so n is -3 and three zeros stand between the point and "15".
        out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        // 0.00000015 has n = -6 and prints as "1.5e-7". A single digit gets no point, so 1e21
        // prints as "1e+21".
        int e = n - 1;
        std::string expText = (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e" + expText;
    }
    return sign + out;
}

// Undefined is NaN while null is 0, so the two differ in arithmetic although looseEquals holds
// them equal. Arrays, objects and bytes are NaN whatever they contain.
double Value::toNumber() const {
    switch (type()) {
        case Type::Undefined: return std::numeric_limits<double>::quiet_NaN();
        case Type::Null: return 0;
        case Type::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Type::Number: return std::get<double>(data_);
        case Type::String: return textToNumber(std::get<std::string>(data_));
        case Type::Date: return std::get<ValueDate>(data_).millis;
        default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// Drops the fraction and wraps modulo 2^32 instead of clamping: 4294967295 gives -1 and 2147483648
// gives -2147483648.
std::int32_t Value::toInt() const {
    double d = toNumber();
    if (std::isnan(d) || std::isinf(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined. For -1.9, t is -1 and m becomes 4294967295, which reads back as -1.
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

std::string Value::toText() const {
    switch (type()) {
        case Type::Undefined: return "undefined";
        case Type::Null: return "null";
        case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
        case Type::Number: return numberToText(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        case Type::Array: {
            std::string out;
            const auto& a = arrayRef();
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i) out += ",";
                // An element that is none leaves its place empty, so 1, null, 2 gives "1,,2".
                // Nested arrays are joined by the same rule, without brackets.
                if (!a[i].isNone()) out += a[i].toText();
            }
            return out;
        }
        case Type::Object: return "[object Object]";
        case Type::Date: return numberToText(std::get<ValueDate>(data_).millis);
        // The bytes are taken over one by one, with no check or change of encoding.
        case Type::Bytes: return std::string(bytesRef().begin(), bytesRef().end());
    }
    return {};
}

// A value of another type gives one shared empty string, so the reference is valid either way.
// Callers who must tell empty text from a wrong type have to test isString first.
const std::string& Value::stringRef() const {
    static const std::string empty;
    return isString() ? std::get<std::string>(data_) : empty;
}

const std::vector<std::uint8_t>& Value::bytesRef() const {
    static const std::vector<std::uint8_t> empty;
    return isBytes() ? *std::get<Bytes>(data_) : empty;
}

const ValueArray& Value::arrayRef() const {
    static const ValueArray empty;
    return isArray() ? *std::get<std::shared_ptr<ValueArray>>(data_) : empty;
}

const ValueObject& Value::objectRef() const {
    static const ValueObject empty;
    return isObject() ? *std::get<std::shared_ptr<ValueObject>>(data_) : empty;
}

// A value of another type is discarded and becomes an empty array. Finish with the returned
// reference before copying this value: the copy shares the same array, and a later write through
// the old reference would show in both.
ValueArray& Value::mutableArray() {
    if (!isArray()) data_ = std::make_shared<ValueArray>();
    auto& ptr = std::get<std::shared_ptr<ValueArray>>(data_);
    // The copy goes one level deep: nested arrays and objects stay shared until they are changed
    // through their own mutable accessor.
    if (ptr.use_count() > 1) ptr = std::make_shared<ValueArray>(*ptr);
    return *ptr;
}

ValueObject& Value::mutableObject() {
    if (!isObject()) data_ = std::make_shared<ValueObject>();
    auto& ptr = std::get<std::shared_ptr<ValueObject>>(data_);
    if (ptr.use_count() > 1) ptr = std::make_shared<ValueObject>(*ptr);
    return *ptr;
}

// Counts array elements or object entries; text and bytes give 0.
std::size_t Value::size() const {
    if (isArray()) return arrayRef().size();
    if (isObject()) return objectRef().size();
    return 0;
}

// A miss returns undefined, which can be indexed again, so v["a"]["b"] is undefined when "a" is
// absent.
const Value& Value::operator[](std::string_view key) const {
    if (!isObject()) return undefinedValue();
    const Value* v = objectRef().find(key);
    return v ? *v : undefinedValue();
}

const Value& Value::operator[](std::size_t index) const {
    const auto& a = arrayRef();
    return index < a.size() ? a[index] : undefinedValue();
}

Value& Value::set(std::string key, Value value) {
    auto& obj = mutableObject();
    // The key is copied rather than moved because the lookup below needs it again. That lookup
    // follows the insertion, which may have moved the entries in memory.
    obj.set(key, std::move(value));
    return *obj.find(key);
}

bool Value::erase(std::string_view key) {
    // Must come before mutableObject, which would turn any other value into an empty object.
    if (!isObject()) return false;
    return mutableObject().erase(key);
}

// On a value that is not an array this starts a new one, and the earlier content is lost.
void Value::push(Value value) { mutableArray().push_back(std::move(value)); }

// Null and undefined equal each other and nothing else. Scalars of different types are compared as
// numbers, so "1" equals 1 and true, and empty text equals 0, while "abc" becomes NaN and equals
// no number.
bool Value::looseEquals(const Value& other) const {
    Type a = type(), b = other.type();
    if (isNone() && other.isNone()) return true;
    if (isNone() || other.isNone()) return false;
    if (a == b) {
        switch (a) {
            case Type::Boolean: return boolOr(false) == other.boolOr(false);
            case Type::Number: return numberOr(0) == other.numberOr(0);
            case Type::String: return stringRef() == other.stringRef();
            case Type::Date: return dateMillis() == other.dateMillis();
            // Compares the pointers, not the elements: two arrays built separately differ even
            // with equal contents, and a copy stops being equal once either side is changed and
            // gets its own storage.
            case Type::Array: return std::get<std::shared_ptr<ValueArray>>(data_) == std::get<std::shared_ptr<ValueArray>>(other.data_);
            case Type::Object: return std::get<std::shared_ptr<ValueObject>>(data_) == std::get<std::shared_ptr<ValueObject>>(other.data_);
            case Type::Bytes: return std::get<Bytes>(data_) == std::get<Bytes>(other.data_);
            default: return false;
        }
    }
    auto scalar = [](Type t) { return t == Type::Boolean || t == Type::Number || t == Type::String || t == Type::Date; };
    if (scalar(a) && scalar(b)) return toNumber() == other.toNumber();
    return false;
}

// Types must match exactly, so null differs from undefined and "1" from 1. Containers are compared
// by content, down through nested values.
bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Undefined:
        case Type::Null: return true;
        case Type::Boolean: return boolOr(false) == other.boolOr(false);
        case Type::Number: {
            double x = numberOr(0), y = other.numberOr(0);
            // NaN counts as equal to NaN here, unlike in looseEquals, so a structure that holds
            // one still equals its copy.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Type::String: return stringRef() == other.stringRef();
        case Type::Date: return dateMillis() == other.dateMillis();
        case Type::Bytes: return bytesRef() == other.bytesRef();
        case Type::Array: return arrayRef() == other.arrayRef();
        case Type::Object: {
            const auto& x = objectRef();
            const auto& y = other.objectRef();
            // Entries are compared in order, so two objects with the same keys and values in a
            // different sequence are unequal.
            return x.className == y.className && x.entries() == y.entries();
        }
    }
    return false;
}

}  // namespace platform
