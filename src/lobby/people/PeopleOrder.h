// The orderings of the people lists: `arangeAr` for the friends, search and top lists (most
// points today first, then, among entries with none today, most total points) and `arangeAr2`
// for the inbox (most unread messages first, then the larger ordering key). Both are the same
// exchange sort over the list as received, and the lists depend on its exact steps: an entry
// with nothing today can change places with a later one that has less (a negative count) but
// more of the second measure.
#pragma once

#include "platform/Value.h"

namespace lobby::people {

// By `puncteazi`, then `puncte`.
platform::Value arangeAr(platform::Value list);
// By `nrmesaje`, then `idu`.
platform::Value arangeAr2(platform::Value list);

}  // namespace lobby::people
