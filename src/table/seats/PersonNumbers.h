// How the table writes a seated player's public numbers into the player-info cache
// (`puncteArray`), for the player card: large numbers shortened to one decimal with " M" or
// " k", cut rather than rounded, small ones kept as numbers and texts kept as they came. The
// own chips at the table alone keep two decimals in thousands.
#pragma once

#include "platform/Value.h"
#include "table/protocol/RecordTypes.h"

namespace table::seats {

// 1,000,000 and up: floor(v / 100000) / 10 " M"; 10,000 and up: floor(v / 100) / 10 " k";
// below that the number itself; a text unchanged.
platform::Value personNumber(const protocol::NumberOrText& value);
platform::Value personNumber(double value);
// The own chips at the table: floor(v / 10) / 100 " k" from 10,000 up to 1,000,000; the other
// ranges as personNumber.
platform::Value ownChipsNumber(double value);

}  // namespace table::seats
