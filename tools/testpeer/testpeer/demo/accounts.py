"""The demo world's player accounts, kept in memory for the life of the peer.

Passwords are kept only as salted PBKDF2 digests and compared in constant time, so that no
password of a test run sits in the peer's memory or in a log in the clear.
"""

from __future__ import annotations

import datetime
import hashlib
import hmac
import os
from dataclasses import dataclass, field
from typing import Callable, Optional

START_BALANCE = 10000
# Daily start-up bonus by day in a row (day 7 and later pay the last amount).
DAILY_BONUS = [500, 750, 1000, 1500, 2000, 3000, 5000]

_PBKDF2_ROUNDS = 20000


def _digest(password: str, salt: bytes) -> bytes:
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, _PBKDF2_ROUNDS)


@dataclass
class Account:
    user_id: int
    username: str
    salt: bytes = field(repr=False)
    digest: bytes = field(repr=False)
    credits: int = START_BALANCE       # account points outside the tables
    credits_today: int = 0             # points won today
    games: int = 0                     # hands played
    biggest_win: int = 0
    bonus_streak: int = 0
    last_bonus_day: Optional[datetime.date] = None

    def password_matches(self, password: str) -> bool:
        return hmac.compare_digest(self.digest, _digest(password, self.salt))

    def record_hand(self, net: int) -> None:
        """Counts one hand played; net is what the hand won (positive) or lost."""
        self.games += 1
        if net > 0:
            self.credits_today += net
            self.biggest_win = max(self.biggest_win, net)


class Accounts:
    def __init__(self, today: Callable[[], datetime.date] | None = None) -> None:
        self._by_name: dict[str, Account] = {}
        self._next_id = 1001
        self._today = today or (lambda: datetime.datetime.now(datetime.timezone.utc).date())

    def get(self, username: str) -> Optional[Account]:
        return self._by_name.get(username)

    def create(self, username: str, password: str) -> Account:
        salt = os.urandom(16)
        account = Account(self._next_id, username, salt, _digest(password, salt))
        self._next_id += 1
        self._by_name[username] = account
        return account

    def count(self) -> int:
        return len(self._by_name)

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
