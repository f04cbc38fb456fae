// Byte-level input and output shared by the AMF0 and AMF3 codecs: big-endian integers and
// doubles, a bounded cursor that records the first error with its offset, and the nesting and
// expansion budget of one decode.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/amf/AmfResult.h"

namespace platform {

class ByteInput {
public:
    ByteInput(std::string_view data, AmfLimits limits = {}) : data_(data), limits_(limits) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    std::string_view data() const { return data_; }

    bool u8(std::uint8_t& out) {
        if (!need(1)) return false;
        out = static_cast<std::uint8_t>(data_[pos_++]);
        return true;
    }
    bool peek(std::uint8_t& out) const {
        if (pos_ >= data_.size()) return false;
        out = static_cast<std::uint8_t>(data_[pos_]);
        return true;
    }
    bool u16(std::uint16_t& out) {
        if (!need(2)) return false;
        out = static_cast<std::uint16_t>((byteAt(0) << 8) | byteAt(1));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& out) {
        if (!need(4)) return false;
        out = (std::uint32_t(byteAt(0)) << 24) | (std::uint32_t(byteAt(1)) << 16) | (std::uint32_t(byteAt(2)) << 8) |
              std::uint32_t(byteAt(3));
        pos_ += 4;
        return true;
    }
    bool f64(double& out) {
        if (!need(8)) return false;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | byteAt(i);
        pos_ += 8;
        out = std::bit_cast<double>(bits);
        return true;
    }
    bool bytes(std::size_t count, std::string_view& out) {
        if (!need(count)) return false;
        out = data_.substr(pos_, count);
        pos_ += count;
        return true;
    }

    // Records the first error (at the current position) and returns false, so that every
    // reader can end with `return in.fail(...)`.
    bool fail(std::string message) { return failAt(pos_, std::move(message)); }
    bool failAt(std::size_t offset, std::string message) {
        if (!error_) error_ = AmfError{std::move(message), offset};
        return false;
    }
    bool failed() const { return error_.has_value(); }
    const AmfError& error() const { return *error_; }
    void clearError() { error_.reset(); }

    // Nesting: enter() before the members of an object or array, leave() after.
    bool enter() {
        if (depth_ >= limits_.maxDepth) return fail("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
        ++depth_;
        if (depth_ > deepest_) deepest_ = depth_;
        return true;
    }
    void leave() { --depth_; }

    // A referenced object lands wherever the reference is, so its own height counts again
    // there: the decoded value stays within the nesting limit, not just the wire form.
    struct Mark {
        std::size_t depth = 0;
        std::size_t savedDeepest = 0;
        std::size_t expanded = 0;
    };
    // Before an object that may be referenced later; `finish` gives its height and cost.
    Mark start() {
        Mark m{depth_, deepest_, expanded_};
        deepest_ = depth_;
        return m;
    }
    void finish(const Mark& m, std::size_t& height, std::size_t& cost) {
        height = deepest_ - m.depth;
        cost = expanded_ - m.expanded;
        if (m.savedDeepest > deepest_) deepest_ = m.savedDeepest;
    }
    // Places a referenced object of this height and cost at the current depth.
    bool placeReference(std::size_t height, std::size_t cost) {
        if (depth_ + height > limits_.maxDepth)
            return fail("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
        if (depth_ + height > deepest_) deepest_ = depth_ + height;
        return charge(cost);
    }
    // Expansion budget, see AmfLimits.
    static constexpr std::size_t kValueCost = 16;
    bool charge(std::size_t cost) {
        if (cost > limits_.maxExpandedBytes - expanded_) return fail("decoded value larger than the limit");
        expanded_ += cost;
        return true;
    }
    std::size_t expanded() const { return expanded_; }

    // How many items to set room aside for when the input claims `claimed`. A claim is checked
    // against the bytes left, but each level of nesting may claim all of them at once; beyond
    // this the container grows with what actually arrives.
    static constexpr std::size_t kMaxReserve = 256;
    static std::size_t reserveFor(std::size_t claimed) { return std::min(claimed, kMaxReserve); }

private:
    bool need(std::size_t count) {
        if (count > remaining()) return fail("unexpected end of data");
        return true;
    }
    unsigned byteAt(std::size_t i) const { return static_cast<std::uint8_t>(data_[pos_ + i]); }

    std::string_view data_;
    std::size_t pos_ = 0;
    AmfLimits limits_;
    std::size_t depth_ = 0;
    std::size_t deepest_ = 0;
    std::size_t expanded_ = 0;
    std::optional<AmfError> error_;
};

class ByteOutput {
public:
    void u8(std::uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) {
        char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        buf_.append(b, 4);
    }
    void f64(double v) {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        char b[8];
        for (int i = 7; i >= 0; --i, bits >>= 8) b[i] = static_cast<char>(bits & 0xFF);
        buf_.append(b, 8);
    }
    void raw(std::string_view bytes) { buf_.append(bytes); }

    const std::string& bytes() const { return buf_; }
    std::string take() { return std::move(buf_); }
    std::size_t size() const { return buf_.size(); }
    void clear() { buf_.clear(); }

private:
    std::string buf_;
};

}  // namespace platform
