// Value: the one dynamic record type of the client. Server replies, AMF values,
// shared-object slots, call records and the local store's data all travel as Values.
// Copies are cheap (containers are shared and copied on write); accessors never throw:
// a missing key or a wrong type gives undefined or a default.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value;
using ValueArray = std::vector<Value>;

// An object whose keys keep their insertion order (AMF and connect records rely on it).
class ValueObject {
public:
    using Entry = std::pair<std::string, Value>;

    ValueObject() = default;
    ValueObject(std::initializer_list<Entry> entries);

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Replaces the value of an existing key in place, or appends a new key.
    void set(std::string key, Value value);
    bool erase(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Defined below Value: clang instantiates the vector's members eagerly and needs it whole.
    std::size_t size() const;
    bool empty() const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // AMF typed objects carry a class name; empty for anonymous objects.
    std::string className;
    // Appends without looking for the key; for decoders that already know it is new
    // (set() searches, which makes building a large object quadratic).
    void append(std::string key, Value value);
    void reserve(std::size_t count);

private:
    std::vector<Entry> entries_;
};

struct ValueDate {
    double millis = 0;  // milliseconds since 1970-01-01 UTC
};

class Value {
public:
    enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Array, Object, Date, Bytes };

    Value() = default;
    Value(std::nullptr_t) : data_(NullTag{}) {}
    Value(bool b) : data_(b) {}
    Value(double d) : data_(d) {}
    Value(int i) : data_(static_cast<double>(i)) {}
    Value(long i) : data_(static_cast<double>(i)) {}
    Value(long long i) : data_(static_cast<double>(i)) {}
    Value(unsigned i) : data_(static_cast<double>(i)) {}
    Value(unsigned long i) : data_(static_cast<double>(i)) {}
    Value(unsigned long long i) : data_(static_cast<double>(i)) {}
    Value(const char* s) : data_(std::string(s ? s : "")) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(ValueArray a) : data_(std::make_shared<ValueArray>(std::move(a))) {}
    Value(ValueObject o) : data_(std::make_shared<ValueObject>(std::move(o))) {}
    Value(ValueDate d) : data_(d) {}

    static Value null() { return Value(nullptr); }
    static Value array(std::initializer_list<Value> items = {}) { return Value(ValueArray(items)); }
    static Value object(std::initializer_list<ValueObject::Entry> entries = {}) { return Value(ValueObject(entries)); }
    static Value date(double millis) { return Value(ValueDate{millis}); }
    static Value bytes(std::vector<std::uint8_t> data);

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    // Undefined or null: "none" in the sense of the records.
    bool isNone() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == Type::Boolean; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isDate() const { return type() == Type::Date; }
    bool isBytes() const { return type() == Type::Bytes; }

    // Conversions with the loose rules that server values need.
    // Truthiness: false for undefined, null, false, 0, NaN and ""; true otherwise.
    bool truthy() const;
    // Number from any value: text is trimmed, "" is 0, text that is no number is NaN,
    // undefined is NaN, null and false are 0, true is 1.
    double toNumber() const;
    // toNumber() truncated toward zero and wrapped to 32 bits; NaN and infinities give 0.
    std::int32_t toInt() const;
    // Text from any value: whole numbers without ".0", "NaN", "true", "undefined", "null".
    std::string toText() const;

    // Typed reads: the stored value when the type matches, else the default.
    bool boolOr(bool fallback) const { return isBool() ? std::get<bool>(data_) : fallback; }
    double numberOr(double fallback) const { return isNumber() ? std::get<double>(data_) : fallback; }
    const std::string& stringRef() const;  // the stored text, or an empty one
    double dateMillis() const { return isDate() ? std::get<ValueDate>(data_).millis : 0; }
    const std::vector<std::uint8_t>& bytesRef() const;

    // Containers. Reads of the wrong type see an empty container.
    const ValueArray& arrayRef() const;
    const ValueObject& objectRef() const;
    // Mutable access copies a shared container first; an undefined or null value becomes
    // an empty container of the asked kind; another type is replaced.
    ValueArray& mutableArray();
    ValueObject& mutableObject();

    std::size_t size() const;  // elements of an array, keys of an object, else 0
    bool has(std::string_view key) const { return objectRef().contains(key); }
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const { return index < 0 ? undefinedValue() : (*this)[static_cast<std::size_t>(index)]; }
    Value& set(std::string key, Value value);
    bool erase(std::string_view key);
    void push(Value value);

    // Shorthands for reading a field of an object with the loose conversions.
    double number(std::string_view key) const { return (*this)[key].toNumber(); }
    std::string text(std::string_view key) const { return (*this)[key].toText(); }

    // Loose equality: undefined equals null, text and numbers compare as numbers ("12" == 12),
    // booleans compare as 0 and 1, containers by identity.
    bool looseEquals(const Value& other) const;
    // Deep structural equality (same types, same contents); NaN equals NaN here. For tests and caches.
    bool operator==(const Value& other) const;

    static const Value& undefinedValue();

private:
    struct NullTag {};
    using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;
    std::variant<std::monostate, NullTag, bool, double, std::string, std::shared_ptr<ValueArray>,
                 std::shared_ptr<ValueObject>, ValueDate, Bytes>
        data_;
};

inline std::size_t ValueObject::size() const { return entries_.size(); }
inline bool ValueObject::empty() const { return entries_.empty(); }
inline std::vector<ValueObject::Entry>::const_iterator ValueObject::begin() const { return entries_.begin(); }
inline std::vector<ValueObject::Entry>::const_iterator ValueObject::end() const { return entries_.end(); }

// Number to text by the rules of the records: whole numbers without a fraction, the shortest
// digits that read back to the same double otherwise, exponent form beyond 1e21 and below 1e-6.
std::string numberToText(double value);
// Text to number: surrounding white space ignored, "" gives 0, decimal and 0x-hex forms,
// "Infinity"; anything else gives NaN.
double textToNumber(std::string_view text);

}  // namespace platform
