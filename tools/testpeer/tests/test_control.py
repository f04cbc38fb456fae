"""The control interface: scenarios, injected callbacks and slot changes, closing, the log."""

import asyncio
import http.client
import json
import os
import tempfile
import unittest

from tests.support import PeerTestCase, RtmpTestClient, TcpIO
from tests.test_gateway import https
from tests.test_rtmp import table_record
from testpeer import forms
from testpeer.peer import World

TABLE = "/holdemv2/c2m15"


class AcceptAll:
    def on_connect(self, conn, args):
        return None

    def on_call(self, conn, name, args):
        return None

    def on_disconnect(self, conn):
        pass

    def on_shared_object_set(self, conn, so, key, value):
        return True


class ControlTest(PeerTestCase):
    def make_world(self):
        def rig(body):
            if "table" not in body:
                raise ValueError("name a table")
            return {"rigged": body["table"]}
        return World(app_factory=lambda host, path: AcceptAll(), control={"rig": rig})

    def _request(self, method, path, body=None):
        c = http.client.HTTPConnection("127.0.0.1", self.peer.ports["control"], timeout=5)
        c.request(method, path, json.dumps(body) if body is not None else None,
                  {"Content-Type": "application/json"})
        r = c.getresponse()
        data = json.loads(r.read())
        c.close()
        return r.status, data

    async def control(self, method, path, body=None):
        return await asyncio.to_thread(self._request, method, path, body)

    async def table_client(self, path=TABLE):
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await c.handshake()
        await c.connect(path, table_record())
        await c.send_message(19, c.so_body("users", [(1, b"")]))
        await c.expect_so("users")
        return c

    async def test_health_ports_and_connections(self):
        self.assertEqual(await self.control("GET", "/health"), (200, {"ok": True}))
        self.assertEqual((await self.control("GET", "/ports"))[1], self.peer.ports)
        await self.table_client()
        status, conns = await self.control("GET", "/connections")
        self.assertEqual([(c["app"], c["transport"], c["args"][0]["auth"]) for c in conns], [(TABLE, "rtmp", "ta4x")])

    async def test_load_scenario_inline_and_from_a_file(self):
        status, body = await self.control("POST", "/scenario", {"gateway": {"/gatewaypoker.php": [{"fields": {"errortxt": "version"}}]}})
        self.assertEqual(status, 200)
        reply = await asyncio.to_thread(https, self.peer.ports["gateway"], "/gatewaypoker.php", b"a=1")
        self.assertEqual(forms.decode(reply[1]), {"errortxt": "version"})
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "s.json")
            with open(path, "w") as f:
                json.dump({"name": "from-file", "gateway": {"/x.php": [{"fields": {"n": "1"}}]}}, f)
            self.assertEqual(await self.control("POST", "/scenario", {"file": path}), (200, {"ok": True, "name": "from-file"}))
        status, body = await self.control("POST", "/scenario", {"gateway": {"/a": []}})
        self.assertEqual(status, 400)
        self.assertIn("non-empty", body["error"])
        self.assertEqual(self.peer.scenario.name, "from-file")  # a bad scenario leaves the last good one

    async def test_inject_callbacks_slots_and_close(self):
        a = await self.table_client()
        b = await self.table_client()
        other = await self.table_client("/holdemv2/c2m16")
        conn_a = self.peer.apps.instances[TABLE].conns[0].id

        self.assertEqual(await self.control("POST", "/call", {"conn": conn_a, "name": "pingReceived", "args": []}),
                         (200, {"sent": 1}))
        self.assertEqual(await a.expect_command("pingReceived"), ["pingReceived", 0.0, None])
        self.assertEqual(await self.control("POST", "/call", {"app": TABLE, "name": "sendTXT",
                                                              "args": [{"username": "ana", "txt": ":)", "uid": 2}]}),
                         (200, {"sent": 2}))
        for c in (a, b):
            self.assertEqual((await c.expect_command("sendTXT"))[3]["txt"], ":)")

        self.assertEqual(await self.control("POST", "/so/set", {"app": TABLE, "so": "users", "key": "s1",
                                                                "value": {"name": "ana", "credits": 500}}),
                         (200, {"subscribers": 2}))
        for c in (a, b):
            self.assertEqual(await c.expect_so("users"), [(4, "s1", {"name": "ana", "credits": 500})])
        await self.control("POST", "/so/delete", {"app": TABLE, "so": "users", "key": "s1"})
        self.assertEqual(await a.expect_so("users"), [(9, "s1")])

        self.assertEqual(await self.control("POST", "/close", {"app": TABLE}), (200, {"closed": 2}))
        with self.assertRaises((EOFError, ConnectionError)):
            for _ in range(10):
                await a.read_message()
        self.assertEqual(len(self.peer.apps.all_connections()), 1)
        for bad in ({"name": "x"}, {"conn": 999, "name": "x"}, {"app": TABLE, "args": []}):
            with self.subTest(bad=bad):
                self.assertEqual((await self.control("POST", "/call", bad))[0], 400)
        del other

    async def test_world_controls_and_recording(self):
        self.assertEqual(await self.control("POST", "/world/rig", {"table": "t1"}), (200, {"rigged": "t1"}))
        for path, body in (("/world/rig", {}), ("/world/nothing", {}), ("/world/rig", [1])):
            with self.subTest(path=path, body=body):
                self.assertEqual((await self.control("POST", path, body))[0], 400)
        self.assertEqual((await self.control("POST", "/record/stop"))[0], 400, "nothing to stop")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "rec.json")
            self.assertEqual((await self.control("POST", "/record/start", {"file": path}))[0], 200)
            await self.table_client()
            self.assertEqual((await self.control("GET", "/record"))[1], {"recording": True, "file": path, "sessions": 1})
            self.assertEqual(await self.control("POST", "/record/stop"), (200, {"file": path, "sessions": 1}))
            with open(path, encoding="utf-8") as f:
                self.assertEqual(json.load(f)["sessions"][0]["app"], TABLE)
        self.assertEqual((await self.control("POST", "/record/start", {"file": "x.json", "apps": []}))[0], 400)

    async def test_log_in_order_with_times_and_reset(self):
        await asyncio.to_thread(https, self.peer.ports["gateway"], "/gatewaypoker.php?rand=1", b"cod=play&lang=en")
        await self.table_client()
        status, log = await self.control("GET", "/log")
        kinds = [e["kind"] for e in log["entries"]]
        self.assertEqual(kinds, ["gateway", "rtmp-connect", "so-use"])
        self.assertEqual(log["entries"][0]["fields"], {"cod": "play", "lang": "en"})
        times = [e["time"] for e in log["entries"]]
        self.assertEqual(times, sorted(times))
        status, only = await self.control("GET", "/log?kind=gateway&path=/gatewaypoker.php")
        self.assertEqual(len(only["entries"]), 1)
        status, since = await self.control("GET", f"/log?since={log['entries'][0]['seq']}")
        self.assertEqual([e["kind"] for e in since["entries"]], ["rtmp-connect", "so-use"])
        self.assertEqual(await self.control("POST", "/log/reset"), (200, {"ok": True}))
        self.assertEqual((await self.control("GET", "/log"))[1]["entries"], [])
        self.assertEqual((await self.control("GET", "/nothing"))[0], 404)


if __name__ == "__main__":
    unittest.main()
