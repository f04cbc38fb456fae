"""The HTTPS gateway over TLS verified with the run's CA: form scripts, pictures, remoting."""

import asyncio
import ssl
import struct
import unittest
import urllib.error
import urllib.request

from tests.support import PeerTestCase, key_material
from testpeer import amf3, forms, remoting
from testpeer.amf_types import EcmaArray
from testpeer.peer import World

JPEG = b"\xff\xd8\xff\xe0" + b"picture"


def https(port: int, path: str, body: bytes | None = None, cafile: str | None = None, host: str = "127.0.0.1",
          timeout: float = 5):
    ctx = ssl.create_default_context(cafile=cafile or key_material()["ca"])
    req = urllib.request.Request(f"https://{host}:{port}{path}", data=body)
    try:
        with urllib.request.urlopen(req, context=ctx, timeout=timeout) as r:
            return r.status, r.read(), r.headers.get("Content-Type")
    except urllib.error.HTTPError as e:
        return e.code, e.read(), e.headers.get("Content-Type")


def short(s: str) -> bytes:
    raw = s.encode()
    return struct.pack(">H", len(raw)) + raw


def envelope(*bodies) -> bytes:
    out = struct.pack(">HHH", 3, 0, len(bodies))
    for target, response, value in bodies:
        out += short(target) + short(response) + struct.pack(">I", len(value)) + value
    return out


def strict_array_of_amf3(*values) -> bytes:
    """The argument list as an AMF0 strict array whose items switch to AMF3."""
    return b"\x0a" + struct.pack(">I", len(values)) + b"".join(b"\x11" + amf3.encode(v) for v in values)


def record(**fields):
    return EcmaArray({"uid": 12, "joc": "poker", "cod": "tstcod7", **fields})


class GatewayTest(PeerTestCase):
    def make_world(self):
        def startup(path, form):
            return {"errortxt": "ok", "username": form.get("cod", ""), "langInfo0": "Bine & ai = venit"}

        def boom(method, args):
            raise RuntimeError("database down")

        return World(gateway={"/gatewaypoker.php": startup, "/usr/fotos/": lambda p, f: JPEG,
                              "/php/none.php": lambda p, f: None},
                     remoting={"getTop": lambda m, args: [{"username": "ana", "puncte": 5, "tip": args[0]["tip"]}],
                               "getFriends": boom})

    async def post(self, path, body, **kw):
        return await asyncio.to_thread(https, self.peer.ports["gateway"], path, body, **kw)

    async def test_form_post_over_verified_tls(self):
        body = b"lastSeenAt=t03&cod=play1a2b3c4d&parola=1a2b+3c%264d&version=144"
        for host in ("127.0.0.1", "localhost"):
            with self.subTest(host=host):
                status, reply, ctype = await self.post("/gatewaypoker.php?rand=12345.678", body, host=host)
                self.assertEqual(status, 200)
                self.assertTrue(ctype.startswith("text/plain"))
                self.assertEqual(forms.decode(reply), {"errortxt": "ok", "username": "play1a2b3c4d",
                                                       "langInfo0": "Bine & ai = venit"})
        entry = self.entries("gateway")[0]
        self.assertEqual((entry["method"], entry["path"], entry["query"]), ("POST", "/gatewaypoker.php", {"rand": "12345.678"}))
        self.assertEqual(entry["fields"], {"lastSeenAt": "t03", "cod": "play1a2b3c4d", "parola": "1a2b 3c&4d", "version": "144"})
        self.assertIsInstance(entry["time"], float)

    async def test_a_client_without_the_ca_refuses_the_certificate(self):
        with self.assertRaises(urllib.error.URLError) as caught:
            await self.post("/gatewaypoker.php", b"a=1", cafile=ssl.get_default_verify_paths().cafile or "/nonexistent")
        self.assertIsInstance(caught.exception.reason, (ssl.SSLCertVerificationError, FileNotFoundError, ssl.SSLError))

    async def test_pictures_and_unknown_paths(self):
        status, body, ctype = await self.post("/usr/fotos/default.jpg", None)
        self.assertEqual((status, body, ctype), (200, JPEG, "image/jpeg"))
        for path, data in (("/php/unknown.php", b"a=1"), ("/php/none.php", b"a=1"), ("/media/inapp/x.png", None)):
            with self.subTest(path):
                self.assertEqual((await self.post(path, data))[0], 404)
        self.assertEqual([e["path"] for e in self.entries("gateway")],
                         ["/usr/fotos/default.jpg", "/php/unknown.php", "/php/none.php", "/media/inapp/x.png"])

    async def test_remoting_results_and_faults(self):
        self.expected_errors = 1
        data = envelope(("UsersService.getTop", "/1", strict_array_of_amf3(record(tip="zilnic"))),
                        ("UsersService.getTop", "/2", b"\x11" + amf3.encode([record(tip="general")])),
                        ("UsersService.getMessages", "/3", strict_array_of_amf3(record(cod="wrong12"))),
                        ("UsersService.noSuchMethod", "/4", strict_array_of_amf3(record())),
                        ("UsersService.getFriends", "/5", strict_array_of_amf3(record())),
                        ("OtherService.getTop", "/6", strict_array_of_amf3(record())))
        status, body, ctype = await self.post("/amfphp/gateway.php", data)
        self.assertEqual((status, ctype), (200, "application/x-amf"))
        self.assertEqual(body[6:7], b"\x00")  # first body target length high byte: short strings
        env = remoting.decode(body)
        self.assertEqual([b.target for b in env.bodies],
                         ["/1/onResult", "/2/onResult", "/3/onStatus", "/4/onStatus", "/5/onStatus", "/6/onStatus"])
        self.assertEqual(env.bodies[0].value, [{"username": "ana", "puncte": 5, "tip": "zilnic"}])
        self.assertEqual(env.bodies[1].value[0]["tip"], "general")
        self.assertEqual([b.value["code"] for b in env.bodies[2:]],
                         ["Server.AccessDenied", "Server.MethodNotFound", "Server.Error", "Server.UnknownService"])
        calls = self.entries("remoting")
        self.assertEqual([(c["method"], c["response"]) for c in calls],
                         [("getTop", "/1"), ("getTop", "/2"), ("getMessages", "/3"), ("noSuchMethod", "/4"),
                          ("getFriends", "/5"), ("getTop", "/6")])
        self.assertEqual(calls[0]["args"], [{"uid": 12, "joc": "poker", "cod": "tstcod7", "tip": "zilnic"}])

    async def test_broken_envelopes(self):
        good = envelope(("UsersService.getTop", "/1", strict_array_of_amf3(record(tip="x"))))
        for name, data in (("empty", b""), ("truncated", good[:-3]), ("bad version", b"\x00\x07" + good[2:]),
                           ("length beyond the end", good[:-len(good) + 30] + b"\xff" * 4)):
            with self.subTest(name):
                self.assertEqual((await self.post("/amfphp/gateway.php", data))[0], 400)
        self.assertEqual(len(self.entries("remoting-error")), 4)


if __name__ == "__main__":
    unittest.main()
