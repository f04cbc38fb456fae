"""The remoting service `UsersService` of the demo world: the top lists, friends, inbox and
conversations, the trophy stamp, the bonus-wheel claim and the account changes with their reply
codes. Every record must carry the service's access code (the gateway checks it first) and the
id of a player; a record with missing or ill-typed keys is refused with a fault."""

from __future__ import annotations

import re
from typing import Callable

from ..app_api import RemotingFault
from .accounts import TROPHIES, WHEEL_PRIZES, Account, Accounts
from .checks import MAX_NAME, call_record, number, record_account, record_text, whole
from .messages import Messages
from .people import TOP_KINDS, People, name_problem

MAX_EMAIL = 100
MAX_PASSWORD = 32
MIN_PASSWORD = 4
_EMAIL = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")


def _fault(description: str) -> RemotingFault:
    return RemotingFault("Server.BadRequest", description)


def _field(record: dict, key: str, low: int, high: int) -> int:
    value = whole(record.get(key), low, high)
    if value is None:
        raise _fault(f"{key} must be a whole number from {low} to {high}")
    return value


def _call_id(record: dict):
    value = number(record.get("callId"))
    if value is None:
        raise _fault("callId must be a number")
    return record.get("callId")


class Services:
    def __init__(self, accounts: Accounts, people: People, messages: Messages,
                 is_seated: Callable[[str], bool]) -> None:
        self._accounts = accounts
        self._people = people
        self._messages = messages
        self._is_seated = is_seated

    def handlers(self) -> dict:
        methods = {
            "consumaBonus": self.consuma_bonus, "getTop": self.get_top, "getFriends": self.get_friends,
            "getMessages": self.get_messages, "addStamp": self.add_stamp,
            "schimbaEmail": self.change_email, "schimbaNume": self.change_name,
            "schimbaParola": self.change_password, "deleteAccount": self.delete_account,
            "login": self.login, "changeMsgFromAll": self.change_msg_from_all,
        }
        return {name: self._method(fn) for name, fn in methods.items()}

    def _method(self, fn: Callable[[Account, dict], object]):
        def handler(method: str, args: list):
            record = call_record(args)
            record_text(record, "joc", 16)
            return fn(record_account(self._accounts, record), record)
        return handler

    # -- lists, stamp and wheel ------------------------------------------------------------

    def get_top(self, me: Account, record: dict):
        kind = record_text(record, "tip", 16)
        if kind not in TOP_KINDS:
            raise _fault(f"tip must be one of {TOP_KINDS}")
        return self._people.top(me, kind)

    def get_friends(self, me: Account, record: dict):
        return self._people.friends(me)

    def get_messages(self, me: Account, record: dict):
        if self._accounts.by_id(record.get("clientId")) is not me:
            raise _fault("clientId must be the player's own id")
        kind = _field(record, "tip", 1, 2)
        if kind == 2:
            return self._messages.inbox(me)
        other = self._accounts.by_id(record.get("pUid"))
        if other is None:
            raise _fault("pUid names no player")
        if "lastId" in record and number(record["lastId"]) is None:
            raise _fault("lastId must be a number")
        return self._messages.conversation(me, other)

    def add_stamp(self, me: Account, record: dict):
        """Sets the trophy as stamp, or clears the stamp when it already is that trophy; only
        trophies the player holds can be a stamp."""
        trophy = _field(record, "nr", 1, TROPHIES)
        call_id = _call_id(record)
        if me.trophies[trophy - 1] > 0:
            me.stamp = 0 if me.stamp == trophy else trophy
        return {"callId": call_id}

    def consuma_bonus(self, me: Account, record: dict):
        sector = _field(record, "tip", 1, max(WHEEL_PRIZES))
        return self._accounts.claim_spin(me, sector, _call_id(record))

    # -- account changes -------------------------------------------------------------------

    def change_email(self, me: Account, record: dict):
        address = record_text(record, "email", MAX_EMAIL).strip()
        if not _EMAIL.match(address):
            return 0
        me.email = address
        return 1

    def change_name(self, me: Account, record: dict):
        """4 done; 1 not a valid name, 2 taken, 5 not allowed, 3 not now (seated at a table)."""
        name = record_text(record, "email", MAX_NAME)
        problem = name_problem(self._accounts, me, name)
        if problem is not None:
            return problem
        if self._is_seated(me.username):
            return 3
        self._accounts.rename(me, name)
        return 4

    def change_password(self, me: Account, record: dict):
        """4 done; 2 the current password is wrong, 1 the new one is not valid."""
        current = record_text(record, "email2", 128)
        new = record_text(record, "email", 128)
        if not me.password_matches(current):
            return 2
        if not MIN_PASSWORD <= len(new) <= MAX_PASSWORD or any(c.isspace() or c < " " for c in new):
            return 1
        me.set_password(new)
        me.name_chosen = True
        return 4

    def delete_account(self, me: Account, record: dict):
        """1 deleted; 2 the password is wrong, 0 not now (seated at a table)."""
        if not me.password_matches(record_text(record, "email", 128)):
            return 2
        if self._is_seated(me.username):
            return 0
        self._accounts.delete(me)
        return 1

    def login(self, me: Account, record: dict):
        """1 when the user name and password name a player's account; 2 otherwise."""
        record_text(record, "oldusername", MAX_NAME)
        target = self._accounts.get(record_text(record, "email", MAX_NAME))
        password = record_text(record, "email2", 128)
        if target is None or target.bot or not target.password_matches(password):
            return 2
        target.name_chosen = True
        return 1

    def change_msg_from_all(self, me: Account, record: dict):
        me.msg_from_all = not me.msg_from_all
        return 1 if me.msg_from_all else 0
