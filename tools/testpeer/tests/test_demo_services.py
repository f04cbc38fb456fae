"""The demo world's remoting service: the lists, the stamp, the wheel claim and the account
changes with their reply codes, and the refusal of records that are not what the client sends;
also through the real gateway, where a wrong access code is refused first."""

import asyncio
import random
import unittest

from tests.support import DemoPeerTestCase
from tests.test_demo_startup import SETTINGS, guest_form
from tests.test_gateway import envelope, https, record, strict_array_of_amf3
from testpeer import remoting
from testpeer.app_api import RemotingFault
from testpeer.demo import build_world
from testpeer.demo.accounts import WHEEL_PRIZES

PLAYER, PASSWORD = "play1a2b3c4d", "1a2b3c4d"


class ServicesFixture:
    def __init__(self):
        self.world = build_world(SETTINGS, rng=random.Random(3))
        self.startup = self.world.gateway["/gatewaypoker.php"]
        self.startup("/gatewaypoker.php", guest_form(name=PLAYER, password=PASSWORD))
        self.me = self.world.accounts.get(PLAYER)

    def call(self, method, **keys):
        rec = {"uid": self.me.user_id, "cod": "tstcod7", "joc": "poker", **keys}
        return self.world.remoting[method](method, [rec])

    def bot(self):
        return next(a for a in self.world.accounts.all() if a.bot)


class ListsTest(unittest.TestCase):
    def test_top_lists_friends_inbox_and_conversation(self):
        fx = ServicesFixture()
        for kind in ("zilnic", "saptamanal", "general"):
            with self.subTest(kind=kind):
                top = fx.call("getTop", tip=kind)
                own = [e for e in top if "username" not in e]
                self.assertEqual(len(own), 1, "the player's own entry carries no name")
                self.assertEqual(sorted(e["loc"] for e in top)[:3], [1, 2, 3])
                self.assertTrue(all({"puncte", "puncteazi", "nj", "bw", "lastSeenAt"} <= set(e) for e in top))
        self.assertEqual(fx.call("getFriends"), [])
        bot = fx.bot()
        form = {"pUid": str(bot.user_id), "pName": bot.username, "clientId": str(fx.me.user_id)}
        self.assertEqual(fx.world.gateway["/php/gatewaydunevoAddFriend.php"]("", form), {"errortxt": "ok"})
        self.assertEqual([e["username"] for e in fx.call("getFriends")], [bot.username])
        send = dict(form, clientName=PLAYER, desc="Salut <b>&</b>")
        self.assertEqual(fx.world.gateway["/php/gatewaySendMessage.php"]("", send), {"errortxt": "ok"})
        inbox = fx.call("getMessages", clientId=fx.me.user_id, tip=2)
        self.assertEqual((inbox[0]["username"], inbox[0]["nrmesaje"]), (bot.username, 1), "the bot answered")
        chat = fx.call("getMessages", clientId=fx.me.user_id, tip=1, pUid=bot.user_id, lastId=1)
        self.assertEqual([m["f"] for m in chat], [bot.user_id, fx.me.user_id], "newest first")
        self.assertEqual(chat[1]["m"], "Salut <b>&</b>", "the body as the player wrote it")
        self.assertEqual(set(chat[0]), {"id", "f", "t", "m", "r"})
        self.assertEqual(fx.call("getMessages", clientId=fx.me.user_id, tip=2)[0]["nrmesaje"], 0, "read now")

    def test_stamp_and_wheel_claims(self):
        fx = ServicesFixture()
        self.assertEqual(fx.call("addStamp", nr=3, callId=1.7e12), {"callId": 1.7e12})
        self.assertEqual(fx.me.stamp, 0, "a trophy the player does not hold is no stamp")
        fx.me.trophies[2] = 1
        fx.call("addStamp", nr=3, callId=1.7e12 + 1)
        self.assertEqual(fx.me.stamp, 3)
        fx.call("addStamp", nr=3, callId=1.7e12 + 2)
        self.assertEqual(fx.me.stamp, 0, "the same trophy again clears the stamp")
        sector = fx.world.accounts.wheel_state(fx.me)
        before = fx.me.credits
        first = fx.call("consumaBonus", tip=sector, callId=42)
        again = fx.call("consumaBonus", tip=sector, callId=42)
        self.assertEqual((first, again), ({"bb": 0, "callId": 42}, {"bb": 0, "callId": 42}))
        self.assertEqual(fx.me.credits, before + WHEEL_PRIZES[sector], "a repeated callId is one claim")
        fx.call("consumaBonus", tip=sector, callId=43)
        self.assertEqual(fx.me.credits, before + WHEEL_PRIZES[sector], "no second spin this hour")

    def test_bad_records_are_refused(self):
        fx = ServicesFixture()
        bad = [
            ("getTop", [{"uid": fx.me.user_id, "joc": "poker", "tip": "monthly"}]),
            ("getTop", [{"uid": "12x", "joc": "poker", "tip": "zilnic"}]),
            ("getTop", [{"uid": fx.bot().user_id, "joc": "poker", "tip": "zilnic"}]),
            ("getTop", ["not a record"]),
            ("getMessages", [{"uid": fx.me.user_id, "joc": "poker", "clientId": fx.me.user_id + 1, "tip": 2}]),
            ("getMessages", [{"uid": fx.me.user_id, "joc": "poker", "clientId": fx.me.user_id, "tip": 1}]),
            ("consumaBonus", [{"uid": fx.me.user_id, "joc": "poker", "tip": 13, "callId": 1}]),
            ("addStamp", [{"uid": fx.me.user_id, "joc": "poker", "nr": 2, "callId": "soon"}]),
            ("schimbaNume", [{"uid": fx.me.user_id, "joc": "dunevo", "email": 7}]),
            ("schimbaEmail", [{"uid": fx.me.user_id, "joc": "dunevo", "email": "a" * 500}]),
        ]
        for method, args in bad:
            with self.subTest(method=method, args=args), self.assertRaises(RemotingFault):
                fx.world.remoting[method](method, args)


class AccountChangesTest(unittest.TestCase):
    def test_reply_codes(self):
        fx = ServicesFixture()
        other = fx.world.accounts.create("Taken1", "secret9")
        d = {"joc": "dunevo", "callId": 1.7e12, "version": 144}
        cases = [
            ("schimbaNume", {"email": "bad_name!"}, 1),
            ("schimbaNume", {"email": "thirteen char"}, 1),
            ("schimbaNume", {"email": "taken1"}, 2),
            ("schimbaNume", {"email": "the admin"}, 5),
            ("schimbaNume", {"email": "Ana Maria-2"}, 4),
            ("schimbaParola", {"email2": "wrong", "email": "newpass1"}, 2),
            ("schimbaParola", {"email2": PASSWORD, "email": "no"}, 1),
            ("schimbaParola", {"email2": PASSWORD, "email": "newpass1"}, 4),
            ("schimbaEmail", {"email": "not-an-address"}, 0),
            ("schimbaEmail", {"email": "ana@example.test"}, 1),
            ("changeMsgFromAll", {}, 0),
            ("changeMsgFromAll", {}, 1),
            ("login", {"email": "Taken1", "email2": "nope", "oldusername": "Ana Maria-2"}, 2),
            ("login", {"email": "Taken1", "email2": "secret9", "oldusername": "Ana Maria-2"}, 1),
            ("deleteAccount", {"email": PASSWORD}, 2),
            ("deleteAccount", {"email": "newpass1"}, 1),
        ]
        for method, keys, code in cases:
            with self.subTest(method=method, keys=keys):
                self.assertEqual(fx.call(method, **d, **keys), code)
        self.assertIsNone(fx.world.accounts.get(PLAYER))
        self.assertIsNone(fx.world.accounts.get("Ana Maria-2"), "deleted under its new name")
        self.assertTrue(other.name_chosen)

    def test_changes_reach_the_start_up_reply(self):
        fx = ServicesFixture()
        d = {"joc": "dunevo", "callId": 1, "version": 144}
        fx.call("schimbaEmail", email="ana@example.test", **d)
        fx.call("schimbaNume", email="AnaP", **d)
        fx.call("schimbaParola", email2=PASSWORD, email="fresh123", **d)
        reply = fx.startup("/gatewaypoker.php", guest_form(name="AnaP", password="fresh123", new="0"))
        self.assertEqual((reply["username"], reply["areEmail"], reply["uchange"], reply["parolaGresita"]),
                         ("AnaP", "ana@example.test", "1", "0"))
        old = fx.startup("/gatewaypoker.php", guest_form(name="AnaP", password=PASSWORD, new="0"))
        self.assertEqual(old["parolaGresita"], "1")


class RemotingOverTheGatewayTest(DemoPeerTestCase):
    async def test_access_code_then_the_world(self):
        uid = self.demo.accounts.get(PLAYER).user_id
        replies = []
        for cod in ("tstcod7", "wrong12"):
            body = envelope(("UsersService.getTop", "/1", strict_array_of_amf3(
                record(cod=cod, uid=uid, joc="poker", tip="general"))))
            status, data, _ = await asyncio.to_thread(https, self.peer.ports["gateway"], "/amfphp/gateway.php", body)
            replies.append(remoting.decode(data).bodies[0])
        self.assertEqual(replies[0].target, "/1/onResult")
        self.assertEqual(len(replies[0].value), 21, "the first 20 and the player's own entry")
        self.assertEqual((replies[1].target, replies[1].value["code"]), ("/1/onStatus", "Server.AccessDenied"))


if __name__ == "__main__":
    unittest.main()
