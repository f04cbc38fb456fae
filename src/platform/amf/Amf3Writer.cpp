/*
 * Encodes Values as AMF3 into one growing buffer. writeValue() picks the writer for the type, and
 * arrays and objects call it again for their members. Strings and traits get indexes in the order
 * they are first written, which has to match the order in which a decoder fills its own tables, so
 * output from one writer must be decoded as a single context. Other values go out inline, with the
 * low header bit set.
 */
#include "platform/amf/Amf3Writer.h"

#include <cmath>

namespace platform {

namespace {
constexpr std::uint8_t kUndefined = 0x00, kNull = 0x01, kFalse = 0x02, kTrue = 0x03, kInteger = 0x04,
                       kDouble = 0x05, kString = 0x06, kXmlDoc = 0x07, kDate = 0x08, kArray = 0x09,
                       kObject = 0x0A, kXml = 0x0B, kByteArray = 0x0C;
constexpr double kIntMin = -268435456.0, kIntMax = 268435455.0;
constexpr std::uint32_t kMaxLength = 0x0FFFFFFF;  // a length goes out shifted left by one in a U29

// Caps a length at 28 bits so that the inline flag still fits beside it in a U29. Strings, XML and
// byte arrays are cut to the same length, so header and data agree.
std::uint32_t inlineLength(std::size_t size) {
    return static_cast<std::uint32_t>(size > kMaxLength ? kMaxLength : size);
}
}  // namespace

// Writes the shortest form, high groups first, with the high bit marking that more follows. 300
// becomes 0x82 0x2C: 300 >> 7 is 2, and the low seven bits are 44. Bits above the 29th are
// dropped.
void Amf3Writer::writeU29(ByteOutput& out, std::uint32_t v) {
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        out.u8(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        out.u8(static_cast<std::uint8_t>((v >> 7) | 0x80));
        out.u8(static_cast<std::uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        out.u8(static_cast<std::uint8_t>((v >> 14) | 0x80));
        out.u8(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
        out.u8(static_cast<std::uint8_t>(v & 0x7F));
    } else {
        // The last of four bytes carries eight bits, so the shifts are 22, 15 and 8 instead of
        // multiples of seven. 0x200000 goes out as 0x80 0xC0 0x80 0x00.
        out.u8(static_cast<std::uint8_t>((v >> 22) | 0x80));
        out.u8(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
        out.u8(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
        out.u8(static_cast<std::uint8_t>(v & 0xFF));
    }
}

void Amf3Writer::writeValue(const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined: return writeUndefined();
        case Value::Type::Null: return writeNull();
        case Value::Type::Boolean: return writeBoolean(v.boolOr(false));
        case Value::Type::Number: {
            double d = v.numberOr(0);
            // NaN and the infinities fail the range test, so the cast below only sees values that
            // fit. 7.0 goes out as an integer and 7.5 as a double; -0 stays a double because the
            // integer form would lose its sign.
            if (d >= kIntMin && d <= kIntMax && d == std::floor(d) && !(d == 0 && std::signbit(d)))
                return writeInteger(static_cast<std::int32_t>(d));
            return writeDouble(d);
        }
        case Value::Type::String: return writeString(v.stringRef());
        case Value::Type::Array: return writeDenseArray(v.arrayRef());
        case Value::Type::Object: return writeObject(v.objectRef());
        case Value::Type::Date: return writeDate(v.dateMillis());
        case Value::Type::Bytes: return writeByteArray(v.bytesRef());
    }
}

void Amf3Writer::writeUndefined() { out_.u8(kUndefined); }
void Amf3Writer::writeNull() { out_.u8(kNull); }
void Amf3Writer::writeBoolean(bool b) { out_.u8(b ? kTrue : kFalse); }

void Amf3Writer::writeInteger(std::int32_t i) {
    if (i < kIntMin || i > kIntMax) return writeDouble(i);
    out_.u8(kInteger);
    // The mask keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF, which
    // Amf3Reader turns back by subtracting 0x20000000.
    writeU29(out_, static_cast<std::uint32_t>(i) & 0x1FFFFFFF);
}

void Amf3Writer::writeDouble(double d) {
    out_.u8(kDouble);
    out_.f64(d);
}

// A new string takes the next index and goes out with its length: "abc" is 0x07 and three bytes.
// If it got index 1, its next use is the single byte 0x02.
void Amf3Writer::writeStringBody(std::string_view s) {
    if (s.empty()) {
        out_.u8(0x01);  // the empty string is never sent by reference
        return;
    }
    auto it = strings_.find(s);
    if (it != strings_.end()) {
        writeU29(out_, it->second << 1);
        return;
    }
    std::uint32_t len = inlineLength(s.size());
    if (strings_.size() < kMaxLength) strings_.emplace(std::string(s.substr(0, len)), static_cast<std::uint32_t>(strings_.size()));
    writeU29(out_, (len << 1) | 1);
    out_.raw(s.substr(0, len));
}

void Amf3Writer::writeString(std::string_view s) {
    out_.u8(kString);
    writeStringBody(s);
}

// The text is not entered in strings_, because XML counts as an object in AMF3 and takes no string
// index.
void Amf3Writer::writeXmlDocument(std::string_view xml) {
    out_.u8(kXmlDoc);
    std::uint32_t len = inlineLength(xml.size());
    writeU29(out_, (len << 1) | 1);
    out_.raw(xml.substr(0, len));
}

void Amf3Writer::writeXml(std::string_view xml) {
    out_.u8(kXml);
    std::uint32_t len = inlineLength(xml.size());
    writeU29(out_, (len << 1) | 1);
    out_.raw(xml.substr(0, len));
}

void Amf3Writer::writeDate(double millis) {
    out_.u8(kDate);
    // The inline flag alone; a date has no length to put in the other bits.
    out_.u8(0x01);
    out_.f64(millis);
}

void Amf3Writer::writeArray(const ValueObject& named, const ValueArray& dense) {
    out_.u8(kArray);
    writeU29(out_, (inlineLength(dense.size()) << 1) | 1);
    for (const auto& [key, value] : named) {
        // An empty key would be read as the end of the named part, and the entries after it as
        // dense values.
        if (key.empty()) continue;
        writeStringBody(key);
        writeValue(value);
    }
    // The empty name closes the named part and is required even when there are no named entries.
    out_.u8(0x01);
    for (const auto& item : dense) writeValue(item);
}

void Amf3Writer::writeDenseArray(const ValueArray& dense) { writeArray(ValueObject{}, dense); }

void Amf3Writer::writeObject(const ValueObject& object) {
    out_.u8(kObject);
    // Anonymous objects carry their keys as dynamic members, unless one is empty: an empty
    // key ends the dynamic part, so such objects name every key as a sealed member instead.
    bool sealed = !object.className.empty();
    if (!sealed)
        for (const auto& e : object)
            if (e.first.empty()) sealed = true;

    std::vector<std::string> names;
    if (sealed) {
        names.reserve(object.size());
        for (const auto& e : object) names.push_back(e.first);
    }
    // Traits are the same only if class name and key order both match. Dynamic objects leave the
    // names empty and so share one entry; a sealed anonymous object has at least its empty key
    // there and cannot collide with it.
    auto key = std::make_pair(object.className, std::move(names));
    auto it = traits_.find(key);
    if (it != traits_.end()) {
        // Bit 0 marks an inline object and the clear bit 1 a traits reference, so index 1 gives
        // 0x05.
        writeU29(out_, (it->second << 2) | 0x01);
    } else {
        std::uint32_t count = inlineLength(key.second.size() > 0x01FFFFFF ? 0x01FFFFFF : key.second.size());
        // A typed object with two keys gives (2 << 4) | 0x03 = 0x23; an anonymous dynamic one
        // gives 0x0B.
        writeU29(out_, (count << 4) | (sealed ? 0x00 : 0x08) | 0x03);
        writeStringBody(object.className);
        for (const auto& name : key.second) writeStringBody(name);
        std::uint32_t index = static_cast<std::uint32_t>(traits_.size());
        // Registered before the member values are written, so that new traits inside them get
        // later indexes, as they do in Amf3Reader.
        traits_.emplace(std::move(key), index);
    }
    for (const auto& [k, value] : object) {
        // Sealed values go out without names, in the same iteration order that produced the list
        // of names above.
        if (!sealed) writeStringBody(k);
        writeValue(value);
    }
    if (!sealed) out_.u8(0x01);
}

void Amf3Writer::writeByteArray(const std::vector<std::uint8_t>& bytes) {
    out_.u8(kByteArray);
    std::uint32_t len = inlineLength(bytes.size());
    writeU29(out_, (len << 1) | 1);
    out_.raw(std::string_view(reinterpret_cast<const char*>(bytes.data()), len));
}

// The tables start empty, so the result holds no references to earlier output and can be decoded
// alone.
std::string encodeAmf3(const Value& value) {
    Amf3Writer w;
    w.writeValue(value);
    return w.take();
}

}  // namespace platform
