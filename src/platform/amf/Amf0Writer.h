// AMF0 encoder for Values, with a writer for every marker so that callers can choose the
// form (connect records go out as ECMA arrays, keeping their key order).
//
// writeValue() maps: undefined, null, booleans, numbers, strings (long strings beyond 65535
// bytes), arrays as strict arrays, objects as anonymous objects or, with a className, as typed
// objects, dates, and bytes (which AMF0 cannot hold) as an AMF3 byte array behind the switch
// marker. An object whose key or class name is too long for AMF0 goes out in AMF3 as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/amf/AmfBytes.h"

namespace platform {

class Amf0Writer {
public:
    void writeValue(const Value& value);

    void writeNumber(double d);
    void writeBoolean(bool b);
    // A string marker, or a long string when the text is longer than 65535 bytes.
    void writeString(std::string_view s);
    void writeLongString(std::string_view s);
    void writeObject(const ValueObject& object);  // anonymous, whatever its className
    void writeTypedObject(std::string_view className, const ValueObject& object);
    void writeNull();
    void writeUndefined();
    void writeReference(std::uint16_t index);
    void writeEcmaArray(const ValueObject& object);
    void writeStrictArray(const ValueArray& items);
    void writeDate(double millis, std::int16_t timezoneMinutes = 0);
    void writeXmlDocument(std::string_view xml);
    void writeUnsupported();
    // The switch marker followed by one value in AMF3 (its own AMF3 context).
    void writeAmf3(const Value& value);
    // The switch marker followed by an AMF3 value the caller encoded.
    void writeAmf3Encoded(std::string_view amf3Bytes);

    // A length-prefixed UTF-8 text without a marker (object keys, remoting targets).
    void writeUtf8(std::string_view s);
    ByteOutput& output() { return out_; }

    const std::string& bytes() const { return out_.bytes(); }
    std::string take() { return out_.take(); }

private:
    void writeProperties(const ValueObject& object);
    static bool fitsAmf0(const ValueObject& object);

    ByteOutput out_;
};

// One AMF0 value with a fresh writer.
std::string encodeAmf0(const Value& value);

}  // namespace platform
