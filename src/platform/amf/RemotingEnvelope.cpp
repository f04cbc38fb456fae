/*
 * Turns remoting packets into bytes and back. Each value is encoded in a writer of its own and
 * then copied behind its length, so the length is known and no reference can point into another
 * value. Decoding runs one reader over the whole packet and resets its reference tables before
 * each value. encodeRemotingRequest() writes its packet directly instead of going through
 * RemotingMessage, because it chooses the AMF3 form of each argument separately. Decoding errors
 * collect in the reader's input, from which the result takes message and offset.
 */
#include "platform/amf/RemotingEnvelope.h"

#include <algorithm>
#include <charconv>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Writer.h"

namespace platform {

namespace {
// The first byte of an AMF0 value that switches to AMF3.
constexpr std::uint8_t kAvmPlus = 0x11;
// The 32 bits of -1, written where a length is not given.
constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

std::string encodeValue(const Value& value, AmfEncoding encoding) {
    Amf0Writer w;
    if (encoding == AmfEncoding::Amf3)
        w.writeAmf3(value);
    else
        w.writeValue(value);
    return w.take();
}

void writeFramedValue(Amf0Writer& out, const std::string& valueBytes) {
    // A size that does not fit below the marker for an unknown length is sent as unknown; the
    // value's bytes follow in full either way.
    out.output().u32(valueBytes.size() >= kUnknownLength ? kUnknownLength : static_cast<std::uint32_t>(valueBytes.size()));
    out.output().raw(valueBytes);
}

// The length before a value is only a hint (gateways write -1 or get it wrong); the value
// itself says where it ends.
bool readFramedValue(Amf0Reader& reader, Value& value, AmfEncoding& encoding) {
    ByteInput& in = reader.input();
    std::uint32_t length = 0;
    if (!in.u32(length)) return false;
    std::uint8_t marker = 0;
    // Only peeks, so the marker is still there for readValue(), which needs it to switch to AMF3.
    encoding = in.peek(marker) && marker == kAvmPlus ? AmfEncoding::Amf3 : AmfEncoding::Amf0;
    // References count from the start of each value; entries left from the value before would
    // shift every index.
    reader.resetReferences();
    auto r = reader.readValue();
    if (!r) return false;
    value = std::move(r).value();
    return true;
}
}  // namespace

std::string encodeRemotingMessage(const RemotingMessage& message) {
    Amf0Writer out;
    out.output().u16(message.version);
    // The count has 16 bits, and the loop stops at the same bound, so the two agree: 70000 headers
    // give a count of 65535 and as many entries. Bodies are written the same way.
    out.output().u16(static_cast<std::uint16_t>(std::min<std::size_t>(message.headers.size(), 0xFFFF)));
    for (std::size_t i = 0; i < message.headers.size() && i < 0xFFFF; ++i) {
        const auto& h = message.headers[i];
        out.writeUtf8(h.name);
        out.output().u8(h.mustUnderstand ? 1 : 0);
        writeFramedValue(out, encodeValue(h.value, h.encoding));
    }
    out.output().u16(static_cast<std::uint16_t>(std::min<std::size_t>(message.bodies.size(), 0xFFFF)));
    for (std::size_t i = 0; i < message.bodies.size() && i < 0xFFFF; ++i) {
        const auto& b = message.bodies[i];
        out.writeUtf8(b.target);
        out.writeUtf8(b.response);
        writeFramedValue(out, encodeValue(b.value, b.encoding));
    }
    return out.take();
}

AmfResult<RemotingMessage> decodeRemotingMessage(std::string_view bytes, AmfLimits limits) {
    Amf0Reader reader(bytes, limits);
    ByteInput& in = reader.input();
    RemotingMessage message;
    // Keeps an error the reader has already recorded, as it names the exact cause and place, and
    // sets the general one only when there is none.
    auto failure = [&]() -> AmfResult<RemotingMessage> {
        if (!in.failed()) in.fail("bad remoting packet");
        return in.error();
    };

    std::uint16_t count = 0;
    if (!in.u16(message.version)) return failure();
    if (message.version != 0 && message.version != 3) {
        // Reports offset 0, where the version stands, rather than the position after it.
        in.failAt(0, "unknown remoting packet version " + std::to_string(message.version));
        return failure();
    }
    if (!in.u16(count)) return failure();
    // The count comes from the packet, so nothing is reserved for it: a count that is too high
    // simply fails at the first read past the end.
    for (std::uint16_t i = 0; i < count; ++i) {
        RemotingHeader h;
        auto name = reader.readUtf8();
        if (!name) return failure();
        h.name = std::move(name).value();
        std::uint8_t must = 0;
        if (!in.u8(must) || !readFramedValue(reader, h.value, h.encoding)) return failure();
        h.mustUnderstand = must != 0;
        message.headers.push_back(std::move(h));
    }
    if (!in.u16(count)) return failure();
    for (std::uint16_t i = 0; i < count; ++i) {
        RemotingBody b;
        auto target = reader.readUtf8();
        if (!target) return failure();
        auto response = reader.readUtf8();
        if (!response) return failure();
        b.target = std::move(target).value();
        b.response = std::move(response).value();
        if (!readFramedValue(reader, b.value, b.encoding)) return failure();
        message.bodies.push_back(std::move(b));
    }
    if (!in.atEnd()) {
        in.fail("trailing bytes after the remoting packet");
        return failure();
    }
    return message;
}

std::string encodeRemotingRequest(std::string_view target, std::string_view response, const ValueArray& arguments) {
    Amf0Writer value;
    // The array is written by hand because each element needs its own switch to AMF3 and its own
    // choice between array and object form.
    value.output().u8(0x0A);  // strict array
    value.output().u32(static_cast<std::uint32_t>(arguments.size()));
    for (const auto& argument : arguments) {
        // A new writer per argument, so that no argument refers back to an earlier one.
        Amf3Writer amf3;
        if (argument.isObject() && argument.objectRef().className.empty())
            amf3.writeArray(argument.objectRef());
        else
            amf3.writeValue(argument);
        value.writeAmf3Encoded(amf3.bytes());
    }

    Amf0Writer out;
    out.output().u16(3);
    out.output().u16(0);  // no headers
    out.output().u16(1);
    out.writeUtf8(target);
    out.writeUtf8(response);
    writeFramedValue(out, value.bytes());
    return out.take();
}

// For "/12/onResult" the second slash is at 3, which gives number "12" and kind "onResult". "/12"
// has no second slash and is refused, as is "/12/onResult/x", whose kind is "onResult/x".
std::optional<ReplyTarget> parseReplyTarget(std::string_view target) {
    if (target.size() < 3 || target[0] != '/') return std::nullopt;
    std::size_t slash = target.find('/', 1);
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view number = target.substr(1, slash - 1);
    std::string_view kind = target.substr(slash + 1);
    ReplyTarget t;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), t.callNumber);
    // from_chars stops at the first character that is not a digit, so "1x" is caught by the end
    // check; 4294967296 does not fit 32 bits and is caught by the error code.
    if (ec != std::errc{} || end != number.data() + number.size() || number.empty()) return std::nullopt;
    if (kind == "onResult")
        t.isResult = true;
    else if (kind != "onStatus")
        return std::nullopt;
    return t;
}

}  // namespace platform
