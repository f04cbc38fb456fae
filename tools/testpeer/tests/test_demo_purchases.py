"""The demo world's purchase script: signature check with the store key, one credit per order."""

import base64
import json
import os
import subprocess
import tempfile
import unittest

from testpeer import certs
from testpeer.demo import build_world

PACK = "com.brivonta.poker.points250k"


def sign(private_key: str, data: bytes) -> str:
    with tempfile.NamedTemporaryFile() as f:
        f.write(data)
        f.flush()
        out = subprocess.run(["openssl", "dgst", "-sha256", "-sign", private_key, f.name],
                             check=True, stdout=subprocess.PIPE).stdout
    return base64.b64encode(out).decode("ascii")


class PurchaseScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.keys = certs.make_store_keys(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        self.world = build_world({"storePublicKeyFile": self.keys["public"], "hostLetterTable": "abc"})
        self.script = self.world.gateway["/php/gatewayPurchaseAndroid.php"]
        self.alice = self.world.accounts.create("alice", "pw")
        self.bob = self.world.accounts.create("bob", "pw")

    def form(self, account, signed: str, signature: str | None = None, product: str = PACK) -> dict:
        signature = signature if signature is not None else sign(self.keys["private"], signed.encode("utf-8"))
        return {"uid": str(account.user_id), "username": account.username, "version": "144",
                "internalOrderId": "1710000000000",
                "receipt": json.dumps({"signature": signature, "signedData": signed}),
                "productId": product, "signature": signature, "signedData": json.dumps(signed)}

    def test_each_order_is_credited_once(self):
        signed = json.dumps({"orderId": "ORDER.1", "productId": PACK, "note": "Ştefan \"q\" a\\b"},
                            ensure_ascii=False)
        before = self.alice.credits
        self.assertEqual(self.script("/", self.form(self.alice, signed)), {"errortxt": "1"})
        self.assertEqual(self.alice.credits, before + 250_000)
        # The same receipt again (a resend after a lost answer): answered, not credited again.
        self.assertEqual(self.script("/", self.form(self.alice, signed)), {"errortxt": "1"})
        self.assertEqual(self.alice.credits, before + 250_000)
        # Another account reporting that order is refused.
        self.assertEqual(self.script("/", self.form(self.bob, signed)), {"errortxt": "0"})

    def test_refusals(self):
        good = json.dumps({"orderId": "ORDER.2", "productId": PACK})
        other_key = certs.make_store_keys(os.path.join(self.tmp.name, "other"))
        cases = {
            "signature by another key": self.form(self.alice, good, sign(other_key["private"], good.encode())),
            "signed data changed": dict(self.form(self.alice, good), signedData=json.dumps(good + " ")),
            "signature not Base64": self.form(self.alice, good, "***"),
            "product not the signed one": self.form(self.alice, good, product="com.brivonta.poker.points5000k"),
            "unknown product": self.form(self.alice, json.dumps({"orderId": "O3", "productId": "x"}),
                                         product="x"),
            "wrong account id": dict(self.form(self.alice, good), uid="1"),
            "no receipt": {"uid": str(self.alice.user_id), "username": "alice", "internalOrderId": "1"},
        }
        before = self.alice.credits
        for what, form in cases.items():
            with self.subTest(what):
                self.assertEqual(self.script("/", form), {"errortxt": "0"})
        self.assertEqual(self.alice.credits, before)


if __name__ == "__main__":
    unittest.main()
