"""Scenarios: scripted answers, loaded from JSON (tools/testpeer/scenarios/README.md has the format).

A gateway path or a remoting method has a list of replies that are used in order; after the
last one, "then": "repeat" (the default) keeps answering with the last reply, and
"then": "world" hands every later request to the world. RTMP application paths (exact, or
shell patterns such as "/holdemv2/*") get a script of steps that runs on every connection.
"""

from __future__ import annotations

import base64
import fnmatch
import json
import os

from . import forms
from .amf_types import from_jsonable
from .recording import RecordingError, Replay


class ScenarioError(ValueError):
    pass


LISTENER_MODES = ("normal", "refuse", "blackhole")
LISTENERS = ("gateway", "rtmp", "rtmpt", "control")


def check_keys(where: str, data: dict, allowed: set):
    if not isinstance(data, dict):
        raise ScenarioError(f"{where}: expected an object")
    unknown = set(data) - allowed
    if unknown:
        raise ScenarioError(f"{where}: unknown keys {sorted(unknown)}")


class Reply:
    """One scripted answer. Transport effects first: `refuse`-like behaviour per request is
    `reset` (close the socket without answering) and `hang` (never answer); `status` sends
    that HTTP status; `delay` waits that many seconds before any of it."""

    KEYS = {"fields", "overWorld", "body", "bodyBase64", "file", "contentType", "value", "fault", "delay",
            "status", "reset", "hang"}

    def __init__(self, data: dict, where: str, base_dir: str):
        check_keys(where, data, self.KEYS)
        self.fields = data.get("fields")
        if self.fields is not None and not isinstance(self.fields, dict):
            raise ScenarioError(f"{where}: fields must be an object")
        # Fields laid over the world's own reply to the same request; null removes a key.
        self.over_world = data.get("overWorld")
        if self.over_world is not None and not isinstance(self.over_world, dict):
            raise ScenarioError(f"{where}: overWorld must be an object")
        if self.over_world is not None and self.fields is not None:
            raise ScenarioError(f"{where}: fields and overWorld exclude each other")
        self.body: bytes | None = None
        if "body" in data:
            self.body = str(data["body"]).encode("utf-8")
        elif "bodyBase64" in data:
            self.body = base64.b64decode(data["bodyBase64"])
        elif "file" in data:
            path = data["file"] if os.path.isabs(data["file"]) else os.path.join(base_dir, data["file"])
            try:
                with open(path, "rb") as f:
                    self.body = f.read()
            except OSError as e:
                raise ScenarioError(f"{where}: cannot read {path}: {e}") from None
        self.content_type = data.get("contentType")
        self.has_value = "value" in data
        self.value = from_jsonable(data.get("value"))
        self.fault = data.get("fault")
        self.delay = float(data.get("delay", 0))
        if self.delay < 0:
            raise ScenarioError(f"{where}: delay must not be negative")
        self.status = data.get("status")
        if self.status is not None and not (isinstance(self.status, int) and 100 <= self.status <= 599):
            raise ScenarioError(f"{where}: status must be an HTTP status code")
        self.reset = bool(data.get("reset", False))
        self.hang = bool(data.get("hang", False))


class ReplyList:
    def __init__(self, data, where: str, base_dir: str):
        if isinstance(data, list):
            data = {"replies": data}
        check_keys(where, data, {"replies", "then"})
        replies = data.get("replies", [])
        if not isinstance(replies, list) or not replies:
            raise ScenarioError(f"{where}: replies must be a non-empty list")
        self.replies = [Reply(r, f"{where}[{i}]", base_dir) for i, r in enumerate(replies)]
        self.then = data.get("then", "repeat")
        if self.then not in ("repeat", "world"):
            raise ScenarioError(f"{where}: then must be \"repeat\" or \"world\"")
        self.used = 0

    def next(self) -> Reply | None:
        """The reply for the next request, or None to let the world answer."""
        if self.used < len(self.replies):
            r = self.replies[self.used]
            self.used += 1
            return r
        return self.replies[-1] if self.then == "repeat" else None


STEP_KINDS = {
    "expect": {"do", "call", "timeout"},
    "send": {"do", "call", "args"},
    "set": {"do", "so", "key", "value"},
    "delete": {"do", "so", "key"},
    "wait": {"do", "seconds"},
    "close": {"do"},
}


class AppScript:
    """The scripted side of an RTMP application path: a rejection, fixed call results and
    the steps run on every connection once it is accepted."""

    def __init__(self, pattern: str, data: dict, where: str):
        check_keys(where, data, {"reject", "results", "script"})
        self.pattern = pattern
        self.reject = from_jsonable(data["reject"]) if "reject" in data else None
        self.results = {str(k): from_jsonable(v) for k, v in data.get("results", {}).items()}
        self.steps = []
        for i, step in enumerate(data.get("script", [])):
            w = f"{where}.script[{i}]"
            kind = step.get("do") if isinstance(step, dict) else None
            if kind not in STEP_KINDS:
                raise ScenarioError(f"{w}: \"do\" must be one of {sorted(STEP_KINDS)}")
            check_keys(w, step, STEP_KINDS[kind])
            if kind in ("expect", "send") and not isinstance(step.get("call"), str):
                raise ScenarioError(f"{w}: needs a call name")
            if kind in ("set", "delete") and not (isinstance(step.get("so"), str) and "key" in step):
                raise ScenarioError(f"{w}: needs so and key")
            if kind == "send" and not isinstance(step.get("args", []), list):
                raise ScenarioError(f"{w}: args must be a list")
            s = dict(step)
            if "args" in s:
                s["args"] = from_jsonable(s["args"])
            if "value" in s:
                s["value"] = from_jsonable(s["value"])
            self.steps.append(s)

    def matches(self, path: str) -> bool:
        return path == self.pattern or fnmatch.fnmatchcase(path, self.pattern)


class Scenario:
    def __init__(self, data: dict | None = None, base_dir: str = ".", name: str = ""):
        data = data or {}
        check_keys("scenario", data, {"name", "description", "gateway", "remoting", "listeners", "apps",
                                      "replay"})
        self.name = data.get("name", name)
        self.gateway = {p: ReplyList(v, f"gateway[{p}]", base_dir) for p, v in data.get("gateway", {}).items()}
        self.remoting = {m: ReplyList(v, f"remoting[{m}]", base_dir) for m, v in data.get("remoting", {}).items()}
        listeners = data.get("listeners", {})
        check_keys("listeners", listeners, set(LISTENERS))
        for k, v in listeners.items():
            if v not in LISTENER_MODES:
                raise ScenarioError(f"listeners.{k}: must be one of {LISTENER_MODES}")
        self.listeners = dict(listeners)
        self.apps = [AppScript(p, v, f"apps[{p}]") for p, v in data.get("apps", {}).items()]
        try:
            self.replay = Replay(data["replay"], base_dir) if "replay" in data else None
        except RecordingError as e:
            raise ScenarioError(str(e)) from None

    @classmethod
    def load_file(cls, path: str) -> "Scenario":
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, json.JSONDecodeError) as e:
            raise ScenarioError(f"cannot load {path}: {e}") from None
        return cls(data, os.path.dirname(os.path.abspath(path)), os.path.basename(path))

    def listener_mode(self, server: str) -> str:
        return self.listeners.get(server, "normal")

    def gateway_reply(self, path: str) -> Reply | None:
        lst = lookup_path(self.gateway, path)
        return lst.next() if lst else None

    def remoting_reply(self, method: str, record: dict | None = None) -> Reply | None:
        """A key "method?key=value&..." answers the calls whose record has those values (the
        first such key that matches, in file order); a plain "method" key answers the rest."""
        record = record or {}
        for key, lst in self.remoting.items():
            name, sep, conditions = key.partition("?")
            if sep and name == method and all(forms.text_of(record.get(k)) == v
                                               for k, v in forms.decode(conditions).items()):
                return lst.next()
        lst = self.remoting.get(method)
        return lst.next() if lst else None

    def replay_for(self, path: str) -> dict | None:
        """The next recorded session of this application path, when a replay serves it."""
        return self.replay.claim(path) if self.replay is not None else None

    def app_for(self, path: str) -> AppScript | None:
        for a in self.apps:
            if a.matches(path):
                return a
        return None


def lookup_path(table: dict, path: str):
    """An exact key first, then the longest key ending in "/" that starts the path (a folder
    of pictures, say)."""
    if path in table:
        return table[path]
    best = None
    for key in table:
        if key.endswith("/") and path.startswith(key) and (best is None or len(key) > len(best)):
            best = key
    return table[best] if best is not None else None
