/*
 * Turns server texts and replies into the numbers, labels and lists that the rooms screens use,
 * and decides room entry and reconnect waits. The functions hold no state: limits live in a
 * RoomLimits and room values in a Value, both owned by the caller.
 */
#include "lobby/rooms/RoomsRules.h"

#include <algorithm>
#include <cmath>

namespace lobby {

using platform::Value;

double RoomLimits::of(int room) const {
    switch (room) {
    case 2: return camera2Limit;
    case 3: return camera3Limit;
    case 4: return camera4Limit;
    default: return 0;
    }
}

void RoomLimits::takeTexts(const std::string& text2, const std::string& text3, const std::string& text5) {
    auto take = [](const std::string& text, double& limit) {
        const double n = platform::textToNumber(text);
        if (n > 0) limit = n;  // NaN, 0 and negative numbers leave the limit
    };
    take(text2, camera4Limit);
    take(text3, camera3Limit);
    take(text5, camera2Limit);
}

// An unknown room has limit 0, so it needs a balance above 0. With the default limit of 2500,
// exactly 2500 is refused for room 2.
bool roomAllowed(int room, double credits, const RoomLimits& limits) {
    return room == 1 || credits > limits.of(room);
}

std::string refusalLine(double limit, const std::string& text240, const std::string& text13) {
    return text240 + " " + platform::numberToText(limit) + " " + text13 + ".";
}

std::string roomLabel(const std::string& roomText, const Value& value) { return roomText + ": " + value.toText(); }

void takeRoomValues(const platform::FormData& reply, Value& camere) {
    if (!camere.isArray()) camere = Value::array();
    const double cnr = platform::textToNumber(reply.get("cnr"));
    // Written as a negation so that NaN is turned away too.
    if (!(cnr >= 1)) return;
    // A reply cannot name more rooms than it has fields.
    const auto last = static_cast<std::size_t>(std::min(std::floor(cnr), static_cast<double>(reply.pairs.size())));
    // Index 0 is never written: cnr 2 with cam1 and cam2 fills a list of size 3.
    auto& list = camere.mutableArray();
    for (std::size_t i = 1; i <= last; ++i) {
        const std::string key = "cam" + std::to_string(i);
        if (!reply.has(key)) continue;
        if (list.size() <= i) list.resize(i + 1);
        list[i] = Value(reply.get(key));
    }
}

platform::ValueArray slotsByTable(const platform::ValueObject& slots) {
    platform::ValueArray list;
    list.reserve(slots.size());
    // NaN has to be gone before the sort, as comparing with it breaks the ordering that
    // stable_sort requires.
    for (const auto& [key, slot] : slots)
        if (slot.isObject() && std::isfinite(slot["roomId"].toNumber())) list.push_back(slot);
    std::stable_sort(list.begin(), list.end(),
                     [](const Value& a, const Value& b) { return a["roomId"].toNumber() < b["roomId"].toNumber(); });
    return list;
}

// The early returns keep the shift between 1 and 4: 3 failures give 1000 << 2 = 4000 ms, 5 give
// 16000 ms.
int reopenDelayMs(int failures) {
    constexpr int kFirstMs = 1000, kMostMs = 30000;
    if (failures <= 1) return kFirstMs;
    if (failures >= 6) return kMostMs;  // 32 s would be past the cap
    return std::min(kFirstMs << (failures - 1), kMostMs);
}

}  // namespace lobby
