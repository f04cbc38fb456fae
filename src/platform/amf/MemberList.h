// Collects the members of an object while it is decoded, straight into the ValueObject: a
// repeated key keeps its first place and takes the last value, without the quadratic search
// of ValueObject::set on large objects.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Value.h"

namespace platform {

class MemberList {
public:
    // `expected`: how many members the object will likely have (a reservation, not a limit).
    explicit MemberList(std::size_t expected) { object_.reserve(expected); }

    void add(std::string key, Value value) {
        if (index_.empty()) {
            // A scan while the object is small, and only when a key of the same length and
            // ends has been seen: repeated keys are rare, the scan is not.
            std::uint64_t bit = std::uint64_t{1} << (sketch(key) & 63);
            if (seen_ & bit) {
                if (Value* existing = object_.find(key)) {
                    *existing = std::move(value);
                    return;
                }
            }
            seen_ |= bit;
            object_.append(std::move(key), std::move(value));
            if (object_.size() == kLinearLimit)
                for (std::size_t i = 0; i < object_.size(); ++i) index_.emplace(object_.entries()[i].first, i);
            return;
        }
        auto [it, added] = index_.emplace(key, object_.size());
        if (!added) {
            // The entry lives in object_, which is not const: writing through entries() is sound
            // and spares the scan that find() would make.
            const_cast<Value&>(object_.entries()[it->second].second) = std::move(value);
            return;
        }
        object_.append(std::move(key), std::move(value));
    }

    std::size_t size() const { return object_.size(); }

    ValueObject build(std::string className) {
        object_.className = std::move(className);
        return std::move(object_);
    }

private:
    static constexpr std::size_t kLinearLimit = 16;  // below it a scan beats hashing

    static std::size_t sketch(const std::string& key) {
        if (key.empty()) return 0;
        return key.size() * 7 + static_cast<unsigned char>(key.front()) * 3 + static_cast<unsigned char>(key.back());
    }

    ValueObject object_;
    std::uint64_t seen_ = 0;  // sketches of the keys so far
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace platform
