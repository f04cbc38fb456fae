/*
 * Encodes Values as AMF0 by appending to out_. writeValue() picks the form by type, and containers
 * call it again for their contents. What AMF0 cannot hold switches to AMF3 behind a marker.
 * writeValue() never emits references, so a container reached twice is written out twice.
 */
#include "platform/amf/Amf0Writer.h"

#include "platform/amf/Amf3Writer.h"

namespace platform {

namespace {
constexpr std::uint8_t kNumber = 0x00, kBoolean = 0x01, kString = 0x02, kObject = 0x03, kNull = 0x05,
                       kUndefined = 0x06, kReference = 0x07, kEcmaArray = 0x08, kObjectEnd = 0x09,
                       kStrictArray = 0x0A, kDate = 0x0B, kLongString = 0x0C, kUnsupported = 0x0D, kXmlDoc = 0x0F,
                       kTypedObject = 0x10, kAvmPlus = 0x11;
// The longest text, in bytes, that a 16-bit length can describe.
constexpr std::size_t kShortMax = 0xFFFF;

std::uint32_t clamp32(std::size_t n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n); }
}  // namespace

// Class names and keys have only a 16-bit length and no long form, unlike string values. Only this
// object's own names are checked; nested objects are checked when writeValue() reaches them.
bool Amf0Writer::fitsAmf0(const ValueObject& object) {
    if (object.className.size() > kShortMax) return false;
    for (const auto& e : object)
        if (e.first.size() > kShortMax) return false;
    return true;
}

void Amf0Writer::writeValue(const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined: return writeUndefined();
        case Value::Type::Null: return writeNull();
        case Value::Type::Boolean: return writeBoolean(v.boolOr(false));
        case Value::Type::Number: return writeNumber(v.numberOr(0));
        case Value::Type::String: return writeString(v.stringRef());
        case Value::Type::Array: return writeStrictArray(v.arrayRef());
        case Value::Type::Object: {
            const ValueObject& o = v.objectRef();
            // Decided before any byte is written, since the whole object, members included, then
            // goes out as AMF3. One key of 65536 bytes is enough.
            if (!fitsAmf0(o)) return writeAmf3(v);
            if (o.className.empty()) return writeObject(o);
            return writeTypedObject(o.className, o);
        }
        case Value::Type::Date: return writeDate(v.dateMillis());
        case Value::Type::Bytes: return writeAmf3(v);
    }
}

void Amf0Writer::writeNumber(double d) {
    out_.u8(kNumber);
    out_.f64(d);
}

void Amf0Writer::writeBoolean(bool b) {
    out_.u8(kBoolean);
    out_.u8(b ? 1 : 0);
}

// Text beyond 65535 bytes is cut so that the length matches the bytes that follow. writeValue()
// avoids the cut through fitsAmf0() and writeLongString().
void Amf0Writer::writeUtf8(std::string_view s) {
    if (s.size() > kShortMax) s = s.substr(0, kShortMax);
    out_.u16(static_cast<std::uint16_t>(s.size()));
    out_.raw(s);
}

void Amf0Writer::writeString(std::string_view s) {
    if (s.size() > kShortMax) return writeLongString(s);
    out_.u8(kString);
    writeUtf8(s);
}

void Amf0Writer::writeLongString(std::string_view s) {
    out_.u8(kLongString);
    std::uint32_t len = clamp32(s.size());
    out_.u32(len);
    out_.raw(s.substr(0, len));
}

// Members keep their insertion order, and undefined ones are written too. The closing empty key
// and end marker make an empty anonymous object 03 00 00 09.
void Amf0Writer::writeProperties(const ValueObject& object) {
    for (const auto& [key, value] : object) {
        writeUtf8(key);
        writeValue(value);
    }
    out_.u16(0);
    out_.u8(kObjectEnd);
}

void Amf0Writer::writeObject(const ValueObject& object) {
    out_.u8(kObject);
    writeProperties(object);
}

void Amf0Writer::writeTypedObject(std::string_view className, const ValueObject& object) {
    out_.u8(kTypedObject);
    writeUtf8(className);
    writeProperties(object);
}

void Amf0Writer::writeNull() { out_.u8(kNull); }
void Amf0Writer::writeUndefined() { out_.u8(kUndefined); }

// The caller supplies the index. Amf0Reader numbers containers from 0 in the order they start, and
// accepts only finished ones.
void Amf0Writer::writeReference(std::uint16_t index) {
    out_.u8(kReference);
    out_.u16(index);
}

void Amf0Writer::writeEcmaArray(const ValueObject& object) {
    out_.u8(kEcmaArray);
    out_.u32(clamp32(object.size()));
    writeProperties(object);
}

// No end marker follows; the count alone tells the reader where the array stops.
void Amf0Writer::writeStrictArray(const ValueArray& items) {
    out_.u8(kStrictArray);
    out_.u32(clamp32(items.size()));
    for (const auto& item : items) writeValue(item);
}

void Amf0Writer::writeDate(double millis, std::int16_t timezoneMinutes) {
    out_.u8(kDate);
    out_.f64(millis);
    out_.s16(timezoneMinutes);
}

// The length is 32-bit even for short text. Amf0Reader returns such a document as a plain string.
void Amf0Writer::writeXmlDocument(std::string_view xml) {
    out_.u8(kXmlDoc);
    std::uint32_t len = clamp32(xml.size());
    out_.u32(len);
    out_.raw(xml.substr(0, len));
}

void Amf0Writer::writeUnsupported() { out_.u8(kUnsupported); }

void Amf0Writer::writeAmf3(const Value& value) {
    // A new writer for each value, matching the fresh AMF3 tables that Amf0Reader uses after each
    // switch marker.
    Amf3Writer w;
    w.writeValue(value);
    writeAmf3Encoded(w.bytes());
}

// The bytes must be exactly one AMF3 value: no length is written, and the reader resumes AMF0
// right behind it.
void Amf0Writer::writeAmf3Encoded(std::string_view amf3Bytes) {
    out_.u8(kAvmPlus);
    out_.raw(amf3Bytes);
}

std::string encodeAmf0(const Value& value) {
    Amf0Writer w;
    w.writeValue(value);
    return w.take();
}

}  // namespace platform
