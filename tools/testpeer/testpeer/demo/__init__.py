"""The demo world of the test peer: guest and returning accounts with their balances, pictures,
friends and messages, the computer players as accounts of their own, the numbered texts in
Romanian and English, four rooms with their lobbies, cash tables that deal real hands of Texas
Hold'em to the player and a few bots, and tournaments with their tables.

`build_world(settings)` gives the gateway scripts, the remoting methods, the RTMP application
factory and the world's controls (POST /world/<name> on the control interface) that the peer's
protocol servers serve.
"""

from __future__ import annotations

import random
from dataclasses import dataclass, field
from typing import Mapping, Optional

from . import lobby, table, tournaments
from .accounts import TROPHIES, Accounts
from .gateway import Gateway, setting
from .messages import Messages
from .people import People, seed_bots
from .pictures import Pictures
from .purchases import Purchases
from .rooms import BOT_NAMES, Casino
from .services import Services
from .social import SocialLogin


@dataclass
class World:
    gateway: dict
    remoting: dict
    app_factory: object
    control: dict
    accounts: Accounts = field(repr=False)
    casino: Casino = field(repr=False)
    people: People = field(repr=False)
    messages: Messages = field(repr=False)
    tournaments: "tournaments.Tournaments" = field(repr=False)
    pictures: Pictures = field(repr=False)
    apps: dict = field(repr=False, default_factory=dict)  # the applications made, by path


def build_world(settings: Mapping[str, str], rng: Optional[random.Random] = None) -> World:
    """rng seeds seating, bots and decks (tests); the system's random source otherwise."""
    accounts = Accounts(rng=rng)
    seed_bots(accounts, BOT_NAMES, rng or random.SystemRandom())
    casino = Casino(rng)
    people = People(accounts)
    messages = Messages(accounts)
    tours = tournaments.Tournaments(accounts, rng=rng)
    gateway = Gateway(settings, accounts, casino, people.blocked_text, messages.has_unread)
    purchases = Purchases(settings, accounts)
    services = Services(accounts, people, messages, lambda name: casino.is_seated(name) or tours.is_playing(name))
    lobby_code = setting(settings, "lobbyAccessCode")
    table_code = setting(settings, "tableAuthCode")
    apps: dict = {}

    def make_app(host, app_path: str):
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
        return tours.app(host, app_path, casino, table_code)

    def app_factory(host, app_path: str):
        app = make_app(host, app_path)
        if app is not None:
            apps[app_path] = app
        return app

    pictures = Pictures(accounts)
    handlers = {}
    for part in (gateway, purchases, people, messages, pictures, SocialLogin(settings, accounts), tours):
        handlers.update(part.handlers())
    world = World(gateway=handlers, remoting=services.handlers(), app_factory=app_factory, control={},
                  accounts=accounts, casino=casino, people=people, messages=messages, tournaments=tours,
                  pictures=pictures, apps=apps)
    world.control.update(controls(world))
    return world


# -- the world's controls ------------------------------------------------------------------------

def _count(body: dict, key: str, high: int = 10 ** 12) -> Optional[int]:
    if key not in body:
        return None
    value = body[key]
    if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value <= high:
        raise ValueError(f"{key} must be a whole number from 0 to {high}")
    return value


def _blocked_ids(accounts, account, names) -> list:
    """The ids of the players (bots too) that `account` is to have blocked, in their order."""
    if not isinstance(names, list) or not all(isinstance(n, str) for n in names):
        raise ValueError("blocked must be a list of player names")
    others = [accounts.get(n) for n in names]
    if any(o is None or o is account for o in others):
        raise ValueError("blocked must name other players")
    return list(dict.fromkeys(o.user_id for o in others))


def controls(world: World) -> dict:
    """POST /world/account: {} lists the players; {"username", "credits"?, "trophies"?,
    "wheel"?, "premium"?, "blocked"?: [names]} changes one. POST /world/table: {"app", "do": "jackpot"} deals the
    next hand for a jackpot; {"app", "do": "kick", "username"} puts a player off the table;
    {"app", "do": "pace", "factor"} shortens the countdown, the bots' thinking and the streets.
    POST /world/tournament: {"do": "soon", "seconds"?} adds a tournament that starts soon.
    POST /world/pictures: {} lists the uploads received (player, width, height, EXIF orientation)."""

    def account(body: dict):
        name = body.get("username")
        if name is None:
            return [{"username": a.username, "uid": a.user_id, "credits": a.credits}
                    for a in world.accounts.all() if not a.bot]
        a = world.accounts.get(name)
        if a is None or a.bot:
            raise ValueError(f"no player {name!r}")
        credits = _count(body, "credits")
        if credits is not None:
            a.credits = credits
        wheel = _count(body, "wheel", 12)
        if wheel is not None:
            a.wheel = wheel
        if "trophies" in body:
            counts = body["trophies"]
            if not (isinstance(counts, list) and len(counts) == TROPHIES
                    and all(isinstance(c, int) and not isinstance(c, bool) and c >= 0 for c in counts)):
                raise ValueError(f"trophies must be {TROPHIES} whole numbers")
            a.trophies = list(counts)
        if "premium" in body:
            a.premium = bool(body["premium"])
        if "blocked" in body:
            a.blocked = _blocked_ids(world.accounts, a, body["blocked"])
        return {"username": a.username, "uid": a.user_id, "credits": a.credits, "trophies": a.trophies,
                "wheel": a.wheel, "premium": a.premium, "blocked": world.accounts.names(a.blocked)}

    def table_control(body: dict):
        app = world.apps.get(body.get("app"))
        if not isinstance(app, table.TableApp):
            raise ValueError("app must name a table that has had a connection")
        what = body.get("do")
        if what == "jackpot":
            app.rig_jackpot()
            return {"ok": True}
        if what == "kick":
            return {"ok": app.kick(str(body.get("username", "")))}
        if what == "pace":
            factor = body.get("factor")
            if isinstance(factor, bool) or not isinstance(factor, (int, float)) or not 0 < factor <= 1:
                raise ValueError("factor must be a number above 0 and at most 1")
            app.pace = float(factor)
            return {"ok": True}
        raise ValueError('do must be "jackpot", "kick" or "pace"')

    def tournament(body: dict):
        if body.get("do") != "soon":
            raise ValueError('do must be "soon"')
        seconds = _count(body, "seconds", 86400)
        t = world.tournaments.add_soon(60 if seconds is None else seconds)
        return {"turnId": t.id, "name": t.names[0], "start": t.start}

    return {"account": account, "table": table_control, "tournament": tournament,
            "pictures": lambda body: list(world.pictures.received)}
