"""The room lobby application `/holdem_lobby/<room>`: lists the room's tables in the shared
object "chatRooms", one slot per table, and keeps the slots in line with the seats."""

from __future__ import annotations

import hmac
import re
from typing import Any, Optional

from .rooms import Casino, TableInfo

PATH = re.compile(r"^/?holdem_lobby/(\d{1,3})/?$")


def same_code(given: Any, expected: str) -> bool:
    """Constant-time comparison of an access code; an unset code admits nobody."""
    if not expected or not isinstance(given, str):
        return False
    return hmac.compare_digest(given.encode("utf-8"), expected.encode("utf-8"))


def rejection(description: str) -> dict:
    return {"level": "error", "code": "NetConnection.Connect.Rejected",
            "description": description}


class LobbyApp:
    def __init__(self, host, room: int, casino: Casino, access_code: str) -> None:
        self._room = room
        self._code = access_code
        self._so = host.shared_object("chatRooms")
        for info in casino.tables_in(room):
            self._publish(info)
        casino.watch(room, self._publish)

    @staticmethod
    def slot_key(info: TableInfo) -> str:
        return f"t{info.number}"

    def _publish(self, info: TableInfo) -> None:
        self._so.set(self.slot_key(info), info.lobby_slot())

    def on_connect(self, conn, args: list) -> Optional[Any]:
        record = args[0] if args and isinstance(args[0], dict) else {}
        if not same_code(record.get("pc"), self._code):
            return rejection("wrong access code")
        return None

    def on_call(self, conn, name: str, args: list) -> Any:
        return None  # the lobby offers no calls

    def on_disconnect(self, conn) -> None:
        pass

    def on_shared_object_set(self, conn, so, key: str, value: Any) -> bool:
        return False  # only the server writes the table list
