"""The people of the demo world as the social screens see them: the computer players as
accounts with points and pictures, the list entries of the top lists, friends and search, and the
friend, block, report, search and unblock scripts."""

from __future__ import annotations

import random
import re
from typing import Optional

from .accounts import Account, Accounts
from .checks import script, MAX_NAME, Refused, form_account, text, whole

PATHS = {
    "search": "/php/gatewayCautareJucator.php",
    "add_friend": "/php/gatewaydunevoAddFriend.php",
    "del_friend": "/php/gatewaydunevoDelFriend.php",
    "block": "/php/gatewaydunevoBlockUser.php",
    "report": "/php/gatewaydunevoReportUser.php",
    "unblock": "/php/gatewayremoveblocked.php",
}
TOP_KINDS = ("zilnic", "saptamanal", "general")
TOP_SIZE = 20
SEARCH_RESULTS = 10
MAX_BLOCKED = 30
MAX_REPORT = 20000
MAX_REPORTS_KEPT = 500
FIRST_NAMES = ["Andrei", "Maria", "Bogdan", "Elena", "Radu", "Ioana", "Mihai", "Ana", "Vlad",
               "Cristina"]
LAST_NAMES = ["Popescu", "Ionescu", "Dumitru", "Stan", "Georgescu", "Marin", "Tudor", "Florea"]
OK = {"errortxt": "ok"}
NOT_OK = {"errortxt": "notok"}


def picture_name(account: Account) -> str:
    """The `thumb` of list entries: "" for the default picture."""
    return "" if account.thumb == "default.jpg" else account.thumb


def list_entry(account: Account, accounts: Accounts) -> dict:
    """One `personListEntry`."""
    return {"username": account.username, "uid": account.user_id, "thumb": picture_name(account),
            "fid": account.social_id or "", "puncte": account.credits,
            "puncteazi": account.credits_today, "nj": account.games, "bw": account.biggest_win,
            "lastSeenAt": account.last_seen, "prenume": account.first_name,
            "nume": account.last_name}


def seed_bots(accounts: Accounts, names: list[str], rng: random.Random) -> None:
    """The computer players as accounts, with points, pictures and names of their own; some keep
    the default picture and a few show a social-network picture."""
    today = accounts.today()
    for i, name in enumerate(names):
        bot = accounts.create(name, "", bot=True)
        bot.credits = rng.randint(20, 400) * 1000
        bot.credits_today = rng.choice([0, 0, rng.randint(100, 9000)])
        bot.record_hand(0, today)
        bot.games = rng.randint(100, 5000)
        bot.credits_week = bot.credits_today + rng.randint(0, 30000)
        bot.biggest_win = rng.randint(2, 80) * 1000
        bot.first_name, bot.last_name = rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES)
        bot.name_chosen = True
        if i % 5 == 3:
            bot.social_id = 100000000000 + bot.user_id  # the default picture: the network's shows
        elif i % 5 != 4:
            bot.thumb = f"p{bot.user_id}.png"


class People:
    def __init__(self, accounts: Accounts) -> None:
        self._accounts = accounts
        self.reports: list[dict] = []  # what players reported, for tests

    def handlers(self) -> dict:
        return {PATHS["search"]: self.search, PATHS["add_friend"]: self.add_friend,
                PATHS["del_friend"]: self.del_friend, PATHS["block"]: self.block,
                PATHS["report"]: self.report, PATHS["unblock"]: self.unblock}

    def blocked_text(self, account: Account) -> str:
        return ",".join(self._accounts.names(account.blocked))

    # -- remoting lists --------------------------------------------------------------------

    def top(self, account: Account, kind: str) -> list[dict]:
        """The top list of a period; the player's own entry carries no user name, id or picture
        (the client fills them in) and comes last when it is not among the first."""
        today = self._accounts.today()
        measure = {"zilnic": lambda a: a.credits_today,
                   "saptamanal": lambda a: a.points_this_week(today),
                   "general": lambda a: a.credits}[kind]
        ranked = sorted(self._accounts.all(), key=lambda a: (-measure(a), a.user_id))
        out = []
        for place, person in enumerate(ranked, start=1):
            if place > TOP_SIZE and person is not account:
                continue
            entry = dict(list_entry(person, self._accounts), loc=place)
            if person is account:
                for key in ("username", "uid", "thumb"):
                    entry.pop(key)
            out.append(entry)
        return out

    def friends(self, account: Account) -> list[dict]:
        people = (self._accounts.by_id(i) for i in account.friends)
        return [list_entry(p, self._accounts) for p in people if p is not None]

    # -- gateway scripts -------------------------------------------------------------------

    def search(self, path: str, form: dict) -> dict:
        wanted = text(form, "pName", MAX_NAME)
        if wanted is None or form.get("joc") != "poker" or not wanted.strip():
            return NOT_OK
        key = wanted.strip().lower()
        found = [a for a in self._accounts.all() if key in a.username.lower()]
        found.sort(key=lambda a: (a.username.lower() != key, a.username.lower()))
        found = found[:SEARCH_RESULTS]
        if not found:
            return {"errortxt": "notfound", "nr": "0"}
        reply = {"errortxt": "ok", "nr": str(len(found))}
        for i, a in enumerate(found):
            reply.update({f"u{i}": a.username, f"uid{i}": a.user_id, f"tt{i}": picture_name(a),
                          f"f{i}": a.social_id, f"c{i}": a.credits, f"d{i}": a.credits_today,
                          f"la{i}": a.last_seen, f"n{i}": a.last_name, f"p{i}": a.first_name})
        return reply

    def _pair(self, form: dict) -> tuple[Account, Account]:
        """The player (clientId) and the other player (pUid, named by pName)."""
        me = form_account(self._accounts, form, "clientId")
        other = form_account(self._accounts, form, "pUid", "pName")
        if me.bot or me is other:
            raise Refused(NOT_OK)
        return me, other

    @script
    def add_friend(self, path: str, form: dict) -> dict:
        me, other = self._pair(form)
        if other.user_id not in me.friends:
            me.friends.append(other.user_id)
        return OK

    @script
    def del_friend(self, path: str, form: dict) -> dict:
        me, other = self._pair(form)
        if other.user_id in me.friends:
            me.friends.remove(other.user_id)
        return OK

    @script
    def block(self, path: str, form: dict) -> dict:
        me, other = self._pair(form)
        if other.user_id not in me.blocked:
            if len(me.blocked) >= MAX_BLOCKED:
                return {"errortxt": "preamulti"}
            me.blocked.append(other.user_id)
        return OK

    @script
    def report(self, path: str, form: dict) -> dict:
        me, other = self._pair(form)
        lines = text(form, "textul", MAX_REPORT, required=False)
        room = whole(form.get("camera"), -1, 10 ** 6)
        table = whole(form.get("masa"), -1, 10 ** 6)
        if lines is None or room is None or table is None:
            return NOT_OK
        self.reports.append({"from": me.username, "about": other.username, "room": room,
                             "table": table, "chat": lines.split("#")})
        del self.reports[:-MAX_REPORTS_KEPT]
        return OK

    @script
    def unblock(self, path: str, form: dict) -> dict:
        """The names that stay blocked, with their count; each must be blocked now."""
        me = form_account(self._accounts, form, "useru")
        joined = text(form, "blocked", MAX_BLOCKED * (MAX_NAME + 1), required=False)
        count = whole(form.get("blockednr"), 0, MAX_BLOCKED)
        if joined is None or count is None:
            return NOT_OK
        names = [n for n in joined.split(",") if n] if joined else []
        if len(names) != count:
            return NOT_OK
        by_name = {a.username: a.user_id for a in (self._accounts.by_id(i) for i in me.blocked) if a}
        if any(n not in by_name for n in names):
            return NOT_OK
        me.blocked = [by_name[n] for n in names]
        return OK


_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9 .\-]{0,10}[A-Za-z0-9.\-]$|^[A-Za-z0-9]$")
_RESERVED = re.compile(r"admin|moderator|support|system|^play\d", re.IGNORECASE)


def name_problem(accounts: Accounts, account: Account, name) -> Optional[int]:
    """The reply code that refuses a new user name, or None when the name may be taken:
    1 not a valid name, 5 a name that is not allowed, 2 a name someone else has."""
    if not isinstance(name, str) or not _NAME.match(name):
        return 1
    if _RESERVED.search(name):
        return 5
    taken = {a.username.lower() for a in accounts.all() if a is not account}
    if name.lower() in taken:
        return 2
    return None
