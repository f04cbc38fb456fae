"""Input checks shared by the demo world's scripts and remoting methods: form fields and record
values are read with a type and a length limit, the way the servers read them, and anything
else is refused rather than trusted."""

from __future__ import annotations

import functools
import math
from typing import Any, Optional

from ..app_api import RemotingFault
from .accounts import Account, Accounts

MAX_NAME = 64
MAX_TEXT = 1000


class Refused(Exception):
    """A request the script refuses; carries the reply to send."""

    def __init__(self, reply: dict):
        super().__init__(str(reply))
        self.reply = reply


def number(value: Any) -> Optional[float]:
    """A finite number from an AMF number or a decimal text; None for anything else."""
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        n = float(value)
    elif isinstance(value, str) and 0 < len(value) <= 32:
        try:
            n = float(value.strip())
        except ValueError:
            return None
    else:
        return None
    return n if math.isfinite(n) else None


def whole(value: Any, low: int, high: int) -> Optional[int]:
    """A whole number within [low, high], or None."""
    n = number(value)
    if n is None or not n.is_integer() or not low <= n <= high:
        return None
    return int(n)


def text(form: dict, name: str, limit: int = MAX_TEXT, required: bool = True) -> Optional[str]:
    """A text field of at most `limit` characters; None when absent (or empty and required)."""
    value = form.get(name)
    if not isinstance(value, str) or len(value) > limit or (required and not value):
        return None
    return value


# -- gateway scripts -------------------------------------------------------------------------

def script(fn):
    """A gateway script whose checks raise Refused: the refusal is its reply."""
    @functools.wraps(fn)
    def answer(*args):
        try:
            return fn(*args)
        except Refused as r:
            return r.reply
    return answer


def form_account(accounts: Accounts, form: dict, id_key: str, name_key: str | None = None,
                 refusal: dict | None = None) -> Account:
    """The account named by a form's id field (and, when given, a name field that must name the
    same account); raises Refused otherwise."""
    account = accounts.by_id(form.get(id_key))
    if account is None or (name_key is not None and form.get(name_key) != account.username):
        raise Refused(refusal or {"errortxt": "notok"})
    return account


# -- remoting --------------------------------------------------------------------------------

def call_record(args: list) -> dict:
    """The one keyed record a UsersService call carries."""
    record = args[0] if args and isinstance(args[0], dict) else None
    if record is None or len(args) != 1:
        raise RemotingFault("Server.BadRequest", "expected one argument record")
    return record


def record_account(accounts: Accounts, record: dict, key: str = "uid") -> Account:
    account = accounts.by_id(record.get(key))
    if account is None or account.bot:
        raise RemotingFault("Server.BadRequest", f"{key} names no player")
    return account


def record_text(record: dict, key: str, limit: int = MAX_TEXT) -> str:
    value = record.get(key)
    if not isinstance(value, str) or len(value) > limit:
        raise RemotingFault("Server.BadRequest", f"{key} must be a text of at most {limit} characters")
    return value
