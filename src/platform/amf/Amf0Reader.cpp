/*
 * Decodes AMF0 bytes into Values by recursive descent. read() takes one marker byte and either
 * builds a simple value itself or passes containers to readComplex(), which calls back into read()
 * for each element or member. The methods share one cursor, in_, so values must be read in wire
 * order, and a failure travels up as false while the error itself stays in in_. Containers also
 * take slots in objects_, which outlive a single readValue() call until resetReferences() clears
 * them.
 */
#include "platform/amf/Amf0Reader.h"

#include <algorithm>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/MemberList.h"

namespace platform {

namespace {
constexpr std::uint8_t kNumber = 0x00, kBoolean = 0x01, kString = 0x02, kObject = 0x03, kMovieClip = 0x04,
                       kNull = 0x05, kUndefined = 0x06, kReference = 0x07, kEcmaArray = 0x08, kObjectEnd = 0x09,
                       kStrictArray = 0x0A, kDate = 0x0B, kLongString = 0x0C, kUnsupported = 0x0D,
                       kRecordSet = 0x0E, kXmlDoc = 0x0F, kTypedObject = 0x10, kAvmPlus = 0x11;
}  // namespace

Amf0Reader::Amf0Reader(std::string_view bytes, AmfLimits limits) : in_(bytes, limits) {}

AmfResult<Value> Amf0Reader::readValue() {
    Value v;
    if (!in_.failed() && read(v)) return v;
    // Gives a false result that recorded no error a general one, so that in_.error() has something
    // to report.
    if (!in_.failed()) in_.fail("AMF0 decoding failed");
    return in_.error();
}

AmfResult<std::string> Amf0Reader::readUtf8() {
    std::string s;
    if (!in_.failed() && readText(s)) return s;
    return in_.error();
}

// The 16-bit length counts bytes, not characters: 00 03 61 62 63 gives "abc". The charge comes
// before the copy, so a refused text is never copied.
bool Amf0Reader::readText(std::string& out) {
    std::uint16_t len = 0;
    std::string_view s;
    if (!in_.u16(len) || !in_.bytes(len, s) || !in_.charge(s.size())) return false;
    out.assign(s);
    return true;
}

bool Amf0Reader::read(Value& out) {
    // Kept so that errors about the marker point at the marker itself, not at the byte after it.
    std::size_t at = in_.position();
    std::uint8_t marker = 0;
    if (!in_.u8(marker)) return false;
    // Charged even for values without a payload, so that a long run of one-byte nulls still
    // counts.
    if (!in_.charge(ByteInput::kValueCost)) return false;
    switch (marker) {
        case kNumber: {
            double d = 0;
            if (!in_.f64(d)) return false;
            out = Value(d);
            return true;
        }
        case kBoolean: {
            std::uint8_t b = 0;
            if (!in_.u8(b)) return false;
            out = Value(b != 0);
            return true;
        }
        case kString: {
            std::string s;
            if (!readText(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        case kLongString:
        case kXmlDoc: {
            std::uint32_t len = 0;
            std::string_view s;
            if (!in_.u32(len) || !in_.bytes(len, s) || !in_.charge(s.size())) return false;
            out = Value(s);
            return true;
        }
        case kNull: out = Value::null(); return true;
        case kUndefined:
        case kUnsupported: out = Value(); return true;
        case kDate: {
            double millis = 0;
            // The zone is dropped but must be read, or the next value would start two bytes early.
            std::uint16_t tz = 0;
            if (!in_.f64(millis) || !in_.u16(tz)) return false;
            out = Value::date(millis);
            return true;
        }
        case kReference: {
            std::uint16_t index = 0;
            if (!in_.u16(index)) return false;
            if (index >= objects_.size()) return in_.failAt(at, "reference " + std::to_string(index) + " out of range");
            // A container's slot is complete only after its last member. An object whose first
            // member is 07 00 00 points at its own slot 0 and fails here.
            if (!objects_[index].complete) return in_.failAt(at, "reference " + std::to_string(index) + " makes a cycle");
            // The recorded height and cost of the target are passed on because the reference puts
            // that whole subtree in a second place.
            if (!in_.placeReference(objects_[index].height, objects_[index].cost)) return false;
            out = objects_[index].value;
            return true;
        }
        case kObject:
        case kEcmaArray:
        case kStrictArray:
        case kTypedObject: return readComplex(marker, out);
        case kAvmPlus: {
            // Works on the same cursor, so AMF0 reading goes on right after the AMF3 value.
            Amf3Reader amf3(in_);
            return amf3.read(out);
        }
        case kMovieClip: return in_.failAt(at, "AMF0 movie clip not supported");
        case kRecordSet: return in_.failAt(at, "AMF0 record set not supported");
        case kObjectEnd: return in_.failAt(at, "object end marker outside an object");
        default: return in_.failAt(at, "unknown AMF0 marker " + std::to_string(marker));
    }
}

// A false return skips leave() and keeps the slot incomplete; the reader has failed by then and
// decodes nothing more.
bool Amf0Reader::readComplex(std::uint8_t marker, Value& out) {
    // The slot is taken before the members, so that indexes match the writer's order.
    ByteInput::Mark mark = in_.start();
    // An index, not a reference: nested containers append to objects_ and may move its elements.
    std::size_t slot = objects_.size();
    objects_.emplace_back();
    if (!in_.enter()) return false;

    if (marker == kStrictArray) {
        std::uint32_t count = 0;
        if (!in_.u32(count)) return false;
        // Every element takes at least one byte.
        if (count > in_.remaining()) return in_.fail("array count " + std::to_string(count) + " exceeds the data");
        ValueArray items;
        // The count comes from the wire, so reserveFor() decides how much to allocate up front;
        // push_back grows the rest.
        items.reserve(ByteInput::reserveFor(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            Value v;
            if (!read(v)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
    } else {
        std::string className;
        if (marker == kEcmaArray) {
            std::uint32_t count = 0;  // a hint only: the end marker ends the array
            if (!in_.u32(count)) return false;
        } else if (marker == kTypedObject) {
            if (!readText(className)) return false;
        }
        if (!readProperties(std::move(className), out)) return false;
    }
    in_.leave();
    // Stored only once the value is whole; the slot and the result share one container.
    objects_[slot].value = out;
    in_.finish(mark, objects_[slot].height, objects_[slot].cost);
    objects_[slot].complete = true;
    return true;
}

bool Amf0Reader::readProperties(std::string className, Value& out) {
    MemberList members(lastObjectSize_);
    for (;;) {
        std::string key;
        if (!readText(key)) return false;
        std::uint8_t next = 0;
        // The end is an empty key followed by the end marker, 00 00 09. An empty key before
        // another marker is a normal member: 00 00 05 is a null named "". Hence the peek, which
        // leaves that marker for read().
        if (key.empty() && in_.peek(next) && next == kObjectEnd) {
            in_.u8(next);
            break;
        }
        Value v;
        if (!read(v)) return false;
        members.add(std::move(key), std::move(v));
    }
    // The size hint for the next object, capped so that one huge object does not inflate the hint
    // for small ones after it.
    lastObjectSize_ = std::min<std::size_t>(members.size(), 256);
    ValueObject o = members.build(std::move(className));
    out = Value(std::move(o));
    return true;
}

AmfResult<Value> decodeAmf0(std::string_view bytes, AmfLimits limits) {
    Amf0Reader reader(bytes, limits);
    auto r = reader.readValue();
    if (!r) return r;
    // For example, 05 05 decodes a null and then fails at position 1.
    if (!reader.atEnd()) return AmfError{"trailing bytes after the value", reader.position()};
    return r;
}

}  // namespace platform
