"""The control interface for tests: plain HTTP with JSON bodies, on loopback.

GET  /health                       {"ok": true}
GET  /ports                        the listening ports
GET  /connections                  [{"id", "app", "transport", "args"}]
GET  /log?since=N&kind=K&path=P    {"entries": [...]} every request and call, in order, with times
POST /log/reset                    empties the log
POST /scenario                     a scenario object, or {"file": "path.json"}
POST /scenario/clear               back to no scenario
POST /call      {"conn": id | "app": path, "name": str, "args": [...]}   calls a client method
POST /so/set    {"app": path, "so": name, "key": str, "value": any}      changes a slot
POST /so/delete {"app": path, "so": name, "key": str}                     deletes a slot
POST /close     {"conn": id | "app": path}                                closes connections
POST /record/start {"file": path, "apps": [patterns]}   records the RTMP sessions from now on
POST /record/stop                  saves the recording: {"file", "sessions"}
GET  /record                       {"recording": bool, "file", "sessions"}
POST /world/<name>  {...}          a control of the world (the demo world lists its own)
"""

from __future__ import annotations

import json
import os

from .amf_types import from_jsonable, to_jsonable
from .httpserver import Request, Response
from .recording import DEFAULT_APPS
from .scenario import Scenario, ScenarioError


class ControlError(Exception):
    pass


def _json(status: int, data) -> Response:
    return Response(status, json.dumps(data), "application/json")


class Control:
    def __init__(self, peer):
        self.peer = peer

    async def handle(self, req: Request):
        try:
            body = json.loads(req.body) if req.body else {}
        except json.JSONDecodeError as e:
            return _json(400, {"error": f"bad JSON: {e}"})
        route = (req.method, req.path.rstrip("/") or "/")
        try:
            if req.method == "POST" and route[1].startswith("/world/"):
                return _json(200, self.world(route[1][len("/world/"):], body))
            fn = ROUTES.get(route)
            if fn is None:
                return _json(404, {"error": f"no route {req.method} {req.path}"})
            return _json(200, fn(self, req, body))
        except (ControlError, ScenarioError, ValueError, TypeError) as e:
            return _json(400, {"error": str(e)})

    def health(self, req, body):
        return {"ok": True}

    def ports(self, req, body):
        return self.peer.ports

    def connections(self, req, body):
        return [{"id": c.id, "app": c.app_path, "transport": c.kind, "args": to_jsonable(c.connect_args)}
                for c in self.peer.apps.all_connections()]

    def log(self, req, body):
        q = req.query
        since = int(q.get("since", "0") or 0)
        return {"entries": self.peer.log.select(since, q.get("kind") or None, q.get("path") or None),
                "next": self.peer.log.next_seq}

    def log_reset(self, req, body):
        self.peer.log.reset()
        return {"ok": True}

    def scenario(self, req, body):
        if not isinstance(body, dict):
            raise ControlError("expected a JSON object")
        if set(body) == {"file"}:
            self.peer.scenario = Scenario.load_file(body["file"])
        else:
            self.peer.scenario = Scenario(body, self.peer.scenario_dir)
        self.peer.log.add("control", action="scenario", name=self.peer.scenario.name)
        return {"ok": True, "name": self.peer.scenario.name}

    def scenario_clear(self, req, body):
        self.peer.scenario = Scenario()
        return {"ok": True}

    def _targets(self, body) -> list:
        if "conn" in body:
            c = self.peer.apps.find_connection(int(body["conn"]))
            if c is None:
                raise ControlError(f"no connection {body['conn']}")
            return [c]
        if "app" in body:
            inst = self.peer.apps.instances.get(str(body["app"]))
            return inst.connections() if inst else []
        raise ControlError("name a connection (conn) or an application path (app)")

    def call(self, req, body):
        name = body.get("name")
        args = body.get("args", [])
        if not isinstance(name, str) or not isinstance(args, list):
            raise ControlError("call needs a name and an args list")
        targets = self._targets(body)
        values = from_jsonable(args)
        for c in targets:
            c.send_call(name, *values)
        return {"sent": len(targets)}

    def _so(self, body):
        for k in ("app", "so", "key"):
            if not isinstance(body.get(k), str):
                raise ControlError(f"{k} must be a string")
        return self.peer.apps.get(body["app"]).shared_object(body["so"])

    def so_set(self, req, body):
        if "value" not in body:
            raise ControlError("value is missing")
        so = self._so(body)
        so.set(body["key"], from_jsonable(body["value"]))
        return {"subscribers": len(so.subscribers)}

    def so_delete(self, req, body):
        so = self._so(body)
        so.delete(body["key"])
        return {"subscribers": len(so.subscribers)}

    def close(self, req, body):
        targets = self._targets(body)
        for c in targets:
            c.close()
        return {"closed": len(targets)}

    def record_start(self, req, body):
        if not isinstance(body, dict) or not isinstance(body.get("file"), str) or not body["file"]:
            raise ControlError("record/start needs a file")
        apps = body.get("apps", list(DEFAULT_APPS))
        if not isinstance(apps, list) or not apps or not all(isinstance(p, str) for p in apps):
            raise ControlError("apps must be a non-empty list of path patterns")
        path = body["file"] if os.path.isabs(body["file"]) else os.path.join(self.peer.scenario_dir, body["file"])
        self.peer.start_recording(path, apps)
        return {"ok": True, "file": path}

    def record_stop(self, req, body):
        try:
            saved = self.peer.stop_recording()
        except OSError as e:
            raise ControlError(f"cannot save the recording: {e}") from None
        if saved is None:
            raise ControlError("no recording is running")
        return saved

    def record_state(self, req, body):
        r = self.peer.recorder
        return {"recording": r is not None, "file": r.file if r else "", "sessions": len(r.sessions) if r else 0}

    def world(self, name: str, body):
        fn = self.peer.world.control.get(name)
        if fn is None:
            raise ControlError(f"the world has no control {name!r}")
        if not isinstance(body, dict):
            raise ControlError("expected a JSON object")
        result = fn(body)
        self.peer.log.add("control", action="world", name=name)
        return to_jsonable(result)


ROUTES = {
    ("GET", "/health"): Control.health,
    ("GET", "/ports"): Control.ports,
    ("GET", "/connections"): Control.connections,
    ("GET", "/log"): Control.log,
    ("POST", "/log/reset"): Control.log_reset,
    ("POST", "/scenario"): Control.scenario,
    ("POST", "/scenario/clear"): Control.scenario_clear,
    ("POST", "/call"): Control.call,
    ("POST", "/so/set"): Control.so_set,
    ("POST", "/so/delete"): Control.so_delete,
    ("POST", "/close"): Control.close,
    ("POST", "/record/start"): Control.record_start,
    ("POST", "/record/stop"): Control.record_stop,
    ("GET", "/record"): Control.record_state,
}
