"""The demo world's purchase script /php/gatewayPurchaseAndroid.php: it checks a store receipt's
signature with the store public key, and credits each store order once to the account that
reports it. It answers errortxt=1 (credited, or already credited to that account) or
errortxt=0 (refused: bad signature, unknown product or account, another account's order)."""

from __future__ import annotations

import base64
import binascii
import json
from typing import Callable, Mapping

from .. import certs
from .accounts import Accounts
from .gateway import setting

PATH = "/php/gatewayPurchaseAndroid.php"

# Chips of each pack, by store product id.
PACKS = {
    "com.brivonta.poker.points50k": 50_000,
    "com.brivonta.poker.points100k": 100_000,
    "com.brivonta.poker.points250k": 250_000,
    "com.brivonta.poker.points500k": 500_000,
    "com.brivonta.poker.points1000k": 1_000_000,
    "com.brivonta.poker.points5000k": 5_000_000,
}
MAX_FIELD = 16 * 1024

Verifier = Callable[[bytes, bytes], bool]


class Purchases:
    def __init__(self, settings: Mapping[str, str], accounts: Accounts,
                 verify: Verifier | None = None) -> None:
        self._accounts = accounts
        key = setting(settings, "storePublicKeyFile")
        self._verify = verify or (lambda data, sig: bool(key) and certs.verify_signature(key, data, sig))
        self._orders: dict[str, str] = {}  # store order id -> user name it was credited to
        self.credited: list[tuple[str, str, int]] = []  # (user, order, chips), for tests

    def handlers(self) -> dict:
        return {PATH: self.purchase}

    def purchase(self, path: str, form: dict) -> dict:
        refused = {"errortxt": "0"}
        name = str(form.get("username", ""))
        account = self._accounts.get(name)
        if account is None or str(form.get("uid", "")) != str(account.user_id):
            return refused
        signed_field = str(form.get("signedData", ""))
        signature_field = str(form.get("signature", ""))
        if not signed_field or not signature_field or len(signed_field) > MAX_FIELD \
                or len(signature_field) > MAX_FIELD:
            return refused
        try:
            signed = json.loads(signed_field)  # the signed data travels as a JSON string
            signature = base64.b64decode(signature_field, validate=True)
        except (ValueError, binascii.Error):
            return refused
        if not isinstance(signed, str) or not self._verify(signed.encode("utf-8"), signature):
            return refused
        try:
            purchase = json.loads(signed)
        except ValueError:
            return refused
        if not isinstance(purchase, dict):
            return refused
        order = str(purchase.get("orderId", ""))
        product = str(purchase.get("productId", ""))
        chips = PACKS.get(product)
        if not order or chips is None or product != str(form.get("productId", "")):
            return refused
        owner = self._orders.get(order)
        if owner is not None:
            return {"errortxt": "1"} if owner == name else refused
        self._orders[order] = name
        account.credits += chips
        self.credited.append((name, order, chips))
        return {"errortxt": "1"}
