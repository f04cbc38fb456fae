// AMF3 decoder to Values. One reader is one decoding context (string, object and traits
// reference tables). Nothing read from the wire is trusted: counts and lengths are bounded by
// the bytes left, reference indexes are checked, a reference to an object still being decoded
// (a cycle) is refused, nesting is capped, and errors come back as values with their offset.
//
// Mapping: undefined, null, booleans; integers and doubles as numbers; strings; XML documents
// and XML as their text; dates; arrays with an empty named part as Value arrays, arrays with
// named entries as objects (the named entries in wire order, then the dense entries under the
// keys "0", "1", ... replacing a named entry of the same key); objects with their className
// (sealed members first, then dynamic ones); byte arrays as Value bytes; the Flex collection
// wrappers flex.messaging.io.ArrayCollection and ObjectProxy as the value they wrap; vectors as
// arrays. Other externalizable objects and dictionaries are refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfBytes.h"
#include "platform/amf/AmfResult.h"

namespace platform {

class MemberList;

class Amf3Reader {
public:
    explicit Amf3Reader(std::string_view bytes, AmfLimits limits = {});
    // Reads from another decoder's input (the AMF0 switch to AMF3), with its own tables.
    explicit Amf3Reader(ByteInput& shared);
    ~Amf3Reader();
    Amf3Reader(const Amf3Reader&) = delete;
    Amf3Reader& operator=(const Amf3Reader&) = delete;

    // The next value. After an error the reader stays failed.
    AmfResult<Value> readValue();
    std::size_t position() const { return in_->position(); }
    bool atEnd() const { return in_->atEnd(); }

    // Reads into `out`; false on error (the error is in the input). For the AMF0 decoder.
    bool read(Value& out);

private:
    struct Traits;
    struct ObjectSlot;

    bool readU29(std::uint32_t& out);
    bool readStringBody(std::string& out);
    bool readInline(std::uint32_t& header, bool& isReference, Value& out);
    bool readXml(Value& out);
    bool readDate(Value& out);
    bool readArray(Value& out);
    bool readObject(Value& out);
    bool readByteArray(Value& out);
    bool readVector(std::uint8_t marker, Value& out);
    bool readMembers(Value& out, const Traits& traits);
    // Name and value pairs up to the empty name (dynamic members, named array entries).
    bool readNamedEntries(MemberList& entries);
    std::size_t reserveSlot();
    void fillSlot(std::size_t slot, const Value& value, const ByteInput::Mark& mark);
    // A value that may stand in the object table: a reference to an earlier one, or read by
    // `body(header, out)` and entered in the table once complete.
    template <typename Body>
    bool readReferenceable(Value& out, Body&& body);

    ByteInput own_;
    ByteInput* in_;
    std::vector<std::string_view> strings_;  // views into the input, which outlives decoding
    std::vector<ObjectSlot> objects_;
    std::vector<std::shared_ptr<const Traits>> traits_;
};

// One AMF3 value that must fill `bytes` exactly.
AmfResult<Value> decodeAmf3(std::string_view bytes, AmfLimits limits = {});

}  // namespace platform
