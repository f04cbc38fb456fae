/*
 * Turns AMF3 bytes into Values by recursive descent. read() takes a marker and hands the rest to
 * the reader for that kind, and containers call read() again for their members. Position, nesting
 * depth, expansion budget and the first error live in the ByteInput, so a plain false travels up
 * the calls and the message is fetched once at the top. The string, object and traits tables must
 * grow in wire order, because later references are bare indexes into them.
 */
#include "platform/amf/Amf3Reader.h"

#include <algorithm>

#include "platform/amf/MemberList.h"

namespace platform {

namespace {
constexpr std::uint8_t kUndefined = 0x00, kNull = 0x01, kFalse = 0x02, kTrue = 0x03, kInteger = 0x04,
                       kDouble = 0x05, kString = 0x06, kXmlDoc = 0x07, kDate = 0x08, kArray = 0x09,
                       kObject = 0x0A, kXml = 0x0B, kByteArray = 0x0C, kVectorInt = 0x0D, kVectorUint = 0x0E,
                       kVectorDouble = 0x0F, kVectorObject = 0x10, kDictionary = 0x11;
}  // namespace

// One class description, shared through traits_ by the objects that refer to it. The sealed names
// keep their wire order, since the member values follow in that order without names.
struct Amf3Reader::Traits {
    std::string className;
    bool externalizable = false;
    bool dynamic = false;
    std::vector<std::string> sealed;
    // Mutable because the table holds traits as const; it only sizes the next member list and has
    // no effect on the decoded value.
    mutable std::size_t dynamicHint = 0;  // dynamic members of the last object of these traits
};

// An entry exists from the moment an object's header is read, but its value may be used only once
// complete is set; that is how a cycle is recognised. The stored cost and height let a reference
// be charged without walking the value again.
struct Amf3Reader::ObjectSlot {
    Value value;
    std::size_t cost = 0;
    std::size_t height = 0;
    bool complete = false;
};

// in_ points into this very object here, so a member-wise copy would read through the other
// reader's input.
Amf3Reader::Amf3Reader(std::string_view bytes, AmfLimits limits) : own_(bytes, limits), in_(&own_) {}
// Position, depth and budget continue in the caller's input, which must outlive this reader; own_
// stays empty.
Amf3Reader::Amf3Reader(ByteInput& shared) : own_({}), in_(&shared) {}
// Defined here because destroying the vector of ObjectSlot needs the complete type, which the
// header only declares.
Amf3Reader::~Amf3Reader() = default;

AmfResult<Value> Amf3Reader::readValue() {
    Value v;
    if (!in_->failed() && read(v)) return v;
    // error() dereferences an optional, so an error must be on record before it is called.
    if (!in_->failed()) in_->fail("AMF3 decoding failed");
    return in_->error();
}

// Seven bits come from each of the first three bytes while the high bit is set, and all eight from
// a fourth, 29 in total. For example 0x81 0x00 gives (1 << 7) | 0 = 128.
bool Amf3Reader::readU29(std::uint32_t& out) {
    std::uint32_t v = 0;
    std::uint8_t b = 0;
    for (int i = 0; i < 3; ++i) {
        if (!in_->u8(b)) return false;
        if (!(b & 0x80)) {
            out = (v << 7) | b;
            return true;
        }
        v = (v << 7) | (b & 0x7F);
    }
    if (!in_->u8(b)) return false;
    out = (v << 8) | b;
    return true;
}

// The low bit of the header tells text from reference: 0x07 announces 3 bytes of new text, 0x02
// means the string at index 1.
bool Amf3Reader::readStringBody(std::string& out) {
    std::size_t at = in_->position();
    std::uint32_t h = 0;
    if (!readU29(h)) return false;
    if (!(h & 1)) {
        std::uint32_t index = h >> 1;
        if (index >= strings_.size()) return in_->failAt(at, "string reference " + std::to_string(index) + " out of range");
        // A reference of a few bytes can stand for a long string, and each use makes a copy, so
        // the full length is charged again.
        if (!in_->charge(strings_[index].size())) return false;
        out.assign(strings_[index]);
        return true;
    }
    std::string_view s;
    if (!in_->bytes(h >> 1, s)) return false;
    if (!in_->charge(s.size())) return false;
    out.assign(s);
    // The empty string gets no index; entering it would shift the index of each string after it.
    // Amf3Writer skips it too.
    if (!s.empty()) strings_.push_back(s);
    return true;
}

// Hands out an index rather than a reference, because nested reads append to objects_ and may move
// its elements.
std::size_t Amf3Reader::reserveSlot() {
    objects_.emplace_back();
    return objects_.size() - 1;
}

// Runs only after the whole body is read, since finish() measures the depth reached and the budget
// spent since the mark.
void Amf3Reader::fillSlot(std::size_t slot, const Value& value, const ByteInput::Mark& mark) {
    objects_[slot].value = value;
    in_->finish(mark, objects_[slot].height, objects_[slot].cost);
    objects_[slot].complete = true;
}

// The header of a value that may be a reference into the object table: on a reference,
// `out` is the referenced value and `isReference` is set.
bool Amf3Reader::readInline(std::uint32_t& header, bool& isReference, Value& out) {
    std::size_t at = in_->position();
    if (!readU29(header)) return false;
    isReference = !(header & 1);
    if (!isReference) return true;
    std::uint32_t index = header >> 1;
    if (index >= objects_.size()) return in_->failAt(at, "object reference " + std::to_string(index) + " out of range");
    const ObjectSlot& slot = objects_[index];
    // The slot is reserved before the members are read, so a member pointing back at its container
    // finds it incomplete.
    if (!slot.complete) return in_->failAt(at, "object reference " + std::to_string(index) + " makes a cycle");
    // The copy counts as if it had been written out here. An object of height 3 referenced at
    // depth 5 needs a limit of at least 8.
    if (!in_->placeReference(slot.height, slot.cost)) return false;
    out = slot.value;
    return true;
}

// Order matters: the slot is reserved before the body runs, so an outer object gets a lower index
// than the objects inside it. If the body fails, the slot stays incomplete.
template <typename Body>
bool Amf3Reader::readReferenceable(Value& out, Body&& body) {
    std::uint32_t h = 0;
    bool ref = false;
    if (!readInline(h, ref, out)) return false;
    if (ref) return true;
    // The mark is taken after read() has charged for the value itself, so the stored cost covers
    // the contents only. A reference pays that value charge at its own marker, and both forms cost
    // the same.
    ByteInput::Mark mark = in_->start();
    std::size_t slot = reserveSlot();
    if (!body(h, out)) return false;
    fillSlot(slot, out, mark);
    return true;
}

bool Amf3Reader::read(Value& out) {
    std::uint8_t marker = 0;
    if (!in_->u8(marker)) return false;
    // Charged for each marker, references included, so that many tiny values cannot expand without
    // limit.
    if (!in_->charge(ByteInput::kValueCost)) return false;
    switch (marker) {
        case kUndefined: out = Value(); return true;
        case kNull: out = Value::null(); return true;
        case kFalse: out = Value(false); return true;
        case kTrue: out = Value(true); return true;
        case kInteger: {
            std::uint32_t u = 0;
            if (!readU29(u)) return false;
            // Bit 28 is the sign of a 29-bit two's complement number. 0x1FFFFFFF is 536870911, and
            // taking away 0x20000000 (536870912) gives -1.
            std::int32_t i = (u & 0x10000000) ? static_cast<std::int32_t>(u) - 0x20000000 : static_cast<std::int32_t>(u);
            out = Value(i);
            return true;
        }
        case kDouble: {
            double d = 0;
            if (!in_->f64(d)) return false;
            out = Value(d);
            return true;
        }
        case kString: {
            std::string s;
            if (!readStringBody(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        case kXmlDoc:
        case kXml: return readXml(out);
        case kDate: return readDate(out);
        case kArray: return readArray(out);
        case kObject: return readObject(out);
        case kByteArray: return readByteArray(out);
        case kVectorInt:
        case kVectorUint:
        case kVectorDouble:
        case kVectorObject: return readVector(marker, out);
        // The marker is already consumed, so one is subtracted to report its own offset.
        case kDictionary: return in_->failAt(in_->position() - 1, "AMF3 dictionary not supported");
        default: return in_->failAt(in_->position() - 1, "unknown AMF3 marker " + std::to_string(marker));
    }
}

// The text goes into the object table through its slot, not into strings_, so it does not move the
// string indexes.
bool Amf3Reader::readXml(Value& out) {
    return readReferenceable(out, [this](std::uint32_t h, Value& value) {
        std::string_view s;
        if (!in_->bytes(h >> 1, s) || !in_->charge(s.size())) return false;
        value = Value(s);
        return true;
    });
}

// Only the reference bit of the header matters for a date; the remaining bits are ignored.
bool Amf3Reader::readDate(Value& out) {
    return readReferenceable(out, [this](std::uint32_t, Value& value) {
        double millis = 0;
        if (!in_->f64(millis)) return false;
        value = Value::date(millis);
        return true;
    });
}

bool Amf3Reader::readArray(Value& out) {
    return readReferenceable(out, [this](std::uint32_t h, Value& value) {
        std::size_t denseCount = h >> 1;
        if (!in_->enter()) return false;

        // The named part precedes the dense values on the wire, so it is read first in any case; a
        // plain array has just the empty name here.
        MemberList named(0);
        if (!readNamedEntries(named)) return false;
        const bool anyNamed = named.size() > 0;
        // Every dense entry takes at least one byte.
        if (denseCount > in_->remaining()) return in_->fail("array count " + std::to_string(denseCount) + " exceeds the data");
        if (!anyNamed) {
            ValueArray items;
            items.reserve(ByteInput::reserveFor(denseCount));
            for (std::size_t i = 0; i < denseCount; ++i) {
                Value v;
                if (!read(v)) return false;
                items.push_back(std::move(v));
            }
            value = Value(std::move(items));
        } else {
            for (std::size_t i = 0; i < denseCount; ++i) {
                Value v;
                if (!read(v)) return false;
                // The index becomes the key, so dense entries 0 and 1 are added as "0" and "1"
                // after the named ones.
                named.add(std::to_string(i), std::move(v));
            }
            value = Value(named.build({}));
        }
        in_->leave();
        return true;
    });
}

// The header's low bits are flags: bit 0 inline object, bit 1 inline traits, bit 2 externalizable,
// bit 3 dynamic, and the sealed count above them. 0x23 is an inline object with new traits and 2
// sealed names; 0x0B is a dynamic one with none.
bool Amf3Reader::readObject(Value& out) {
    const std::size_t at = in_->position();
    // The object's slot comes before its traits: traits hold only strings, so the object
    // table's order is the writer's either way.
    return readReferenceable(out, [this, at](std::uint32_t h, Value& value) {
        std::shared_ptr<const Traits> traits;
        if (!(h & 2)) {
            std::uint32_t index = h >> 2;
            if (index >= traits_.size()) return in_->failAt(at, "traits reference " + std::to_string(index) + " out of range");
            traits = traits_[index];
        } else {
            auto t = std::make_shared<Traits>();
            t->externalizable = (h & 4) != 0;
            t->dynamic = (h & 8) != 0;
            std::size_t sealedCount = h >> 4;
            if (!readStringBody(t->className)) return false;
            // Every sealed name takes at least one byte.
            if (sealedCount > in_->remaining())
                return in_->fail("sealed member count " + std::to_string(sealedCount) + " exceeds the data");
            t->sealed.reserve(ByteInput::reserveFor(sealedCount));
            for (std::size_t i = 0; i < sealedCount; ++i) {
                std::string name;
                if (!readStringBody(name)) return false;
                t->sealed.push_back(std::move(name));
            }
            traits = t;
            // Entered before any member is read, so traits met inside the members get higher
            // indexes. The local shared_ptr keeps these traits alive while nested reads grow the
            // table.
            traits_.push_back(std::move(t));
        }

        if (!in_->enter()) return false;
        if (traits->externalizable) {
            // The Flex collection wrappers hold one value; no other external form is known here.
            if (traits->className != "flex.messaging.io.ArrayCollection" && traits->className != "flex.messaging.io.ObjectProxy")
                return in_->failAt(at, "externalizable class \"" + traits->className + "\" not supported");
            // The wrapper and the wrapped value each take a slot: with the wrapper at index 0, an
            // array inside it is at index 1, and a reference to either yields the same contents.
            if (!read(value)) return false;
        } else if (!readMembers(value, *traits)) {
            return false;
        }
        in_->leave();
        return true;
    });
}

bool Amf3Reader::readMembers(Value& out, const Traits& traits) {
    MemberList members(traits.sealed.size() + (traits.dynamic ? traits.dynamicHint : 0));
    // Checked again here because traits taken by reference may meet fewer bytes than when they
    // were defined; each member value needs at least its marker.
    if (traits.sealed.size() > in_->remaining())
        return in_->fail("sealed member count " + std::to_string(traits.sealed.size()) + " exceeds the data");
    for (const auto& name : traits.sealed) {
        Value v;
        if (!read(v)) return false;
        // The names are copied into each object although traits sent by reference do not repeat
        // them, so they are charged per object.
        if (!in_->charge(name.size())) return false;
        members.add(name, std::move(v));
    }
    if (traits.dynamic) {
        if (!readNamedEntries(members)) return false;
        // With 2 sealed names and 5 members in all the hint becomes 3; the cap of 256 keeps one
        // large object from inflating the next reservation.
        traits.dynamicHint = std::min<std::size_t>(members.size() > traits.sealed.size() ? members.size() - traits.sealed.size() : 0, 256);
    }
    out = Value(members.build(traits.className));
    return true;
}

// An empty key is the terminator, so it never becomes an entry; running out of data before it is
// an error.
bool Amf3Reader::readNamedEntries(MemberList& entries) {
    for (;;) {
        std::string key;
        if (!readStringBody(key)) return false;
        if (key.empty()) return true;
        Value v;
        if (!read(v)) return false;
        entries.add(std::move(key), std::move(v));
    }
}

bool Amf3Reader::readByteArray(Value& out) {
    return readReferenceable(out, [this](std::uint32_t h, Value& value) {
        std::string_view s;
        if (!in_->bytes(h >> 1, s) || !in_->charge(s.size())) return false;
        value = Value::bytes(std::vector<std::uint8_t>(s.begin(), s.end()));
        return true;
    });
}

bool Amf3Reader::readVector(std::uint8_t marker, Value& out) {
    return readReferenceable(out, [this, marker](std::uint32_t h, Value& value) {
        std::size_t count = h >> 1;
        // The flag has to be consumed to stay aligned, but a Value array has no use for it.
        std::uint8_t fixed = 0;
        if (!in_->u8(fixed)) return false;
        std::size_t width = marker == kVectorDouble ? 8 : marker == kVectorObject ? 1 : 4;
        // Dividing the bytes left avoids overflow in count * width. With 10 bytes left, at most 2
        // four-byte integers are accepted. Object items count as 1 byte, their marker.
        if (count > in_->remaining() / width) return in_->fail("vector count " + std::to_string(count) + " exceeds the data");
        if (marker == kVectorObject) {
            std::string typeName;
            // The type name is dropped, yet it must go through readStringBody() because it may
            // take an index in the string table.
            if (!readStringBody(typeName)) return false;
        }
        if (!in_->enter()) return false;
        ValueArray items;
        items.reserve(ByteInput::reserveFor(count));
        for (std::size_t i = 0; i < count; ++i) {
            Value v;
            if (marker == kVectorObject) {
                if (!read(v)) return false;
            } else if (marker == kVectorDouble) {
                double d = 0;
                // Numeric items carry no marker and bypass read(), so the charge per value is made
                // here.
                if (!in_->f64(d) || !in_->charge(ByteInput::kValueCost)) return false;
                v = Value(d);
            } else {
                std::uint32_t u = 0;
                if (!in_->u32(u) || !in_->charge(ByteInput::kValueCost)) return false;
                v = marker == kVectorInt ? Value(static_cast<double>(static_cast<std::int32_t>(u))) : Value(static_cast<double>(u));
            }
            items.push_back(std::move(v));
        }
        in_->leave();
        value = Value(std::move(items));
        return true;
    });
}

// Once read() returns false an error is on record, so error() may be called. Leftover bytes are an
// error too, reported at the first one.
AmfResult<Value> decodeAmf3(std::string_view bytes, AmfLimits limits) {
    ByteInput in(bytes, limits);
    Amf3Reader reader(in);
    Value v;
    if (!reader.read(v)) return in.error();
    if (!in.atEnd()) return AmfError{"trailing bytes after the value", in.position()};
    return v;
}

}  // namespace platform
