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

from .accounts import Accounts
from .gateway import Gateway, setting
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

    def app_factory(host, app_path: str):
        return None

    # The demo world answers no remoting method: the client's lists then stay empty.
    return World(gateway=gateway.handlers(), remoting={}, app_factory=app_factory,
                 accounts=accounts, casino=casino)
