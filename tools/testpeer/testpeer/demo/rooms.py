"""The demo world's rooms and their cash tables: stakes, rules flags and who sits where.

The room lobby lists these tables and the table applications seat players at them; both meet
here, so a seat change at a table reaches the lobby of its room.
"""

from __future__ import annotations

import random
from dataclasses import dataclass, field
from typing import Callable, Optional

# Stake multipliers of each room's tables, in tenths (10 = normal stakes, 20 = double).
ROOM_TABLES: dict[int, list[int]] = {
    1: [10, 10, 10, 20],
    2: [20, 20, 40],
    3: [40, 100, 100],
    4: [100, 200],
}
# Tables whose buy-in must reach 40 % or 80 % of the table maximum: (room, table number).
MIN40_TABLES = {(2, 3)}
MIN80_TABLES = {(3, 3)}

BOT_NAMES = ["Andrei77", "MariaP", "Bogdan_K", "Elena22", "RaduR", "IoanaM", "Mihai_B", "AnaLu",
             "VladT", "Cristina9", "DanielS", "AlinaG", "SorinC", "IrinaV", "PaulD", "DianaF",
             "GeorgeN", "LauraH", "CostinA", "MonaE"]

MAX_SEATS = 9


@dataclass
class TableInfo:
    room: int
    number: int
    multiplu: int
    min40: bool = False
    min80: bool = False
    regula: bool = False
    bots: list = field(default_factory=list)    # the computer players who sit here
    seated: list = field(default_factory=list)  # names of everyone seated now

    @property
    def small_blind(self) -> int:
        return self.multiplu // 2

    @property
    def big_blind(self) -> int:
        return self.multiplu

    @property
    def max_buyin(self) -> int:
        return 100 * self.multiplu

    @property
    def min_buyin(self) -> int:
        if self.min80:
            return self.max_buyin * 80 // 100
        if self.min40:
            return self.max_buyin * 40 // 100
        return 15 * self.multiplu

    def lobby_slot(self) -> dict:
        """The table's slot of the room lobby's "chatRooms" shared object."""
        return {"roomId": self.number, "users": list(self.seated), "regula": self.regula,
                "min40": self.min40, "min80": self.min80, "multiplu": self.multiplu,
                "priv": False, "pass": ""}


class Casino:
    def __init__(self, rng: Optional[random.Random] = None) -> None:
        rng = rng or random.SystemRandom()
        self._tables: dict[tuple[int, int], TableInfo] = {}
        self._watchers: dict[int, list[Callable[[TableInfo], None]]] = {}
        for room, stakes in ROOM_TABLES.items():
            for number, multiplu in enumerate(stakes, start=1):
                bots = rng.sample(BOT_NAMES, rng.randint(3, 5))
                info = TableInfo(room, number, multiplu, (room, number) in MIN40_TABLES,
                                 (room, number) in MIN80_TABLES, bots=bots, seated=list(bots))
                self._tables[(room, number)] = info

    def rooms(self) -> list[int]:
        return sorted(ROOM_TABLES)

    def table(self, room: int, number: int) -> Optional[TableInfo]:
        return self._tables.get((room, number))

    def tables_in(self, room: int) -> list[TableInfo]:
        return [t for (r, _), t in sorted(self._tables.items()) if r == room]

    def room_value(self, room: int) -> str:
        """What the rooms list shows after a room's label: the blinds of its tables."""
        blinds = sorted({(t.small_blind, t.big_blind) for t in self.tables_in(room)})
        low, high = blinds[0], blinds[-1]
        text = f"{low[0]}/{low[1]}"
        return text if low == high else f"{text} - {high[0]}/{high[1]}"

    def players_online(self) -> int:
        return sum(len(t.seated) for t in self._tables.values())

    def is_seated(self, name: str) -> bool:
        return any(name in t.seated for t in self._tables.values())

    def watch(self, room: int, callback: Callable[[TableInfo], None]) -> None:
        self._watchers.setdefault(room, []).append(callback)

    def seats_changed(self, info: TableInfo, names: list) -> None:
        if list(names) == info.seated:
            return
        info.seated = list(names)
        for callback in self._watchers.get(info.room, []):
            callback(info)
