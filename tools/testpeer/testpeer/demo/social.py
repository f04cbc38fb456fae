"""Social login in the demo world. The login page on the media host sends the player on to a
stand-in of the social network (on the social login domain), which signs him in at once and
sends him to the completion location with a five-character code; the login script trades the
code for the account, now linked to a social-network id, and a new password.

Codes are single-use, bound to the attempt's client id and expire after five minutes."""

from __future__ import annotations

import secrets
import time
from html import escape
from typing import Callable, Mapping

from ..httpserver import Response
from .accounts import Accounts, new_password
from .checks import MAX_NAME, text, whole
from .gateway import setting

PAGE_PATH = "/php/facebookNew.php"
NETWORK_PATH = "/social/login"
DONE_PATH = "/php/facebookNewComplet.php"
LOGIN_PATH = "/php/gatewaydunevomobilf.php"
CODE_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
LIFETIME = 300.0
MAX_PENDING = 1000
SOCIAL_ID_BASE = 100000000000


def _page(title: str, body: str = "") -> str:
    return f"<!DOCTYPE html><html><head><title>{escape(title)}</title></head><body><p>{escape(title)}</p>{body}</body></html>"


def _redirect(location: str) -> Response:
    body = _page("Redirecting", f'<a href="{escape(location)}">continue</a>')
    return Response(302, body, "text/html; charset=utf-8", {"Location": location})


class SocialLogin:
    def __init__(self, settings: Mapping[str, str], accounts: Accounts,
                 clock: Callable[[], float] = time.monotonic) -> None:
        self._accounts = accounts
        self._clock = clock
        self._media = setting(settings, "mediaHost")
        self._network = setting(settings, "socialLoginDomain")
        self._attempts: dict[str, tuple[int, int, float]] = {}  # state -> (client id, account id, until)
        self._codes: dict[str, tuple[int, int, float]] = {}     # code -> (client id, account id, until)

    def handlers(self) -> dict:
        return {PAGE_PATH: self.page, NETWORK_PATH: self.network, DONE_PATH: self.done,
                LOGIN_PATH: self.login}

    def _keep(self, table: dict, key: str, value: tuple) -> None:
        now = self._clock()
        for k in [k for k, v in table.items() if v[2] < now]:
            del table[k]
        if len(table) >= MAX_PENDING:
            table.pop(next(iter(table)))
        table[key] = value

    def _take(self, table: dict, key) -> tuple | None:
        entry = table.pop(key, None) if isinstance(key, str) else None
        return entry if entry is not None and entry[2] >= self._clock() else None

    def page(self, path: str, form: dict):
        client = whole(form.get("clientId"), 0, 99999)
        account = self._accounts.by_id(form.get("uid"))
        if client is None or account is None or account.bot or text(form, "username", MAX_NAME) != account.username:
            return Response(400, _page("This login link is not valid."), "text/html; charset=utf-8")
        state = secrets.token_urlsafe(12)
        self._keep(self._attempts, state, (client, account.user_id, self._clock() + LIFETIME))
        return _redirect(f"https://{self._network}{NETWORK_PATH}?state={state}")

    def network(self, path: str, form: dict):
        """The social network signs the player in at once and hands back a code."""
        attempt = self._take(self._attempts, form.get("state"))
        if attempt is None:
            return Response(400, _page("This login has expired."), "text/html; charset=utf-8")
        code = "".join(secrets.choice(CODE_LETTERS) for _ in range(5))
        self._keep(self._codes, code, attempt[:2] + (self._clock() + LIFETIME,))
        return _redirect(f"https://{self._media}{DONE_PATH}?cod={code}")

    def done(self, path: str, form: dict):
        return _page("You are signed in. You may close this window.").encode("utf-8")

    def login(self, path: str, form: dict) -> dict:
        entry = self._take(self._codes, text(form, "cod", 5))
        client = whole(form.get("clientId"), 0, 99999)
        credits = form.get("credits")
        if credits is not None and whole(credits, -10 ** 12, 10 ** 12) is None:
            return {"errortxt": "cod"}
        account = self._accounts.by_id(entry[1]) if entry is not None and entry[0] == client else None
        if account is None:
            return {"errortxt": "cod"}
        account.social_id = account.social_id or SOCIAL_ID_BASE + account.user_id
        account.name_chosen = True
        password = new_password()
        account.set_password(password)
        return {"errortxt": "ok", "username": account.username, "thumb": account.thumb,
                "userid": str(account.user_id), "premium": "1" if account.premium else "0",
                "parola": password, "silent": "0"}
