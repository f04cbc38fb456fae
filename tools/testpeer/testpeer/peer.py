"""The peer: starts every listener on loopback, holds the scenario, the world, the log and the
application instances, and stops cleanly on SIGTERM or SIGINT."""

from __future__ import annotations

import argparse
import asyncio
import importlib
import json
import os
import signal
import ssl
import sys
import traceback

from . import certs, httpserver, settings as settings_mod
from .apps import AppRegistry
from .control import Control
from .eventlog import EventLog
from .gateway import Gateway
from .recording import DEFAULT_APPS, Recorder
from .rtmp_server import RtmptServer, serve_rtmp
from .scenario import Scenario, ScenarioError

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tools/testpeer
REPO = os.path.dirname(os.path.dirname(HERE))
LOOPBACK = "127.0.0.1"


class World:
    """What the servers ask the world for; empty when no demo world is installed."""

    def __init__(self, gateway=None, remoting=None, app_factory=None, control=None):
        self.gateway = dict(gateway or {})
        self.remoting = dict(remoting or {})
        self.app_factory = app_factory
        self.control = dict(control or {})  # name -> fn(body) -> JSON data, for POST /world/<name>


def load_world(settings: dict) -> World:
    try:
        demo = importlib.import_module("testpeer.demo")
    except ModuleNotFoundError as e:
        if e.name in ("testpeer.demo",):
            return World()
        raise
    w = demo.build_world(settings)
    return World(getattr(w, "gateway", None), getattr(w, "remoting", None), getattr(w, "app_factory", None),
                 getattr(w, "control", None))


class Peer:
    def __init__(self, settings: dict, run_dir: str, ports: dict, world: World | None = None,
                 scenario: Scenario | None = None, echo: bool = True):
        self.settings = settings
        self.run_dir = run_dir
        self.wanted_ports = ports
        self.ports: dict = {}
        self.world = world if world is not None else World()
        self.scenario = scenario or Scenario()
        self.scenario_dir = os.getcwd()
        self.log = EventLog(echo)
        self.apps = AppRegistry(self)
        self.sessions: set = set()
        self.rtmpt = RtmptServer(self)
        self.gateway = Gateway(self)
        self.control = Control(self)
        self.servers: list[asyncio.AbstractServer] = []
        self._conn_ids = 0
        self._tasks: set = set()
        self.tls: dict = {}
        self.store_keys: dict = {}
        self.recorder: Recorder | None = None

    def next_connection_id(self) -> int:
        self._conn_ids += 1
        return self._conn_ids

    def make_keys(self):
        self.tls = certs.make_tls(self.run_dir)
        self.store_keys = certs.make_store_keys(self.run_dir)

    def _track(self, coro):
        t = asyncio.get_running_loop().create_task(coro)
        self._tasks.add(t)
        t.add_done_callback(self._tasks.discard)
        return t

    async def start(self):
        if not self.tls:
            self.make_keys()
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(self.tls["cert"], self.tls["key"])
        ctx.set_alpn_protocols(["http/1.1"])  # the gateway speaks HTTP/1.1 only
        self._ssl = ctx

        async def on_gateway(reader, writer):
            if await self._listener_gate("gateway", reader, writer):
                try:
                    await writer.start_tls(self._ssl)
                except (ssl.SSLError, ConnectionError, OSError):
                    writer.close()
                    return
                await httpserver.serve(reader, writer, self.gateway.handle)

        async def on_rtmp(reader, writer):
            if await self._listener_gate("rtmp", reader, writer):
                await serve_rtmp(self, reader, writer)

        async def on_rtmpt(reader, writer):
            if await self._listener_gate("rtmpt", reader, writer):
                await self.rtmpt.serve(reader, writer)

        async def on_control(reader, writer):
            await httpserver.serve(reader, writer, self.control.handle)

        for name, cb in (("gateway", on_gateway), ("rtmp", on_rtmp), ("rtmpt", on_rtmpt),
                         ("control", on_control)):
            server = await asyncio.start_server(lambda r, w, cb=cb: self._track(cb(r, w)),
                                                LOOPBACK, self.wanted_ports.get(name, 0))
            self.servers.append(server)
            self.ports[name] = server.sockets[0].getsockname()[1]
        self._track(self._sweeper())

    async def _listener_gate(self, name: str, reader, writer) -> bool:
        """The scenario's listener modes: refuse closes at once, blackhole reads and never answers."""
        mode = self.scenario.listener_mode(name)
        if mode == "refuse":
            self.log.add("refused", server=name)
            httpserver.reset_connection(writer)
            return False
        if mode == "blackhole":
            self.log.add("blackhole", server=name)
            await httpserver.drain_forever(reader)
            writer.close()
            return False
        return True

    async def _sweeper(self):
        while True:
            await asyncio.sleep(5)
            self.rtmpt.sweep()

    def info(self) -> dict:
        return {**self.ports, "runDir": self.run_dir, "caFile": self.tls.get("ca", ""),
                "storePublicKey": self.store_keys.get("public", ""),
                "storePrivateKey": self.store_keys.get("private", ""), "pid": os.getpid()}

    def start_recording(self, file: str, patterns=DEFAULT_APPS) -> Recorder:
        """Records the sessions that connect from now on; a recording under way is saved first."""
        self.stop_recording()
        self.recorder = Recorder(file, patterns)
        self.log.add("control", action="record-start", file=file, apps=list(patterns))
        return self.recorder

    def stop_recording(self) -> dict | None:
        recorder, self.recorder = self.recorder, None
        if recorder is None:
            return None
        for session in self.sessions:
            session.track = None
        recorder.save()
        self.log.add("control", action="record-stop", file=recorder.file, sessions=len(recorder.sessions))
        return {"file": recorder.file, "sessions": len(recorder.sessions)}

    async def stop(self):
        try:
            self.stop_recording()
        except OSError as e:
            print(f"peer: cannot save the recording: {e}", file=sys.stderr)
        for s in self.servers:
            s.close()
        for session in list(self.sessions):
            session.close()
        for t in list(self._tasks):
            t.cancel()
        await asyncio.gather(*self._tasks, return_exceptions=True)
        for s in self.servers:
            try:
                await asyncio.wait_for(s.wait_closed(), 2)
            except asyncio.TimeoutError:
                pass


def write_json_atomically(path: str, data: dict):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f)
    os.replace(tmp, path)


def parse_args(argv):
    p = argparse.ArgumentParser(prog="peer.py", description="The client's local test peer.")
    p.add_argument("--settings", default=os.path.join(REPO, "settings", "local.ini"))
    p.add_argument("--run-dir", default=os.path.join(HERE, "run"))
    p.add_argument("--gateway-port", type=int)
    p.add_argument("--rtmp-port", type=int)
    p.add_argument("--rtmpt-port", type=int)
    p.add_argument("--control-port", type=int, default=18500)
    p.add_argument("--ports-file")
    p.add_argument("--scenario")
    p.add_argument("--record", metavar="FILE", help="record the RTMP sessions into FILE (written at stop)")
    p.add_argument("--record-apps", default=",".join(DEFAULT_APPS),
                   help="comma-separated application path patterns to record")
    p.add_argument("--quiet", action="store_true", help="no console line per request")
    return p.parse_args(argv)


def default_ports(cfg: dict, args) -> dict:
    return {
        "gateway": args.gateway_port if args.gateway_port is not None
        else settings_mod.host_port(cfg.get("servicesHost", ""), 18443),
        "rtmp": args.rtmp_port if args.rtmp_port is not None else int(cfg.get("rtmpPortMap.1935", 11935)),
        "rtmpt": args.rtmpt_port if args.rtmpt_port is not None else int(cfg.get("rtmpPortMap.80", 18080)),
        "control": args.control_port,
    }


HOST_KEYS = ("servicesHost", "tableUpdateHost", "imagesHost", "siteHost", "mediaHost", "socialPictureHost",
             "socialLoginDomain")


def live_hosts(cfg: dict, gateway_port: int) -> dict:
    """The settings with every host that named the configured gateway naming the one that listens
    (another port when the gateway port was chosen at start)."""
    configured = cfg.get("servicesHost", "")
    live = f"127.0.0.1:{gateway_port}"
    return {k: (live if k in HOST_KEYS and v == configured else v) for k, v in cfg.items()}


async def amain(argv) -> int:
    args = parse_args(argv)
    try:
        cfg = settings_mod.load(args.settings)
    except OSError as e:
        print(f"peer: cannot read settings {args.settings}: {e}", file=sys.stderr)
        return 2
    run_dir = os.path.abspath(args.run_dir)
    scenario = None
    if args.scenario:
        try:
            scenario = Scenario.load_file(args.scenario)
        except ScenarioError as e:
            print(f"peer: {e}", file=sys.stderr)
            return 2
    peer = Peer(cfg, run_dir, default_ports(cfg, args), scenario=scenario, echo=not args.quiet)
    try:
        peer.make_keys()
    except certs.CertError as e:
        print(f"peer: {e}", file=sys.stderr)
        return 2
    await peer.start()
    # The world is built once the gateway listens: its redirects and addresses name the live host.
    world_settings = dict(live_hosts(cfg, peer.ports["gateway"]), runDir=run_dir,
                          storePublicKeyFile=peer.store_keys["public"], storePrivateKeyFile=peer.store_keys["private"])
    try:
        peer.world = load_world(world_settings)
    except Exception:  # noqa: BLE001 - a broken world leaves the scripted peer usable
        traceback.print_exc()
        print("peer: the demo world failed to load; serving an empty world", file=sys.stderr)
    if args.record:
        peer.start_recording(os.path.abspath(args.record),
                             [p.strip() for p in args.record_apps.split(",") if p.strip()])
    # The stop signals are caught before anyone learns the ports: a test that stops the peer as
    # soon as it reads them must find it stopping cleanly.
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    if args.ports_file:
        write_json_atomically(args.ports_file, peer.info())
    print(f"peer: listening {json.dumps(peer.ports)} run dir {run_dir}", file=sys.stderr, flush=True)
    await stop.wait()
    await peer.stop()
    print("peer: stopped", file=sys.stderr, flush=True)
    return 0


def main(argv=None) -> int:
    try:
        return asyncio.run(amain(sys.argv[1:] if argv is None else argv))
    except OSError as e:
        print(f"peer: {e}", file=sys.stderr)
        return 1
