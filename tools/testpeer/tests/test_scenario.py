"""Scenario replies and steps: order, repeat or fall through, delay, error status, reset, hang,
listener refusal and black hole, scripted remoting, scripted RTMP applications, validation."""

import asyncio
import glob
import http.client
import os
import socket
import time
import unittest
import urllib.error

from tests.support import PeerTestCase, RtmpTestClient, TcpIO
from tests.test_gateway import envelope, https, record, strict_array_of_amf3
from tests.test_rtmp import table_record
from testpeer import forms, remoting
from testpeer.peer import World
from testpeer.scenario import Scenario, ScenarioError

HERE = os.path.dirname(os.path.abspath(__file__))


class GatewayScenarioTest(PeerTestCase):
    def make_world(self):
        return World(gateway={"/php/poker/getrooms.php": lambda p, f: {"errortxt": "ok", "from": "world"}})

    async def post(self, path, body=b"a=1", timeout=5):
        return await asyncio.to_thread(https, self.peer.ports["gateway"], path, body, timeout=timeout)

    async def test_replies_in_order_then_repeat_or_world(self):
        self.load_scenario({"gateway": {
            "/gatewaypoker.php": [{"fields": {"n": "1"}}, {"fields": {"n": "2"}}],
            "/php/poker/getrooms.php": {"replies": [{"fields": {"errortxt": "ok", "from": "scenario"}}], "then": "world"},
            "/usr/gallery/": [{"bodyBase64": "/9j/4A==", "contentType": "image/jpeg"}]}})
        got = [forms.decode((await self.post("/gatewaypoker.php"))[1])["n"] for _ in range(3)]
        self.assertEqual(got, ["1", "2", "2"])
        got = [forms.decode((await self.post("/php/poker/getrooms.php"))[1])["from"] for _ in range(2)]
        self.assertEqual(got, ["scenario", "world"])
        status, body, ctype = await self.post("/usr/gallery/default300x250x2.jpg", None)
        self.assertEqual((status, body, ctype), (200, b"\xff\xd8\xff\xe0", "image/jpeg"))

    async def test_fields_over_the_worlds_reply(self):
        self.load_scenario({"gateway": {"/php/poker/getrooms.php": [
            {"delay": 0.1, "overWorld": {"from": "both", "extra": 5, "errortxt": None}}]}})
        reply = forms.decode((await self.post("/php/poker/getrooms.php"))[1])
        self.assertEqual(reply, {"from": "both", "extra": "5"})
        with self.assertRaises(ScenarioError):
            Scenario({"gateway": {"/a.php": [{"fields": {}, "overWorld": {}}]}})
        with self.assertRaises(ScenarioError):
            Scenario({"gateway": {"/a.php": [{"overWorld": ["x"]}]}})

    async def test_transport_effects(self):
        self.load_scenario({"gateway": {
            "/slow.php": [{"delay": 0.3, "fields": {"errortxt": "ok"}}],
            "/error.php": [{"status": 503, "body": "busy"}],
            "/reset.php": [{"reset": True}],
            "/hang.php": [{"hang": True}]}})
        start = time.monotonic()
        status, body, _ = await self.post("/slow.php")
        self.assertGreaterEqual(time.monotonic() - start, 0.3)
        self.assertEqual((status, body), (200, b"errortxt=ok"))
        self.assertEqual((await self.post("/error.php"))[:2], (503, b"busy"))
        with self.assertRaises((ConnectionError, http.client.RemoteDisconnected, urllib.error.URLError)):
            await self.post("/reset.php")
        with self.assertRaises((TimeoutError, socket.timeout, urllib.error.URLError)):
            await self.post("/hang.php", timeout=0.3)
        self.assertEqual([e["path"] for e in self.entries("gateway")], ["/slow.php", "/error.php", "/reset.php", "/hang.php"])

    async def test_listener_refusal_and_black_hole(self):
        self.load_scenario({"listeners": {"gateway": "refuse", "rtmp": "refuse"}})
        with self.assertRaises((ConnectionError, urllib.error.URLError, ssl_errors())):
            await self.post("/gatewaypoker.php")
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        with self.assertRaises((ConnectionError, EOFError)):
            await c.handshake()
        self.load_scenario({"listeners": {"gateway": "blackhole"}})
        with self.assertRaises((TimeoutError, socket.timeout, urllib.error.URLError)):
            await self.post("/gatewaypoker.php", timeout=0.3)
        self.assertEqual([e["server"] for e in self.entries("refused") + self.entries("blackhole")],
                         ["gateway", "rtmp", "gateway"])
        self.assertEqual(self.entries("gateway"), [])

    async def test_scripted_remoting(self):
        self.load_scenario({"remoting": {"consumaBonus": [
            {"value": {"bb": 4, "callId": 17}}, {"fault": {"code": "Busy"}}]}})
        body = lambda cod="tstcod7": envelope(("UsersService.consumaBonus", "/1", strict_array_of_amf3(record(cod=cod, callId=17))))
        replies = []
        for data in (body(), body("wrong12"), body()):
            replies.append(remoting.decode((await self.post("/amfphp/gateway.php", data))[1]).bodies[0])
        self.assertEqual([(r.target, r.value) for r in replies],
                         [("/1/onResult", {"bb": 4, "callId": 17}),
                          ("/1/onStatus", {"level": "error", "code": "Server.AccessDenied",
                                           "description": "wrong or missing access code"}),
                          ("/1/onStatus", {"code": "Busy"})])

    async def test_remoting_keys_with_record_values(self):
        self.load_scenario({"remoting": {"getMessages?tip=2": [{"value": ["inbox"]}],
                                         "getMessages?tip=1&pUid=7": [{"value": ["with 7"]}],
                                         "getMessages": [{"value": ["other"]}]}})
        got = []
        for keys in ({"tip": 2}, {"tip": 1.0, "pUid": 7}, {"tip": 1, "pUid": 8}):
            body = envelope(("UsersService.getMessages", "/1", strict_array_of_amf3(record(**keys))))
            got.append(remoting.decode((await self.post("/amfphp/gateway.php", body))[1]).bodies[0].value)
        self.assertEqual(got, [["inbox"], ["with 7"], ["other"]])


def ssl_errors():
    import ssl
    return ssl.SSLError


class AppScenarioTest(PeerTestCase):
    async def test_script_steps_on_a_connection(self):
        self.load_scenario({"apps": {"/holdemv2/*": {"results": {"gataFunc": 1}, "script": [
            {"do": "expect", "call": "pingFromClient", "timeout": 3},
            {"do": "send", "call": "init", "args": [{"uid": 3, "flop": []}]},
            {"do": "set", "so": "users", "key": "s0", "value": {"name": "ana", "loc": 2}},
            {"do": "delete", "so": "users", "key": "s0"},
            {"do": "wait", "seconds": 0.05},
            {"do": "close"}]}}})
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await c.handshake()
        self.assertEqual((await c.connect("/holdemv2/c1m4", table_record()))[0], "_result")
        await c.send_message(19, c.so_body("users", [(1, b"")]))
        await c.expect_so("users")
        await c.command("gataFunc", 2, None, 3, 1)
        self.assertEqual((await c.expect_command("_result"))[3], 1)
        await c.command("pingFromClient", 0, None, 3)
        self.assertEqual(await c.expect_command("init"), ["init", 0.0, None, {"uid": 3, "flop": []}])
        self.assertEqual(await c.expect_so("users"), [(4, "s0", {"name": "ana", "loc": 2})])
        self.assertEqual(await c.expect_so("users"), [(9, "s0")])
        with self.assertRaises((EOFError, ConnectionError)):
            for _ in range(10):
                await c.read_message()
        steps = [e["do"] for e in self.entries("script")]
        self.assertEqual(steps, ["expect", "send", "set", "delete", "wait", "close"])

    async def test_expect_times_out_and_stops_the_script(self):
        self.load_scenario({"apps": {"/holdemv2/c1m4": {"script": [
            {"do": "expect", "call": "never", "timeout": 0.1}, {"do": "send", "call": "init"}]}}})
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await c.handshake()
        await c.connect("/holdemv2/c1m4", table_record())
        await self.until(lambda: self.entries("script"))
        await asyncio.sleep(0.1)
        self.assertEqual([e.get("result") for e in self.entries("script")], ["timeout"])

    async def test_scripted_rejection(self):
        self.load_scenario({"apps": {"/turneu/*": {"reject": {"reason": "full"}}}})
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await c.handshake()
        reply = await c.connect("/turneu/7", table_record())
        self.assertEqual((reply[0], reply[3]["code"], reply[3]["application"]),
                         ("_error", "NetConnection.Connect.Rejected", {"reason": "full"}))


class ScenarioFormatTest(unittest.TestCase):
    def test_invalid_scenarios_are_refused(self):
        cases = {
            "unknown top key": {"gatway": {}},
            "empty replies": {"gateway": {"/a": []}},
            "unknown reply key": {"gateway": {"/a": [{"feilds": {}}]}},
            "bad then": {"gateway": {"/a": {"replies": [{}], "then": "loop"}}},
            "negative delay": {"gateway": {"/a": [{"delay": -1}]}},
            "bad status": {"gateway": {"/a": [{"status": 42}]}},
            "bad listener mode": {"listeners": {"rtmp": "off"}},
            "unknown step": {"apps": {"/x": {"script": [{"do": "dance"}]}}},
            "send without call": {"apps": {"/x": {"script": [{"do": "send"}]}}},
            "set without key": {"apps": {"/x": {"script": [{"do": "set", "so": "users"}]}}},
            "missing file": {"gateway": {"/a": [{"file": "no/such/file.jpg"}]}},
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(ScenarioError):
                    Scenario(data)

    def test_shipped_scenarios_load(self):
        files = glob.glob(os.path.join(HERE, "..", "scenarios", "*.json"))
        self.assertTrue(files)
        for path in files:
            with self.subTest(os.path.basename(path)):
                Scenario.load_file(path)


if __name__ == "__main__":
    unittest.main()
