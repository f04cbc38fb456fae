"""The demo world's player accounts, kept in memory for the life of the peer: the players who
start the client and the computer players who sit at the tables, with their balances, pictures,
friends, blocked players, trophies and bonus-wheel state.

Passwords are kept only as salted PBKDF2 digests and compared in constant time, so that no
password of a test run sits in the peer's memory or in a log in the clear.
"""

from __future__ import annotations

import datetime
import hashlib
import hmac
import os
import random
import secrets
from dataclasses import dataclass, field
from typing import Callable, Optional

START_BALANCE = 10000
# Daily start-up bonus by day in a row (day 7 and later pay the last amount).
DAILY_BONUS = [500, 750, 1000, 1500, 2000, 3000, 5000]
# Prize of each bonus-wheel sector, 1 to 12.
WHEEL_PRIZES = {1: 500, 2: 10000, 3: 1000, 4: 20000, 5: 6000, 6: 4000, 7: 100000, 8: 1500,
                9: 3000, 10: 15000, 11: 2000, 12: 50000}
TROPHIES = 7
MAX_CLAIMS_KEPT = 64
PASSWORD_LETTERS = "abcdefghijkmnpqrstxyz23456789"

_PBKDF2_ROUNDS = 20000


def _digest(password: str, salt: bytes) -> bytes:
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, _PBKDF2_ROUNDS)


def new_password() -> str:
    return "".join(secrets.choice(PASSWORD_LETTERS) for _ in range(8))


def week_of(day: datetime.date) -> tuple[int, int]:
    year, week, _ = day.isocalendar()
    return year, week


@dataclass
class Account:
    user_id: int
    username: str
    salt: bytes = field(repr=False)
    digest: bytes = field(repr=False)
    credits: int = START_BALANCE       # account points outside the tables
    credits_today: int = 0             # points won today
    credits_week: int = 0              # points won this week
    week: tuple = (0, 0)               # the week credits_week counts
    games: int = 0                     # hands played
    hands_won: int = 0
    biggest_win: int = 0
    bonus_streak: int = 0
    last_bonus_day: Optional[datetime.date] = None
    bot: bool = False
    email: str = ""
    thumb: str = "default.jpg"         # picture file name
    social_id: int = 0                 # the social-network id, 0 for none
    name_chosen: bool = False          # the player chose his user name (or linked a network)
    premium: bool = False
    stamp: int = 0                     # the trophy shown as stamp, 0 for none
    trophies: list = field(default_factory=lambda: [0] * TROPHIES)
    friends: list = field(default_factory=list)   # account ids, in the order they were added
    blocked: list = field(default_factory=list)   # account ids
    msg_from_all: bool = True
    wheel: int = 0                     # the sector the next spin stops on; 0 for none this hour
    wheel_hour: int = -1               # the hour (since the epoch) of the last claimed spin
    claims: dict = field(default_factory=dict)  # callId of a claim -> the reply it got
    last_seen: str = ""                # where the player was seen last ("t03c<room>m<table>@<when>")
    tour_results: str = ""             # the tournament results shown on the profile
    first_name: str = ""
    last_name: str = ""

    def password_matches(self, password: str) -> bool:
        return hmac.compare_digest(self.digest, _digest(password, self.salt))

    def set_password(self, password: str) -> None:
        self.salt = os.urandom(16)
        self.digest = _digest(password, self.salt)

    def record_hand(self, net: int, today: Optional[datetime.date] = None) -> None:
        """Counts one hand played; net is what the hand won (positive) or lost."""
        today = today or datetime.datetime.now(datetime.timezone.utc).date()
        self.games += 1
        if self.week != week_of(today):
            self.week, self.credits_week = week_of(today), 0
        if net > 0:
            self.credits_today += net
            self.credits_week += net
            self.biggest_win = max(self.biggest_win, net)

    def points_this_week(self, today: datetime.date) -> int:
        return self.credits_week if self.week == week_of(today) else 0


class Accounts:
    def __init__(self, today: Callable[[], datetime.date] | None = None,
                 hour: Callable[[], int] | None = None, rng: Optional[random.Random] = None) -> None:
        self._by_name: dict[str, Account] = {}
        self._by_id: dict[int, Account] = {}
        self._next_id = 1001
        self._today = today or (lambda: datetime.datetime.now(datetime.timezone.utc).date())
        self._hour = hour or (lambda: int(datetime.datetime.now(datetime.timezone.utc).timestamp() // 3600))
        self._rng = rng or random.SystemRandom()

    def today(self) -> datetime.date:
        return self._today()

    def get(self, username: str) -> Optional[Account]:
        return self._by_name.get(username) if isinstance(username, str) else None

    def by_id(self, user_id) -> Optional[Account]:
        """The account of an id given as a number or a decimal text; None for anything else."""
        if isinstance(user_id, bool):
            return None
        if isinstance(user_id, str):
            text = user_id.strip()
            if not text.isdigit() or len(text) > 12:
                return None
            user_id = int(text)
        if isinstance(user_id, float) and user_id.is_integer():
            user_id = int(user_id)
        return self._by_id.get(user_id) if isinstance(user_id, int) else None

    def create(self, username: str, password: str, bot: bool = False) -> Account:
        """A bot gets a digest that no password matches: nobody signs in as a bot."""
        salt = os.urandom(16)
        digest = os.urandom(32) if bot else _digest(password, salt)
        account = Account(self._next_id, username, salt, digest, bot=bot)
        account.wheel = self.draw_sector()
        self._next_id += 1
        self._by_name[username] = account
        self._by_id[account.user_id] = account
        return account

    def rename(self, account: Account, username: str) -> None:
        self._by_name.pop(account.username, None)
        account.username = username
        account.name_chosen = True
        self._by_name[username] = account

    def delete(self, account: Account) -> None:
        self._by_name.pop(account.username, None)
        self._by_id.pop(account.user_id, None)
        for other in self._by_id.values():
            if account.user_id in other.friends:
                other.friends.remove(account.user_id)
            if account.user_id in other.blocked:
                other.blocked.remove(account.user_id)

    def all(self) -> list[Account]:
        return list(self._by_id.values())

    def count(self) -> int:
        return len(self._by_name)

    def names(self, ids: list) -> list[str]:
        return [a.username for a in (self._by_id.get(i) for i in ids) if a is not None]

    def claim_daily_bonus(self, account: Account) -> int:
        """The day in a row of today's bonus, credited now; 0 when today's was already paid."""
        today = self._today()
        if account.last_bonus_day == today:
            return 0
        yesterday = today - datetime.timedelta(days=1)
        account.bonus_streak = account.bonus_streak + 1 if account.last_bonus_day == yesterday else 1
        account.last_bonus_day = today
        account.credits_today = 0
        account.credits += DAILY_BONUS[min(account.bonus_streak, len(DAILY_BONUS)) - 1]
        return account.bonus_streak

    # -- the bonus wheel -----------------------------------------------------------------------

    def draw_sector(self) -> int:
        """The sector of the next spin, small prizes far more often than large ones."""
        sectors = sorted(WHEEL_PRIZES)
        weights = [1 / WHEEL_PRIZES[s] for s in sectors]
        return self._rng.choices(sectors, weights)[0]

    def wheel_state(self, account: Account) -> int:
        """`bb`: the sector of the spin on offer, or 0 until the next full hour after a spin."""
        if account.wheel <= 0 and self._hour() > account.wheel_hour:
            account.wheel = self.draw_sector()
        return account.wheel

    def claim_spin(self, account: Account, sector: int, call_id) -> dict:
        """Credits a spin that stopped on the sector on offer, once per callId; the reply says
        what the wheel offers next."""
        key = str(call_id)
        if key in account.claims:
            return account.claims[key]
        if sector == self.wheel_state(account) and sector in WHEEL_PRIZES:
            prize = WHEEL_PRIZES[sector]
            account.credits += prize
            account.credits_today += prize
            account.wheel, account.wheel_hour = 0, self._hour()
        reply = {"bb": self.wheel_state(account), "callId": call_id}
        account.claims[key] = reply
        while len(account.claims) > MAX_CLAIMS_KEPT:
            account.claims.pop(next(iter(account.claims)))
        return reply
