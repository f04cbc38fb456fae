// What the people lists make of one `personListEntry`: the five text lines of its row, its two
// picture addresses, the `personRecord` the player card reads from the scene's `puncteArray`,
// the player's own entry of a top list (which comes without name, id and picture), and the
// entries of a player search reply (keys `u<i>`, `uid<i>`, ... for each result).
#pragma once

#include <string>

#include "app/SceneState.h"
#include "platform/Value.h"
#include "platform/net/FormCodec.h"
#include "table/seats/SeatPictures.h"

namespace lobby::people {

enum class ListKind { Friends, Inbox, Search, Top };

// The row view's lines `t`, `t2`, `p`, `p2` and `nn` (plain text).
struct RowTexts {
    std::string t, t2, p, p2, nn;
};

// The lines of the entry at position `k` (from 0) of a list of that kind.
RowTexts rowTexts(ListKind kind, const platform::Value& entry, int k, const app::Lists& lists);

struct EntryPictures {
    std::string small, large;
};
// An empty `thumb` is "default.jpg"; `fid` counts when it is neither missing, nor empty, nor 0.
EntryPictures entryPictures(const platform::Value& entry, const table::seats::PictureHosts& hosts);

// A top-list entry without `username` is the player's own: it takes the own name, account id
// and picture file name. Any other entry comes back as it is.
platform::Value withOwnIdentity(platform::Value entry, const app::Identity& me);

// The card's record of the entry: `total`, `lamasa`, `nj`, `bw`, `lastSeenAt` and `uid` where
// the entry has them, and `thumb`, the large picture's address.
platform::Value personRecord(const platform::Value& entry, const std::string& largePicture);

// The `nr` results of a search reply as list entries, all values text. At most as many as the
// reply has fields, so a count the reply does not back costs nothing.
platform::Value searchResults(const platform::FormData& reply);

}  // namespace lobby::people
