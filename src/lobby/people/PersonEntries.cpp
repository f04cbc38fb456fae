/*
 * Turns raw list entries and search replies into the row texts, picture addresses and card records
 * of the people lists. `searchResults` unpacks the numbered fields of a reply into entries with
 * the same keys that `rowTexts`, `entryPictures` and `personRecord` read, so found players go the
 * same way as listed ones. Nothing is kept between calls.
 */
#include "lobby/people/PersonEntries.h"

#include <algorithm>
#include <cmath>

#include "services/FormatNumar.h"

namespace lobby::people {

using platform::Value;

namespace {

// A missing value shows as nothing.
std::string shown(const Value& v) { return v.isNone() ? "" : v.toText(); }
std::string points(const Value& v) { return services::formatNumar(shown(v)); }

// Leaves the key out instead of storing a none value, so that a reader can test the record for
// absence.
void copyWhenPresent(Value& to, const char* key, const Value& value) {
    if (!value.isNone()) to.set(key, value);
}

}  // namespace

RowTexts rowTexts(ListKind kind, const Value& entry, int k, const app::Lists& lists) {
    RowTexts r;
    r.t2 = "Username: " + shown(entry["username"]);
    // Position 0 reads "#1". A top list replaces this below with the entry's own `loc`.
    r.nn = "#" + std::to_string(k + 1);
    switch (kind) {
    case ListKind::Friends:
    case ListKind::Search:
        r.p = lists.lang(121) + " " + points(entry["puncteazi"]);
        r.p2 = lists.lang(40) + ": " + points(entry["puncte"]);
        break;
    case ListKind::Inbox:
        r.p = lists.lang(189) + ":  " + shown(entry["nrmesaje"]);
        break;
    case ListKind::Top:
        r.p2 = lists.lang(26) + ": " + points(entry["puncte"]);
        r.nn = "#" + shown(entry["loc"]);
        break;
    }
    return r;
}

EntryPictures entryPictures(const Value& entry, const table::seats::PictureHosts& hosts) {
    table::seats::PlayerPicture picture;
    picture.thumb = shown(entry["thumb"]);
    // A missing and an empty `thumb` both end up here, before either address is built.
    if (picture.thumb.empty()) picture.thumb = table::seats::kDefaultPicture;
    picture.socialId = table::seats::listSocialId(entry["fid"]);
    return {table::seats::smallPictureUrl(hosts, picture), table::seats::largePictureUrl(hosts, picture)};
}

Value withOwnIdentity(Value entry, const app::Identity& me) {
    if (!entry["username"].isNone()) return entry;
    entry.set("username", me.username);
    entry.set("uid", me.useru);
    entry.set("thumb", me.thumb);
    return entry;
}

Value personRecord(const Value& entry, const std::string& largePicture) {
    Value record = Value::object();
    copyWhenPresent(record, "total", entry["puncte"]);
    copyWhenPresent(record, "lamasa", entry["puncteazi"]);
    copyWhenPresent(record, "nj", entry["nj"]);
    copyWhenPresent(record, "bw", entry["bw"]);
    copyWhenPresent(record, "lastSeenAt", entry["lastSeenAt"]);
    // Set even when the entry had no `thumb`, so `addPlayerInfo` has an address to load for each
    // record made here.
    record.set("thumb", largePicture);
    copyWhenPresent(record, "uid", entry["uid"]);
    return record;
}

Value searchResults(const platform::FormData& reply) {
    const double nr = platform::textToNumber(reply.get("nr"));
    const double most = static_cast<double>(reply.pairs.size());
    // The limit is applied before the cast, which keeps the number within the field count: an `nr`
    // of 2.7 gives 2, and 1000000 in a reply of 19 fields gives 19. Zero, negative and NaN counts
    // fail `nr > 0` and give an empty list.
    const int count = nr > 0 ? static_cast<int>(std::min(std::floor(nr), most)) : 0;
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        list.push(Value::object({{"nume", reply.get("n" + n)},
                                 {"prenume", reply.get("p" + n)},
                                 {"thumb", reply.get("tt" + n)},
                                 {"username", reply.get("u" + n)},
                                 {"uid", reply.get("uid" + n)},
                                 {"lastSeenAt", reply.get("la" + n)},
                                 {"puncte", reply.get("c" + n)},
                                 {"puncteazi", reply.get("d" + n)},
                                 {"fid", reply.get("f" + n)}}));
    }
    return list;
}

}  // namespace lobby::people
