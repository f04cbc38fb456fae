"""The demo world of the test peer: guest and returning accounts with their balances, the
numbered texts in Romanian and English, four rooms with their lobbies, and cash tables that deal
real hands of Texas Hold'em to the player and a few bots.

`build_world(settings)` gives the gateway scripts, the remoting methods and the RTMP
application factory that the peer's protocol servers serve.
"""

from __future__ import annotations

import random
from dataclasses import dataclass, field
from typing import Mapping, Optional

from . import lobby, table
from .accounts import Accounts
from .gateway import Gateway, setting
from .purchases import Purchases
from .rooms import Casino


@dataclass
class World:
    gateway: dict
    remoting: dict
    app_factory: object
    accounts: Accounts = field(repr=False)
    casino: Casino = field(repr=False)


def build_world(settings: Mapping[str, str], rng: Optional[random.Random] = None) -> World:
    """rng seeds seating, bots and decks (tests); the system's random source otherwise."""
    accounts = Accounts()
    casino = Casino(rng)
    gateway = Gateway(settings, accounts, casino)
    purchases = Purchases(settings, accounts)
    lobby_code = setting(settings, "lobbyAccessCode")
    table_code = setting(settings, "tableAuthCode")

    def app_factory(host, app_path: str):
        m = lobby.PATH.match(app_path or "")
        if m:
            room = int(m.group(1))
            if room not in casino.rooms():
                return None
            return lobby.LobbyApp(host, room, casino, lobby_code)
        m = table.PATH.match(app_path or "")
        if m:
            info = casino.table(int(m.group(1)), int(m.group(2)))
            if info is None:
                return None
            return table.TableApp(host, info, accounts, casino, table_code, rng=rng, deck_rng=rng)
        return None

    # The demo world answers no remoting method: the client's lists then stay empty.
    return World(gateway={**gateway.handlers(), **purchases.handlers()}, remoting={}, app_factory=app_factory,
                 accounts=accounts, casino=casino)
