/*
 * Translates shared-object messages between SharedObjectMessage and their byte form. The byte form
 * is a header (name, version, flags and a reserved word) followed by events, each with a type byte
 * and a 32-bit length ahead of its body. The encoder builds each body apart so that it can write
 * the length first. The decoder cuts each body out by that length and gives it a reader of its
 * own. The two switches mirror each other, so a change to one event's layout has to be made in
 * both.
 */
#include "platform/rtmp/RtmpSharedObjectMessage.h"

#include <algorithm>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"

namespace platform {

namespace {
constexpr std::uint32_t kPersistentFlag = 2;
// Nesting depth of 32 and 16 MiB (16777216 bytes) of expanded data; the decoder spreads the second
// figure over the whole message.
constexpr AmfLimits kLimits{32, 16u << 20};
}  // namespace

// A message named "a" with a single Use event takes 20 bytes: 2 + 1 for the name, three words of
// 4, then 5 for an event with an empty body.
std::string encodeSharedObjectMessage(const SharedObjectMessage& m) {
    ByteOutput out;
    out.u16(static_cast<std::uint16_t>(m.name.size()));
    out.raw(m.name);
    out.u32(m.version);
    out.u32(m.persistent ? kPersistentFlag : 0);
    out.u32(0);
    for (const SharedObjectEvent& e : m.events) {
        // A fresh writer per event, because the length goes out before the body and is known only
        // once the body is complete.
        Amf0Writer body;
        switch (e.type) {
        case SharedObjectEvent::RequestChange:
        case SharedObjectEvent::Change:
            // Slot names are written with writeUtf8 and read back with readUtf8, while a method
            // name below is a full AMF value. The two forms are not interchangeable.
            body.writeUtf8(e.name);
            body.writeValue(e.value);
            break;
        case SharedObjectEvent::Success:
        case SharedObjectEvent::Remove:
        case SharedObjectEvent::RequestRemove:
            body.writeUtf8(e.name);
            break;
        case SharedObjectEvent::SendMessage:
            body.writeString(e.name);
            for (const Value& a : e.args) body.writeValue(a);
            break;
        case SharedObjectEvent::Status:
            for (const Value& a : e.args) body.writeValue(a);
            break;
        // Use, Release, Clear and UseSuccess have no body, so their length is 0.
        default:
            break;
        }
        out.u8(e.type);
        out.u32(static_cast<std::uint32_t>(body.bytes().size()));
        out.raw(body.bytes());
    }
    return out.take();
}

AmfResult<SharedObjectMessage> decodeSharedObjectMessage(std::string_view payload) {
    ByteInput in(payload);
    SharedObjectMessage m;
    std::uint16_t nameLength = 0;
    std::string_view name;
    std::uint32_t flags = 0, reserved = 0;
    // The order of these reads is the wire layout; the first one that runs short ends decoding
    // with the input's own error.
    if (!in.u16(nameLength) || !in.bytes(nameLength, name) || !in.u32(m.version) || !in.u32(flags) || !in.u32(reserved))
        return in.error();
    m.name.assign(name);
    m.persistent = (flags & kPersistentFlag) != 0;
    // Each event has reference tables of its own, but all of them spend one expansion budget;
    // otherwise a message could carry any number of events, each just under the limit.
    std::size_t budget = kLimits.maxExpandedBytes;
    // Charges a reader's expansion to the shared budget when the case is left, by an error return
    // or continue as well. It is declared after its reader, so it is destroyed first and the
    // reference still holds. The min stops the unsigned budget from wrapping: 100 left and 130
    // expanded gives 0.
    struct Spent {
        Amf0Reader& reader;
        std::size_t& budget;
        ~Spent() { budget -= std::min(budget, reader.input().expanded()); }
    };
    while (!in.atEnd()) {
        const std::size_t at = in.position();
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        std::string_view data;
        // The whole body is taken here, so the next event starts in the right place even if this
        // one is skipped or only partly read.
        if (!in.u8(type) || !in.u32(length) || !in.bytes(length, data)) return in.error();
        // The type byte and the length take 5 bytes. With an event at 15 and a reader error at
        // offset 3, the reported offset is 15 + 5 + 3 = 23.
        const std::size_t base = at + 5;
        auto fromReader = [base](const AmfError& e) { return AmfError{e.message, base + e.offset}; };
        SharedObjectEvent e;
        e.type = static_cast<SharedObjectEvent::Type>(type);
        switch (type) {
        case SharedObjectEvent::RequestChange:
        case SharedObjectEvent::Change: {
            Amf0Reader r(data, AmfLimits{kLimits.maxDepth, budget});
            Spent spent{r, budget};
            // An empty body gives no events at all; three slots give three events of the same
            // type.
            while (!r.atEnd()) {
                auto key = r.readUtf8();
                if (!key) return fromReader(key.error());
                auto value = r.readValue();
                if (!value) return fromReader(value.error());
                SharedObjectEvent slot;
                slot.type = e.type;
                slot.name = std::move(key).value();
                slot.value = std::move(value).value();
                m.events.push_back(std::move(slot));
            }
            // The slots are already stored, so e itself must not be added below.
            continue;
        }
        case SharedObjectEvent::Success:
        case SharedObjectEvent::Remove:
        case SharedObjectEvent::RequestRemove: {
            Amf0Reader r(data, AmfLimits{kLimits.maxDepth, budget});
            Spent spent{r, budget};
            // One name is read; bytes after it in the body are ignored.
            auto key = r.readUtf8();
            if (!key) return fromReader(key.error());
            e.name = std::move(key).value();
            break;
        }
        case SharedObjectEvent::SendMessage: {
            Amf0Reader r(data, AmfLimits{kLimits.maxDepth, budget});
            Spent spent{r, budget};
            auto method = r.readValue();
            if (!method) return fromReader(method.error());
            // readValue accepts other AMF types too, so the string check has to come before
            // stringRef.
            if (!method.value().isString()) return AmfError{"send message without a method name", base};
            e.name = method.value().stringRef();
            while (!r.atEnd()) {
                auto arg = r.readValue();
                if (!arg) return fromReader(arg.error());
                e.args.push_back(std::move(arg).value());
            }
            break;
        }
        case SharedObjectEvent::Status: {
            Amf0Reader r(data, AmfLimits{kLimits.maxDepth, budget});
            Spent spent{r, budget};
            while (!r.atEnd()) {
                auto arg = r.readValue();
                if (!arg) return fromReader(arg.error());
                e.args.push_back(std::move(arg).value());
            }
            break;
        }
        // The event is kept for its type alone, and a body, if one was sent, is not looked at.
        case SharedObjectEvent::Use:
        case SharedObjectEvent::Release:
        case SharedObjectEvent::Clear:
        case SharedObjectEvent::UseSuccess:
            break;
        default:
            continue;  // unknown: skipped
        }
        m.events.push_back(std::move(e));
    }
    return m;
}

}  // namespace platform
