/*
 * Turns the raw data of two shared objects into typed records, walking each record with a
 * RecordReader that constant field descriptors steer. Both seat decoders go through readSeatSlot
 * and so judge a slot by the same rules. In decodeSeatSlots a bad slot costs only itself, while
 * one fault in the jackpot data refuses that whole record.
 */
#include "table/protocol/SharedSlots.h"

#include "table/protocol/RecordReader.h"

namespace table::protocol {

using platform::Value;

namespace {

constexpr Presence kOptional = Presence::Optional;

struct SeatSlotFields {
    TextField name{"name", kMaxNameBytes, kOptional};
    NumberField loc{"loc", kSeatNumber};
    NumberField credits{"credits", kAnyNumber, Presence::Required, 0, NumberForm::NumberOrText};
    NumberField totalpoints{"totalpoints", kAnyNumber, kOptional, 0, NumberForm::NumberOrText};
    NumberField stamp{"stamp", kStamp, kOptional};
    TextField nrjocuri{"nrjocuri", kMaxShortTextBytes, kOptional};
    TextField biggestwin{"biggestwin", kMaxShortTextBytes, kOptional};
    NumberField ready{"ready", kAnyNumber, kOptional};
    NumberField inJoc{"inJoc", kAnyNumber, kOptional};
    NumberField user_id{"user_id"};
    NumberField idu{"idu"};
    TextField thumb{"thumb", kMaxFileNameBytes, kOptional};
    NumberField faceBookId{"faceBookId", kAnyFinite, kOptional, 0, NumberForm::NumberOrText};
};
constexpr SeatSlotFields kSlot;

struct JackpotFields {
    NumberField puncte{"puncte", kAnyNumber, kOptional};
    TextField hand{"hand", kMaxHandTextBytes, kOptional};
    TextField tip{"tip", kMaxShortTextBytes, kOptional};
};
constexpr JackpotFields kJackpot;

Checked<SeatSlot> readSeatSlot(const Value& slot, const std::string& path) {
    SeatSlot s;
    if (slot.isNone()) return s;  // a slot without a record has no name either
    RecordReader in(slot, path);
    s.name = in.text(kSlot.name);
    // Ends on a bad name as well as on a free slot: finish gives the fault in the first case and
    // the empty record in the second. Were loc and credits read before this, a free slot without
    // them would be refused.
    if (!in.ok() || s.isFree()) return in.finish(std::move(s));
    s.loc = static_cast<int>(in.number(kSlot.loc));
    s.credits = in.number(kSlot.credits);
    s.totalpoints = in.maybeNumber(kSlot.totalpoints);
    s.stamp = static_cast<int>(in.number(kSlot.stamp));
    s.nrjocuri = in.maybeNumberOrText(kSlot.nrjocuri);
    s.biggestwin = in.maybeNumberOrText(kSlot.biggestwin);
    s.ready = in.number(kSlot.ready);
    s.inJoc = in.number(kSlot.inJoc);
    s.user_id = in.number(kSlot.user_id);
    s.idu = in.number(kSlot.idu);
    s.thumb = in.text(kSlot.thumb);
    s.faceBookId = in.number(kSlot.faceBookId);
    return in.finish(std::move(s));
}

}  // namespace

Checked<SeatSlot> decodeSeatSlot(const Value& slot) { return readSeatSlot(slot, "users.slot"); }

SeatSlots decodeSeatSlots(const platform::ValueObject& users) {
    SeatSlots out;
    std::size_t index = 0;
    for (const auto& [key, value] : users) {
        std::string path = "users[" + std::to_string(index) + "]";
        // The count is compared before it is raised, so kMaxSeatSlots entries pass and the next
        // one adds a single fault for the whole object; slots read before it are kept.
        if (index++ == kMaxSeatSlots) {
            out.refused.push_back({ProtocolErrorKind::TooLong, "users",
                                   std::to_string(users.size()) + " slots, at most " + std::to_string(kMaxSeatSlots)});
            break;
        }
        // The fault gives position and length only, which keeps an overlong key out of the
        // message.
        if (key.size() > kMaxShortTextBytes) {
            out.refused.push_back({ProtocolErrorKind::TooLong, path, "a slot key of " + std::to_string(key.size()) + " bytes"});
            continue;
        }
        Checked<SeatSlot> slot = readSeatSlot(value, path);
        if (slot) out.slots.emplace_back(key, std::move(slot).value());
        else out.refused.push_back(slot.error());
    }
    return out;
}

Checked<JackpotState> decodeJackpot(const platform::ValueObject& jackPotSO) {
    // The reader works on this value in place and takes no temporary, so the value needs a name
    // and must outlive `in`.
    Value slots(jackPotSO);
    RecordReader in(slots, "jackPotSO");
    JackpotState j;
    j.puncte = in.maybeNumber(kJackpot.puncte);
    j.hand = in.text(kJackpot.hand);
    j.tip = in.text(kJackpot.tip);
    return in.finish(std::move(j));
}

}  // namespace table::protocol
