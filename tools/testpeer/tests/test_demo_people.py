"""The demo world's social scripts: player search, friends, blocks and reports, the unblock
script, private messages, pictures and their upload, and the social login's way from the login
page to the account."""

import asyncio
import base64
import random
import struct
import unittest
from urllib.parse import parse_qs, quote, urlsplit

from tests.support import DemoPeerTestCase
from tests.test_demo_startup import SETTINGS, guest_form
from tests.test_gateway import https
from testpeer import forms
from testpeer.demo import build_world
from testpeer.demo.pictures import jpeg_size
from testpeer.httpserver import Response

PLAYER = "play1a2b3c4d"
SOCIAL_SETTINGS = dict(SETTINGS, mediaHost="media.test:1", socialLoginDomain="social.test:2")


def jpeg(width, height, orientation=None):
    """The head of a JPEG picture, with an EXIF orientation when given: enough for the checks."""
    exif = b""
    if orientation is not None:
        tiff = b"MM\x00\x2a\x00\x00\x00\x08\x00\x01" + struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + b"\x00" * 4
        exif = b"\xff\xe1" + struct.pack(">H", 8 + len(tiff)) + b"Exif\x00\x00" + tiff
    return (b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00" + exif
            + b"\xff\xc0\x00\x11\x08" + struct.pack(">HH", height, width)
            + b"\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9")


class Fixture:
    def __init__(self, settings=SETTINGS):
        self.world = build_world(settings, rng=random.Random(9))
        self.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=PLAYER))
        self.me = self.world.accounts.get(PLAYER)
        self.bots = [a for a in self.world.accounts.all() if a.bot]

    def post(self, path, **form):
        return self.world.gateway[path](path, {k: str(v) for k, v in form.items()})

    def about(self, other, **more):
        return {"pUid": other.user_id, "pName": other.username, "clientId": self.me.user_id, **more}


class SocialScriptsTest(unittest.TestCase):
    def test_search(self):
        fx = Fixture()
        name = fx.bots[0].username
        reply = fx.post("/php/gatewayCautareJucator.php", pName=name[:3].lower(), joc="poker")
        self.assertEqual(reply["errortxt"], "ok")
        found = [reply[f"u{i}"] for i in range(int(reply["nr"]))]
        self.assertIn(name, found)
        self.assertLessEqual(len(found), 10)
        self.assertEqual({f"{k}0" for k in ("u", "uid", "tt", "f", "c", "d", "la", "n", "p")} - set(reply), set())
        for form in ({"pName": "zzzz", "joc": "poker"}, {"pName": "", "joc": "poker"},
                     {"pName": "a" * 65, "joc": "poker"}, {"pName": "an", "joc": "rummy"}):
            with self.subTest(form=form):
                self.assertNotEqual(fx.post("/php/gatewayCautareJucator.php", **form)["errortxt"], "ok")

    def test_friend_block_report_unblock(self):
        fx = Fixture()
        a, b, c = fx.bots[:3]
        ok = {"errortxt": "ok"}
        self.assertEqual(fx.post("/php/gatewaydunevoAddFriend.php", **fx.about(a)), ok)
        self.assertEqual(fx.post("/php/gatewaydunevoDelFriend.php", **fx.about(a)), ok)
        self.assertEqual(fx.me.friends, [])
        for other in (a, b, c):
            self.assertEqual(fx.post("/php/gatewaydunevoBlockUser.php", **fx.about(other)), ok)
        reply = fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=PLAYER, new="0"))
        self.assertEqual(reply["blocked_users"], f"{a.username},{b.username},{c.username}")
        report = fx.about(a, textul="x: hi#y: no#sfarsit", camera=1, masa=3)
        self.assertEqual(fx.post("/php/gatewaydunevoReportUser.php", **report), ok)
        self.assertEqual(fx.world.people.reports[-1]["chat"], ["x: hi", "y: no", "sfarsit"])
        refused = [
            ("/php/gatewaydunevoAddFriend.php", fx.about(a, pName=b.username)),  # name of another id
            ("/php/gatewaydunevoAddFriend.php", dict(fx.about(a), clientId="12ab")),
            ("/php/gatewaydunevoBlockUser.php", dict(fx.about(a), pUid=fx.me.user_id, pName=PLAYER)),
            ("/php/gatewaydunevoReportUser.php", fx.about(a, textul="x", camera="one", masa=1)),
            ("/php/gatewayremoveblocked.php", {"useru": fx.me.user_id, "blocked": a.username, "blockednr": 2}),
            ("/php/gatewayremoveblocked.php", {"useru": fx.me.user_id, "blocked": "Nobody", "blockednr": 1}),
        ]
        for path, form in refused:
            with self.subTest(path=path, form=form):
                self.assertEqual(fx.post(path, **form), {"errortxt": "notok"})
        unblock = {"useru": fx.me.user_id, "blocked": f"{a.username},{c.username}", "blockednr": 2}
        self.assertEqual(fx.post("/php/gatewayremoveblocked.php", **unblock), ok)
        self.assertEqual(fx.me.blocked, [a.user_id, c.user_id])
        self.assertEqual(fx.post("/php/gatewayremoveblocked.php", useru=fx.me.user_id, blocked="", blockednr=0), ok)
        self.assertEqual(fx.me.blocked, [])
        fx.me.blocked = list(range(1, 31))  # a full list
        self.assertEqual(fx.post("/php/gatewaydunevoBlockUser.php", **fx.about(a))["errortxt"], "preamulti")

    def test_messages(self):
        fx = Fixture()
        fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playfriend"))
        other = fx.world.accounts.get("playfriend")
        send = fx.about(other, clientName=PLAYER, desc="hello")
        self.assertEqual(fx.post("/php/gatewaySendMessage.php", **send), {"errortxt": "ok"})
        startup = fx.world.gateway["/gatewaypoker.php"]
        self.assertEqual(startup("", guest_form(name="playfriend", new="0"))["newmessages"], "1")
        message_id = fx.world.messages.conversation(other, fx.me)[0]["id"]
        reporter = {"pUid": message_id, "clientId": other.user_id}
        self.assertEqual(fx.post("/php/gatewayRaportMessage.php", **reporter), {"errortxt": "ok"})
        self.assertEqual(fx.post("/php/gatewayRaportMessage.php", pUid=message_id, clientId=fx.me.user_id),
                         {"errortxt": "notok"}, "only the receiver reports a message")
        self.assertEqual(fx.world.messages.conversation(fx.me, other)[0]["r"], 1)
        self.assertEqual(fx.post("/php/gatewayDeleteMessage.php", **reporter), {"errortxt": "ok"})
        self.assertEqual(fx.world.messages.conversation(other, fx.me), [], "gone for the one who deleted it")
        self.assertEqual(len(fx.world.messages.conversation(fx.me, other)), 1, "kept by the other side")
        other.msg_from_all = False
        self.assertEqual(fx.post("/php/gatewaySendMessage.php", **send)["errortxt"], "friendsonly")
        other.friends.append(fx.me.user_id)
        other.blocked.append(fx.me.user_id)
        self.assertEqual(fx.post("/php/gatewaySendMessage.php", **send)["errortxt"], "blocked")
        for bad in (dict(send, desc=""), dict(send, desc="x" * 1001), dict(send, clientName="someone")):
            with self.subTest(bad=bad):
                self.assertEqual(fx.post("/php/gatewaySendMessage.php", **bad), {"errortxt": "notok"})


class PicturesTest(unittest.TestCase):
    def test_picture_addresses(self):
        fx = Fixture()
        g = fx.world.gateway
        with_picture = next(b for b in fx.bots if b.thumb != "default.jpg")
        cases = [
            ("/usr/gallery/", "/usr/gallery/" + with_picture.thumb, {}, (110, 76)),
            ("/usr/fotos/", "/usr/fotos/" + with_picture.thumb, {}, (220, 152)),
            ("/usr/gallery/", "/usr/gallery/default.jpg", {}, (110, 76)),
            ("/usr/gallery/", "/usr/gallery/default300x250x2.jpg", {}, (300, 250)),
            ("/", "/100000001003/picture", {"width": "110", "height": "76"}, (110, 76)),
        ]
        for folder, path, query, size in cases:
            with self.subTest(path=path):
                data = g[folder](path, query)
                self.assertTrue(data.startswith(b"\x89PNG"))
                self.assertEqual(struct.unpack(">II", data[16:24]), size)
        for folder, path, query in (("/usr/gallery/", "/usr/gallery/../../etc/passwd", {}),
                                    ("/usr/gallery/", "/usr/gallery/nobody.jpg", {}),
                                    ("/", "/php/unknown.php", {})):
            with self.subTest(path=path):
                self.assertIsNone(g[folder](path, query))
        self.assertEqual(g["/"]("/5/picture", {"width": "99999", "height": "10"}).status, 400)

    def test_upload(self):
        fx = Fixture()
        up = fx.world.gateway["/usr/uploadfotomobilDirect.php"]
        good = {"username": PLAYER, "r": "5", "uid": str(fx.me.user_id),
                "img": base64.b64encode(jpeg(300, 400)).decode()}
        turned = dict(good, img=base64.b64encode(jpeg(400, 300, orientation=6)).decode())
        self.assertEqual(up("", turned), {"errortxt": "ok"})
        self.assertEqual(up("", good), {"errortxt": "ok"})
        seen = fx.world.control["pictures"]({})
        self.assertEqual([(p["width"], p["height"], p["orientation"]) for p in seen], [(400, 300, 6), (300, 400, 1)])
        thumb = fx.me.thumb
        self.assertEqual(jpeg_size(fx.world.gateway["/usr/fotos/"]("/usr/fotos/" + thumb, {})), (300, 400))
        reply = fx.world.gateway["/gatewaypoker.php"]("", guest_form(name=PLAYER, new="0"))
        self.assertEqual(reply["thumb"], thumb)
        for bad in (dict(good, img="not base64!"), dict(good, img=base64.b64encode(b"GIF89a").decode()),
                    dict(good, img=base64.b64encode(jpeg(5000, 10)).decode()),
                    dict(good, username="someone"), dict(good, uid="x")):
            with self.subTest(bad=bad):
                self.assertEqual(up("", bad).status, 400)


class UploadOverTheGatewayTest(DemoPeerTestCase):
    async def test_the_name_in_the_address_and_the_picture_in_the_form(self):
        uid = self.demo.accounts.get(PLAYER).user_id
        img = base64.b64encode(jpeg(200, 100)).decode()
        body = f"img={quote(img, safe='')}&uid={uid}".encode()
        path = f"/usr/uploadfotomobilDirect.php?username={quote(PLAYER)}&r=77.5"
        status, data, _ = await asyncio.to_thread(https, self.peer.ports["gateway"], path, body)
        self.assertEqual((status, forms.decode(data)), (200, {"errortxt": "ok"}))
        status, _, _ = await asyncio.to_thread(https, self.peer.ports["gateway"],
                                               "/usr/uploadfotomobilDirect.php?username=other", body)
        self.assertEqual(status, 400)


class SocialLoginTest(unittest.TestCase):
    def test_from_the_page_to_the_account(self):
        fx = Fixture(SOCIAL_SETTINGS)
        g = fx.world.gateway
        page = g["/php/facebookNew.php"]("", {"clientId": "4711", "lang": "en", "username": PLAYER,
                                              "uid": str(fx.me.user_id)})
        self.assertIsInstance(page, Response)
        first = urlsplit(page.headers["Location"])
        self.assertEqual((page.status, first.netloc, first.path), (302, "social.test:2", "/social/login"))
        done = g["/social/login"]("", {k: v[0] for k, v in parse_qs(first.query).items()})
        location = done.headers["Location"]
        self.assertTrue(location.startswith("https://media.test:1/php/") and "Complet" in location)
        code = location[location.index("=") + 1:][:5]
        self.assertEqual(g["/php/gatewaydunevomobilf.php"]("", {"cod": code, "clientId": "4712"}),
                         {"errortxt": "cod"}, "another attempt's client id")
        # The code was spent by the wrong attempt: the player starts again.
        done = g["/social/login"]("", {k: v[0] for k, v in parse_qs(urlsplit(
            g["/php/facebookNew.php"]("", {"clientId": "4711", "username": PLAYER,
                                           "uid": str(fx.me.user_id)}).headers["Location"]).query).items()})
        location = done.headers["Location"]
        code = location[location.index("=") + 1:][:5]
        reply = g["/php/gatewaydunevomobilf.php"]("", {"cod": code, "clientId": "4711", "credits": "9500"})
        self.assertEqual((reply["errortxt"], reply["username"], reply["userid"]), ("ok", PLAYER, str(fx.me.user_id)))
        self.assertTrue(fx.me.password_matches(reply["parola"]))
        self.assertEqual(g["/php/gatewaydunevomobilf.php"]("", {"cod": code, "clientId": "4711"}),
                         {"errortxt": "cod"}, "a code is used once")
        start = g["/gatewaypoker.php"]("", guest_form(name=PLAYER, password=reply["parola"], new="0"))
        self.assertEqual((start["fromFacebook"], start["uchange"]), ("1", "1"))
        self.assertNotEqual(start["facebookId"], "0")
        for form in ({"clientId": "4711", "username": "someone", "uid": str(fx.me.user_id)},
                     {"clientId": "x", "username": PLAYER, "uid": str(fx.me.user_id)}):
            with self.subTest(form=form):
                self.assertEqual(g["/php/facebookNew.php"]("", form).status, 400)
        self.assertEqual(g["/social/login"]("", {"state": "forged"}).status, 400)


if __name__ == "__main__":
    unittest.main()
