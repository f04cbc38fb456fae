// AMF3 encoder for Values. One writer is one encoding context: strings and traits written
// through it are sent by reference the second time. Objects are never sent by reference
// (Values have no identity to detect sharing by).
//
// writeValue() maps: undefined, null, booleans; numbers as integers when whole and within
// -2^28 .. 2^28-1 (not -0), else as doubles; strings; arrays as dense arrays; objects as
// anonymous dynamic objects, or, with a className, as typed objects whose keys are the sealed
// members; dates; bytes as byte arrays.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfBytes.h"

namespace platform {

class Amf3Writer {
public:
    void writeValue(const Value& value);

    void writeUndefined();
    void writeNull();
    void writeBoolean(bool b);
    // Within -2^28 .. 2^28-1 as an integer; a value outside goes out as a double.
    void writeInteger(std::int32_t i);
    void writeDouble(double d);
    void writeString(std::string_view s);
    void writeXmlDocument(std::string_view xml);
    void writeXml(std::string_view xml);
    void writeDate(double millis);
    // An array with named entries (in key order; an empty key cannot be sent and is left
    // out) and a dense part. The gateway reads keyed argument records sent this way.
    void writeArray(const ValueObject& named, const ValueArray& dense = {});
    void writeDenseArray(const ValueArray& dense);
    // Typed when className is set, anonymous otherwise (see the file comment).
    void writeObject(const ValueObject& object);
    void writeByteArray(const std::vector<std::uint8_t>& bytes);

    const std::string& bytes() const { return out_.bytes(); }
    std::string take() { return out_.take(); }

    // The U29 variable-length integer (0 .. 2^29-1), for callers that frame AMF3 themselves.
    static void writeU29(ByteOutput& out, std::uint32_t value);

private:
    void writeStringBody(std::string_view s);  // the string without a marker (keys, class names)

    // Heterogeneous lookup: a key is found by string_view without building a string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ByteOutput out_;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> strings_;
    std::map<std::pair<std::string, std::vector<std::string>>, std::uint32_t> traits_;
};

// One AMF3 value with a fresh writer.
std::string encodeAmf3(const Value& value);

}  // namespace platform
