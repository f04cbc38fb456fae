"""Application instances of the RTMP servers: one per connect path, each with its shared
objects, its connections, the world's application (from the app factory) and the scenario's
script layered over it."""

from __future__ import annotations

import asyncio
import struct

from . import amf0
from .scenario import AppScript

# Shared-object event types
SO_USE, SO_RELEASE, SO_REQUEST_CHANGE, SO_CHANGE, SO_SUCCESS, SO_SEND_MESSAGE, SO_STATUS, \
    SO_CLEAR, SO_REMOVE, SO_REQUEST_REMOVE, SO_USE_SUCCESS = range(1, 12)


def so_key(key: str) -> bytes:
    raw = str(key).encode("utf-8")
    return struct.pack(">H", len(raw)) + raw


def so_message(name: str, version: int, events: list[tuple[int, bytes]]) -> bytes:
    """The body of a shared-object message: name, version, flags, then the events."""
    out = bytearray(so_key(name))
    out += struct.pack(">III", version & 0xFFFFFFFF, 0, 0)
    for kind, data in events:
        out += struct.pack(">BI", kind, len(data)) + data
    return bytes(out)


class SharedObjectImpl:
    """A non-persistent remote shared object of one application instance."""

    def __init__(self, instance: "AppInstance", name: str):
        self.instance = instance
        self.name = name
        self.data: dict = {}
        self.version = 0
        self.subscribers: list = []  # sessions

    def _send(self, events, sessions=None):
        body = so_message(self.name, self.version, events)
        for s in list(self.subscribers if sessions is None else sessions):
            s.send_shared_object(body)

    def set(self, key: str, value) -> None:
        self.data[key] = value
        self.version += 1
        self._send([(SO_CHANGE, so_key(key) + amf0.encode(value))])

    def delete(self, key: str) -> None:
        self.data.pop(key, None)
        self.version += 1
        self._send([(SO_REMOVE, so_key(key))])

    def clear(self) -> None:
        self.data.clear()
        self.version += 1
        self._send([(SO_CLEAR, b"")])

    def send_message(self, handler: str, *args) -> None:
        self._send([(SO_SEND_MESSAGE, amf0.encode(handler, *args))])

    # What the sessions call.
    def subscribe(self, session):
        if session not in self.subscribers:
            self.subscribers.append(session)
        events = [(SO_USE_SUCCESS, b""), (SO_CLEAR, b"")]
        events += [(SO_CHANGE, so_key(k) + amf0.encode(v)) for k, v in self.data.items()]
        self._send(events, [session])

    def unsubscribe(self, session):
        if session in self.subscribers:
            self.subscribers.remove(session)

    def client_change(self, session, key: str, value, accepted: bool):
        """A Request Change (value) or Request Remove (value None) that the app judged."""
        if accepted:
            if value is None:
                self.data.pop(key, None)
                self.version += 1
                self._send([(SO_REMOVE, so_key(key))])
                return
            self.data[key] = value
            self.version += 1
            others = [s for s in self.subscribers if s is not session]
            self._send([(SO_CHANGE, so_key(key) + amf0.encode(value))], others)
            self._send([(SO_SUCCESS, so_key(key))], [session])
            return
        # Refused: the requester's copy goes back to the server's value.
        if key in self.data:
            self._send([(SO_CHANGE, so_key(key) + amf0.encode(self.data[key]))], [session])
        else:
            self._send([(SO_REMOVE, so_key(key))], [session])


class AppInstance:
    """The AppHost of one application path."""

    def __init__(self, registry: "AppRegistry", app_path: str):
        self.registry = registry
        self.app_path = app_path
        self.objects: dict[str, SharedObjectImpl] = {}
        self.conns: list = []
        self.app = None
        self._app_made = False

    def shared_object(self, name: str) -> SharedObjectImpl:
        so = self.objects.get(name)
        if so is None:
            so = self.objects[name] = SharedObjectImpl(self, name)
        return so

    def connections(self) -> list:
        return list(self.conns)

    def call_later(self, seconds: float, fn):
        """Runs fn on the peer's loop later, whoever is connected; returns a handle with .cancel()."""
        log = self.registry.peer.log

        def guarded():
            try:
                fn()
            except Exception:  # noqa: BLE001 - a failing app timer must not stop the loop
                log.exception(self.app_path)
        return asyncio.get_running_loop().call_later(seconds, guarded)

    def world_app(self):
        if not self._app_made:
            self._app_made = True
            factory = self.registry.peer.world.app_factory
            if factory is not None:
                try:
                    self.app = factory(self, self.app_path)
                except Exception:  # noqa: BLE001 - a faulty world rejects the connect
                    self.registry.peer.log.exception(f"app factory {self.app_path}")
                    self.app = None
        return self.app


class AppRegistry:
    def __init__(self, peer):
        self.peer = peer
        self.instances: dict[str, AppInstance] = {}

    def get(self, path: str) -> AppInstance:
        inst = self.instances.get(path)
        if inst is None:
            inst = self.instances[path] = AppInstance(self, path)
        return inst

    def all_connections(self) -> list:
        return [c for inst in self.instances.values() for c in inst.conns]

    def find_connection(self, conn_id: int):
        for c in self.all_connections():
            if c.id == conn_id:
                return c
        return None


async def run_script(session, script: AppScript, log):
    """Runs the scenario's steps on one accepted connection."""
    inst = session.instance
    try:
        for i, step in enumerate(script.steps):
            kind = step["do"]
            if session.closed:
                return
            if kind == "expect":
                timeout = float(step.get("timeout", 10))
                found = await session.wait_for_call(step["call"], timeout)
                log.add("script", app=session.app_path, conn=session.id, step=i, do=kind,
                        call=step["call"], result="ok" if found else "timeout")
                if not found:
                    return
                continue
            if kind == "send":
                session.send_call(step["call"], *step.get("args", []))
            elif kind == "set":
                inst.shared_object(step["so"]).set(str(step["key"]), step.get("value"))
            elif kind == "delete":
                inst.shared_object(step["so"]).delete(str(step["key"]))
            elif kind == "wait":
                await asyncio.sleep(float(step.get("seconds", 0)))
            elif kind == "close":
                session.close()
            log.add("script", app=session.app_path, conn=session.id, step=i, do=kind)
    except asyncio.CancelledError:
        pass
    except Exception:  # noqa: BLE001 - a broken script stops, the peer goes on
        log.exception(f"script {session.app_path}")
