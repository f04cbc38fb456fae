// AMF0 decoder to Values. One reader is one decoding context (its reference table); values
// read in a row share it, as in one message. Nothing from the wire is trusted: lengths and
// counts are bounded by the bytes left, references are checked, a reference to an object still
// being decoded (a cycle) is refused, nesting is capped, errors come back with their offset.
//
// Mapping: numbers, booleans, strings and long strings, null, undefined; anonymous objects as
// objects, typed objects as objects with their className, ECMA arrays as objects (key order
// kept), strict arrays as arrays; dates (the time-zone field is ignored); XML documents as
// their text; "unsupported" as undefined; the switch marker reads one AMF3 value (with fresh
// AMF3 tables). Movie clips and record sets are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfBytes.h"
#include "platform/amf/AmfResult.h"

namespace platform {

class Amf0Reader {
public:
    explicit Amf0Reader(std::string_view bytes, AmfLimits limits = {});
    Amf0Reader(const Amf0Reader&) = delete;
    Amf0Reader& operator=(const Amf0Reader&) = delete;

    // The next value. After an error the reader stays failed.
    AmfResult<Value> readValue();
    // A length-prefixed UTF-8 text without a marker (remoting targets, header names).
    AmfResult<std::string> readUtf8();
    std::size_t position() const { return in_.position(); }
    std::size_t remaining() const { return in_.remaining(); }
    bool atEnd() const { return in_.atEnd(); }
    // Starts a new reference table (the remoting envelope keeps one per header and body).
    void resetReferences() { objects_.clear(); }
    // The raw cursor, for framing around the values (the remoting envelope).
    ByteInput& input() { return in_; }

private:
    struct Slot {
        Value value;
        std::size_t cost = 0;
        std::size_t height = 0;
        bool complete = false;
    };

    bool read(Value& out);
    bool readText(std::string& out);
    bool readProperties(std::string className, Value& out);
    bool readComplex(std::uint8_t marker, Value& out);

    ByteInput in_;
    std::vector<Slot> objects_;
    std::size_t lastObjectSize_ = 0;  // objects of one message tend to look alike
};

// One AMF0 value that must fill `bytes` exactly.
AmfResult<Value> decodeAmf0(std::string_view bytes, AmfLimits limits = {});

}  // namespace platform
