/*
 * Turns a Value tree into a compact byte string and back. The bytes are a format version, then one
 * tag per value followed by its payload; arrays and objects write a count and then their children,
 * recursively. Encoder and Decoder mirror each other tag by tag and check the same limits on
 * bytes, depth and object keys, so a change to one side needs the same change in the other.
 * Decoding checks each length against the input that remains before using it, and a failure yields
 * an error text and no value.
 */
#include "platform/store/StoredValueCodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace platform {
namespace {

// The decoder accepts this version alone. Raising it without still reading the old one makes
// SqliteLocalStore treat existing files as damaged and set them aside.
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::size_t kMaxReserve = 256;  // items set aside before they arrive

// These numbers are stored in files, so a tag must keep its value; new kinds need new numbers.
// True and false have tags of their own and carry no payload.
enum Tag : std::uint8_t {
    kUndefined = 0,
    kNull = 1,
    kFalse = 2,
    kTrue = 3,
    kNumber = 4,
    kString = 5,
    kArray = 6,
    kObject = 7,
    kDate = 8,
    kBytes = 9,
};

// Writes seven bits per byte, lowest first, with the top bit set on all but the last. 300 becomes
// AC 02: its low seven bits are 2C, plus 80, and 300 >> 7 leaves 2. Zero still takes one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Stores the exact bit pattern, lowest byte first whatever the machine's byte order, so NaN and
// negative zero survive. 1.0 ends in F0 3F after six zero bytes.
void putDouble(std::string& out, double d) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

void putText(std::string& out, std::string_view s) {
    putVarint(out, s.size());
    out.append(s);
}

class Encoder {
public:
    // The output may already hold bytes, so sizes are measured from where this encoder starts. The
    // limits are kept by reference and must outlive it.
    Encoder(std::string& out, const StoredValueLimits& limits) : out_(out), limits_(limits), start_(out.size()) {}

    bool run(const Value& v, std::string* error) {
        if (!put(v, 0)) {
            if (error) *error = error_;
            return false;
        }
        return true;
    }

private:
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // Appends the value and its children. On failure a partial encoding stays in the output, which
    // encodeStoredValue cuts off.
    bool put(const Value& v, std::size_t depth) {
        // Checked before each value, which stops a large tree early but does not count the value
        // about to be written. With a limit of 10, a lone string of 20 characters passes here and
        // is caught by the final check in encodeStoredValue.
        if (out_.size() - start_ > limits_.maxBytes) return fail("value larger than the store allows");
        switch (v.type()) {
            case Value::Type::Undefined: out_.push_back(static_cast<char>(kUndefined)); return true;
            case Value::Type::Null: out_.push_back(static_cast<char>(kNull)); return true;
            case Value::Type::Boolean: out_.push_back(static_cast<char>(v.boolOr(false) ? kTrue : kFalse)); return true;
            case Value::Type::Number:
                out_.push_back(static_cast<char>(kNumber));
                putDouble(out_, v.numberOr(0));
                return true;
            case Value::Type::Date:
                out_.push_back(static_cast<char>(kDate));
                putDouble(out_, v.dateMillis());
                return true;
            case Value::Type::String:
                out_.push_back(static_cast<char>(kString));
                putText(out_, v.stringRef());
                return true;
            case Value::Type::Bytes: {
                const auto& b = v.bytesRef();
                out_.push_back(static_cast<char>(kBytes));
                putVarint(out_, b.size());
                out_.append(reinterpret_cast<const char*>(b.data()), b.size());
                return true;
            }
            case Value::Type::Array: {
                // The root has depth 0, so a limit of 2 allows an array within an array but not a
                // third. Plain values inside the innermost one are still allowed. This also bounds
                // the recursion.
                if (depth >= limits_.maxDepth) return fail("value nested too deeply");
                const auto& items = v.arrayRef();
                out_.push_back(static_cast<char>(kArray));
                putVarint(out_, items.size());
                for (const auto& item : items)
                    if (!put(item, depth + 1)) return false;
                return true;
            }
            case Value::Type::Object: {
                if (depth >= limits_.maxDepth) return fail("value nested too deeply");
                const auto& obj = v.objectRef();
                if (obj.size() > limits_.maxObjectKeys) return fail("object with too many keys");
                out_.push_back(static_cast<char>(kObject));
                // The class name precedes the count, and the decoder reads them in that order.
                // Without a name it costs one zero byte.
                putText(out_, obj.className);
                putVarint(out_, obj.size());
                for (const auto& [key, item] : obj) {
                    putText(out_, key);
                    if (!put(item, depth + 1)) return false;
                }
                return true;
            }
        }
        return fail("unknown value type");
    }

    std::string& out_;
    const StoredValueLimits& limits_;
    std::size_t start_;
    std::string error_;
};

class Decoder {
public:
    Decoder(std::string_view in, const StoredValueLimits& limits) : in_(in), limits_(limits) {}

    std::optional<Value> run(std::string* error) {
        std::optional<Value> v;
        if (in_.size() > limits_.maxBytes) {
            error_ = "value larger than the store allows";
        } else if (in_.empty() || static_cast<std::uint8_t>(in_[0]) != kFormatVersion) {
            error_ = in_.empty() ? "empty value" : "unknown value format";
        } else {
            pos_ = 1;
            Value out;
            if (get(out, 0)) {
                // The value must use up the input exactly; leftover bytes mean the data is not
                // what the encoder wrote, so the decoded value is dropped.
                if (pos_ != in_.size())
                    error_ = "trailing bytes after the value";
                else
                    v = std::move(out);
            }
        }
        if (!v && error) *error = error_;
        return v;
    }

private:
    bool fail(const char* why) {
        // Keeps the first reason, the one closest to where decoding stopped.
        if (error_.empty()) error_ = why;
        return false;
    }
    std::size_t remaining() const { return in_.size() - pos_; }

    bool byte(std::uint8_t& b) {
        if (remaining() < 1) return fail("value cut short");
        b = static_cast<std::uint8_t>(in_[pos_++]);
        return true;
    }

    // Reads at most ten bytes and fails if the number does not end within them.
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!byte(b)) return false;
            // Nine bytes give 63 bits, so the tenth may add only the lowest bit; more would be
            // shifted out and silently change the length.
            if (shift == 63 && (b & 0x7e)) return fail("length out of range");
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return fail("length out of range");
    }

    // A length of raw bytes that must still be present in the input.
    bool length(std::size_t& n) {
        std::uint64_t v;
        if (!varint(v)) return false;
        // Compared as 64 bits before narrowing, so a huge length cannot wrap to a small one where
        // size_t is narrower. Afterwards the position plus n stays inside the input.
        if (v > remaining()) return fail("length beyond the end of the value");
        n = static_cast<std::size_t>(v);
        return true;
    }

    bool number(double& d) {
        if (remaining() < 8) return fail("value cut short");
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += 8;
        d = std::bit_cast<double>(bits);
        return true;
    }

    // The view points into the input and copies nothing, so it is valid only as long as the
    // caller's bytes are. text() makes the owning copy.
    bool textView(std::string_view& s) {
        std::size_t n;
        if (!length(n)) return false;
        s = in_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool text(std::string& s) {
        std::string_view view;
        if (!textView(view)) return false;
        s.assign(view);
        return true;
    }

    // Reads one tag and its payload, calling itself for children. The output is assigned only once
    // the whole value has been read, so a failure leaves it as it was.
    bool get(Value& out, std::size_t depth) {
        std::uint8_t tag;
        if (!byte(tag)) return false;
        switch (tag) {
            case kUndefined: out = Value(); return true;
            case kNull: out = Value::null(); return true;
            case kFalse: out = Value(false); return true;
            case kTrue: out = Value(true); return true;
            case kNumber: {
                double d;
                if (!number(d)) return false;
                out = Value(d);
                return true;
            }
            case kDate: {
                double d;
                if (!number(d)) return false;
                out = Value::date(d);
                return true;
            }
            case kString: {
                std::string s;
                if (!text(s)) return false;
                out = Value(std::move(s));
                return true;
            }
            case kBytes: {
                std::size_t n;
                if (!length(n)) return false;
                const auto* p = reinterpret_cast<const std::uint8_t*>(in_.data() + pos_);
                out = Value::bytes(std::vector<std::uint8_t>(p, p + n));
                pos_ += n;
                return true;
            }
            case kArray: {
                if (depth >= limits_.maxDepth) return fail("value nested too deeply");
                std::size_t count;
                // Every item takes at least one byte, so the count is bounded by what remains.
                if (!length(count)) return false;
                ValueArray items;
                // Nested arrays may each claim everything that remains: room grows with what
                // arrives, not with what is claimed.
                items.reserve(std::min<std::size_t>(count, kMaxReserve));
                for (std::size_t i = 0; i < count; ++i) {
                    Value item;
                    if (!get(item, depth + 1)) return false;
                    items.push_back(std::move(item));
                }
                out = Value(std::move(items));
                return true;
            }
            case kObject: {
                if (depth >= limits_.maxDepth) return fail("value nested too deeply");
                ValueObject obj;
                if (!text(obj.className)) return false;
                std::size_t count;
                // A key length and a tag at least: two bytes per entry.
                if (!length(count)) return false;
                // This tightens the check just made, which allowed one byte per entry: with 10
                // bytes left, a count of 6 passes that one but fails here, as only 5 entries can
                // fit.
                if (count > remaining() / 2) return fail("length beyond the end of the value");
                if (count > limits_.maxObjectKeys) return fail("object with too many keys");
                // Repeats are found by a set of views into the input: a search of the object
                // per key would make an object of 4096 keys cost 8 million comparisons.
                obj.reserve(std::min<std::size_t>(count, kMaxReserve));
                std::unordered_set<std::string_view> keys;
                keys.reserve(std::min<std::size_t>(count, kMaxReserve));
                for (std::size_t i = 0; i < count; ++i) {
                    std::string_view key;
                    Value item;
                    if (!textView(key) || !get(item, depth + 1)) return false;
                    // The set has already ruled out repeats when append runs, so entries keep
                    // their stored order without a search of the object.
                    if (!keys.insert(key).second) return fail("key repeated in an object");
                    obj.append(std::string(key), std::move(item));
                }
                out = Value(std::move(obj));
                return true;
            }
            default: return fail("unknown value tag");
        }
    }

    std::string_view in_;
    const StoredValueLimits& limits_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// Appends to the output, keeping what was there. On failure it is cut back to its old length, so
// callers never see half a value.
bool encodeStoredValue(const Value& value, std::string& out, std::string* error, const StoredValueLimits& limits) {
    const std::size_t start = out.size();
    out.push_back(static_cast<char>(kFormatVersion));
    Encoder enc(out, limits);
    // The last size check counts the version byte too, as the decoder's does, so what passes here
    // is not refused as too large when read under the same limits.
    if (!enc.run(value, error) || out.size() - start > limits.maxBytes) {
        if (error && error->empty()) *error = "value larger than the store allows";
        out.resize(start);
        return false;
    }
    return true;
}

std::optional<Value> decodeStoredValue(std::string_view bytes, std::string* error, const StoredValueLimits& limits) {
    return Decoder(bytes, limits).run(error);
}

}  // namespace platform
