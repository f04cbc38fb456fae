"""Private messages of the demo world: the send, delete and report scripts, the conversation
and the inbox of the remoting service. A computer player answers the first message it gets
from a player, so that a conversation shows both sides."""

from __future__ import annotations

import datetime
from dataclasses import dataclass, field
from typing import Callable

from .accounts import Account, Accounts
from .checks import script, MAX_TEXT, Refused, form_account, text, whole
from .people import list_entry

PATHS = {
    "send": "/php/gatewaySendMessage.php",
    "delete": "/php/gatewayDeleteMessage.php",
    "report": "/php/gatewayRaportMessage.php",
}
CONVERSATION_LENGTH = 50
MAX_MESSAGES = 20000
BOT_ANSWER = "Hi! See you at the table :)"
OK = {"errortxt": "ok"}
NOT_OK = {"errortxt": "notok"}


@dataclass
class Message:
    id: int
    sender: int
    recipient: int
    sent: datetime.datetime
    body: str
    reported: bool = False
    read: bool = False
    hidden_for: set = field(default_factory=set)

    def record(self) -> dict:
        """The `messageRecord` the client reads."""
        return {"id": self.id, "f": self.sender, "t": self.sent.strftime("%Y-%m-%d %H:%M"),
                "m": self.body, "r": 1 if self.reported else 0}

    def between(self, a: int, b: int) -> bool:
        return {self.sender, self.recipient} == {a, b}


class Messages:
    def __init__(self, accounts: Accounts,
                 now: Callable[[], datetime.datetime] = datetime.datetime.now) -> None:
        self._accounts = accounts
        self._now = now
        self._messages: list[Message] = []
        self._next_id = 1

    def handlers(self) -> dict:
        return {PATHS["send"]: self.send, PATHS["delete"]: self.delete, PATHS["report"]: self.report}

    def _add(self, sender: Account, recipient: Account, body: str, sent: datetime.datetime) -> Message:
        m = Message(self._next_id, sender.user_id, recipient.user_id, sent, body)
        self._next_id += 1
        self._messages.append(m)
        del self._messages[:-MAX_MESSAGES]
        return m

    def has_unread(self, account: Account) -> bool:
        return any(m.recipient == account.user_id and not m.read and account.user_id not in m.hidden_for
                   for m in self._messages)

    def _visible(self, account: Account) -> list[Message]:
        return [m for m in self._messages if account.user_id not in m.hidden_for
                and account.user_id in (m.sender, m.recipient)]

    # -- gateway scripts -------------------------------------------------------------------

    @script
    def send(self, path: str, form: dict) -> dict:
        me = form_account(self._accounts, form, "clientId", "clientName")
        other = form_account(self._accounts, form, "pUid", "pName")
        body = text(form, "desc", MAX_TEXT)
        if me.bot or me is other or body is None or not body.strip():
            return NOT_OK
        if me.user_id in other.blocked:
            return {"errortxt": "blocked"}
        if not other.msg_from_all and me.user_id not in other.friends:
            return {"errortxt": "friendsonly"}
        now = self._now()
        self._add(me, other, body, now)
        if other.bot and not any(m.sender == other.user_id and m.between(me.user_id, other.user_id)
                                 for m in self._messages):
            self._add(other, me, BOT_ANSWER, now + datetime.timedelta(seconds=1))
        return OK

    def _own_message(self, form: dict, received_only: bool):
        me = form_account(self._accounts, form, "clientId")
        wanted = whole(form.get("pUid"), 1, 10 ** 12)
        for m in self._visible(me):
            if m.id == wanted and (not received_only or m.recipient == me.user_id):
                return me, m
        raise Refused(NOT_OK)

    @script
    def delete(self, path: str, form: dict) -> dict:
        """Deletes a message for the player who asks; the other side keeps it."""
        me, m = self._own_message(form, received_only=False)
        m.hidden_for.add(me.user_id)
        return OK

    @script
    def report(self, path: str, form: dict) -> dict:
        """Reports a message the player received."""
        _, m = self._own_message(form, received_only=True)
        m.reported = True
        return OK

    # -- remoting --------------------------------------------------------------------------

    def conversation(self, me: Account, other: Account) -> list[dict]:
        """The messages between the two, newest first; what the player receives is read now."""
        shown = [m for m in self._visible(me) if m.between(me.user_id, other.user_id)]
        shown = shown[-CONVERSATION_LENGTH:]
        for m in shown:
            if m.recipient == me.user_id:
                m.read = True
        return [m.record() for m in reversed(shown)]

    def inbox(self, me: Account) -> list[dict]:
        """One entry per player the player exchanged messages with, with the count of unread
        messages from him and the id of the latest message as ordering key."""
        latest: dict[int, int] = {}
        unread: dict[int, int] = {}
        for m in self._visible(me):
            other = m.recipient if m.sender == me.user_id else m.sender
            latest[other] = m.id
            unread.setdefault(other, 0)
            if m.recipient == me.user_id and not m.read:
                unread[other] += 1
        out = []
        for other_id, last in sorted(latest.items(), key=lambda kv: -kv[1]):
            other = self._accounts.by_id(other_id)
            if other is not None:
                out.append(dict(list_entry(other, self._accounts), nrmesaje=unread[other_id], idu=last))
        return out
