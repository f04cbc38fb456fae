"""The demo world's HTTPS gateway scripts: the start-up data, the rooms list and the table
presence update. Every reply value is text, as the form encoding carries it."""

from __future__ import annotations

from typing import Callable, Mapping, Optional

from . import hostcode
from .accounts import Account, Accounts
from .rooms import Casino
from .texts import TEXT_COUNT, texts

MAX_NAME = 64
MAX_PASSWORD = 128
# Hands played on the device before the client offers its rate prompt.
RATE_PROMPT_GAMES = 100
# Price of a thrown item in percent of the table's maximum stake.
ITEM_PRICE_PERCENT = 10


def setting(settings: Mapping[str, str], name: str, default: str = "") -> str:
    """A setting by its name, also when the flat dict keeps the INI section in front of it."""
    if name in settings:
        return str(settings[name])
    for key, value in settings.items():
        if key.endswith("." + name):
            return str(value)
    return default


class Gateway:
    def __init__(self, settings: Mapping[str, str], accounts: Accounts, casino: Casino,
                 blocked_text: Optional[Callable[[Account], str]] = None,
                 has_unread: Optional[Callable[[Account], bool]] = None) -> None:
        self._settings = settings
        self._accounts = accounts
        self._casino = casino
        self._blocked_text = blocked_text or (lambda account: "")
        self._has_unread = has_unread or (lambda account: False)

    def handlers(self) -> dict:
        return {
            "/gatewaypoker.php": self.startup,
            "/php/poker/getrooms.php": self.rooms,
            "/gatewayUpdateTable.php": self.update_table,
        }

    # -- /gatewaypoker.php ---------------------------------------------------------------------

    def startup(self, path: str, form: dict) -> dict:
        name = str(form.get("cod", "")).strip()
        password = str(form.get("parola", ""))
        lang = "ro" if str(form.get("lang", form.get("limba", "en"))) == "ro" else "en"
        if not name or not password or len(name) > MAX_NAME or len(password) > MAX_PASSWORD:
            return {"errortxt": "details",
                    "errordetails": "Numele sau parola lipsesc." if lang == "ro"
                    else "The user name or the password is missing."}
        account = self._accounts.get(name)
        created = account is None
        if account is None:
            # A new guest, or an account this run of the peer has not seen yet.
            account = self._accounts.create(name, password)
        elif account.bot or not account.password_matches(password):
            return self._reply(lang, name, None, new=False, password="", bonus=0)
        bonus = self._accounts.claim_daily_bonus(account)
        new = created and str(form.get("userNou", "0")) == "1"
        return self._reply(lang, name, account, new=new, password=password if new else "",
                           bonus=bonus)

    def _reply(self, lang: str, name: str, account: Account | None, new: bool, password: str,
               bonus: int) -> dict:
        """The start-up reply; account None answers a rejected password: the name, no balances."""
        table = texts(lang)
        reply: dict[str, str] = {"errortxt": "ok", "langLength": str(TEXT_COUNT)}
        for i, text in enumerate(table):
            reply[f"langInfo{i}"] = text
        reply["langInfo194"] = f"{table[194]}: {self._casino.players_online()}"
        reply.update({
            "blocked_users": "",
            "sunetClick": "1",
            "username": name,
            "arataRestoreBut": "0",
            "arataAL2": "0",
            "arataIL2": "0",
            "netChange": "0",
            "silent": "0",
            "rezturn": "",
            "jocuriRateNr": str(RATE_PROMPT_GAMES),
            "firstWinBackTint": "0",
            "firstWinBackVisible": "1",
            "messagesRefresh": "3",
            "areEmail": "-1",
            "preloadAds": "0",
            "itemBombPrice": str(ITEM_PRICE_PERCENT),
            "stamp": "0",
            "uchange": "0",
            "fromFacebook": "0",
            "facebookId": "0",
            "bonus": str(bonus),
            "bonusExtra": "0",
            "thumb": "default.jpg",
            "bb": "0",
            "premium": "0",
            "forceRoata": "0",
            "newmessages": "0",
            "arataRFWB": "0",
            "timpIntreReclame": "0",
            "parolaGresita": "0" if account is not None else "1",
        })
        for n in range(1, 8):
            reply[f"t{n}"] = "0"
        if new and password:
            reply["parola"] = password
        if account is not None:
            reply.update(self._account_keys(account))
        else:
            reply.update({"credits": "0", "creditsazi": "0", "nj": "0", "bw": "0", "userid": "0"})
        host = setting(self._settings, "defaultGameHost")
        letters = hostcode.encode(host, setting(self._settings, "hostLetterTable"))
        if letters is not None:
            reply["ndd2"] = "1"
            reply["ndd"] = letters
        else:
            reply["ndd2"] = "0"
        return reply

    def _account_keys(self, account: Account) -> dict:
        """What the reply says of the account itself."""
        keys = {
            "credits": str(account.credits),
            "creditsazi": str(account.credits_today),
            "nj": str(account.games),
            "bw": str(account.biggest_win),
            "userid": str(account.user_id),
            "blocked_users": self._blocked_text(account),
            "areEmail": account.email or "-1",
            "stamp": str(account.stamp),
            "uchange": "1" if account.name_chosen else "0",
            "fromFacebook": "1" if account.social_id else "0",
            "facebookId": str(account.social_id),
            "thumb": account.thumb,
            "bb": str(self._accounts.wheel_state(account)),
            "premium": "1" if account.premium else "0",
            "newmessages": "1" if self._has_unread(account) else "0",
            "rezturn": account.tour_results,
        }
        keys.update({f"t{n}": str(count) for n, count in enumerate(account.trophies, start=1)})
        return keys

    # -- /php/poker/getrooms.php ---------------------------------------------------------------

    def rooms(self, path: str, form: dict) -> dict:
        rooms = self._casino.rooms()
        reply = {"errortxt": "ok", "cnr": str(len(rooms))}
        for room in rooms:
            reply[f"cam{room}"] = self._casino.room_value(room)
        return reply

    # -- /gatewayUpdateTable.php ---------------------------------------------------------------

    def update_table(self, path: str, form: dict) -> dict:
        return {"errortxt": "ok"}
