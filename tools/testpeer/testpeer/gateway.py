"""The HTTPS gateway: form POSTs to gateway scripts, GETs of pictures and pages, and the AMF
remoting endpoint. The scenario answers first, then the world's handlers, else 404."""

from __future__ import annotations

import asyncio

from . import forms, remoting
from .amf_types import AmfError
from .app_api import RemotingFault
from .httpserver import HANG, RESET, Request, Response
from .scenario import Reply, lookup_path

REMOTING_PATH = "/amfphp/gateway.php"
FORM_TYPE = "text/plain; charset=utf-8"


def guess_type(body: bytes) -> str:
    if body.startswith(b"\xff\xd8\xff"):
        return "image/jpeg"
    if body.startswith(b"\x89PNG\r\n\x1a\n"):
        return "image/png"
    if body.startswith(b"GIF8"):
        return "image/gif"
    if body.lstrip()[:1] == b"<":
        return "text/html; charset=utf-8"
    return FORM_TYPE


class Gateway:
    def __init__(self, peer):
        self.peer = peer  # gives .scenario, .world, .log, .settings

    async def handle(self, req: Request):
        if req.path == REMOTING_PATH and req.method == "POST":
            return await self._remoting(req)
        if req.method == "POST":
            body_fields = forms.decode(req.body)
            self.peer.log.add("gateway", method="POST", path=req.path, query=req.query, fields=body_fields)
            fields = {**req.query, **body_fields}
        else:
            fields = dict(req.query)
            self.peer.log.add("gateway", method=req.method, path=req.path, query=req.query, fields={})
        reply = self.peer.scenario.gateway_reply(req.path)
        if reply is not None and reply.over_world is None:
            return await self._scripted(reply)
        if reply is not None:
            effect = await transport_effect(reply)
            if effect is not None:
                return effect
        handler = lookup_path(self.peer.world.gateway, req.path)
        if handler is None:
            return Response(404, "not found")
        try:
            result = handler(req.path, fields)
        except Exception:  # noqa: BLE001 - a faulty world answers 500
            self.peer.log.exception('gateway')
            return Response(500, "world handler failed")
        if reply is not None and isinstance(result, dict):
            result = dict(result)
            for key, value in reply.over_world.items():
                if value is None:
                    result.pop(key, None)
                else:
                    result[key] = str(value)
        return self._result(result)

    @staticmethod
    def _result(result):
        if result is None:
            return Response(404, "not found")
        if isinstance(result, Response):
            return result
        if isinstance(result, (bytes, bytearray)):
            return Response(200, bytes(result), guess_type(bytes(result)))
        if isinstance(result, dict):
            return Response(200, forms.encode(result), FORM_TYPE)
        return Response(200, str(result), FORM_TYPE)

    async def _scripted(self, reply: Reply):
        effect = await transport_effect(reply)
        if effect is not None:
            return effect
        if reply.fields is not None:
            body = forms.encode(reply.fields).encode("utf-8")
        else:
            body = reply.body or b""
        return Response(reply.status or 200, body, reply.content_type or guess_type(body))

    async def _remoting(self, req: Request):
        try:
            env = remoting.decode(req.body)
        except AmfError as e:
            self.peer.log.add("remoting-error", path=req.path, error=str(e))
            return Response(400, "bad AMF envelope")
        out = remoting.Envelope(env.version)
        scripted: list[Reply] = []
        for body in env.bodies:
            args = remoting.call_arguments(body.value)
            service, _, method = body.target.rpartition(".")
            self.peer.log.add("remoting", path=req.path, target=body.target, method=method,
                              response=body.response, args=args)
            ok, value = self._call(service, method, args, scripted)
            suffix = "/onResult" if ok else "/onStatus"
            out.bodies.append(remoting.Message(body.response + suffix, "null", value))
        for reply in scripted:  # the scripted transport effects apply to the whole exchange
            effect = await transport_effect(reply)
            if effect is not None:
                return effect
        return Response(200, remoting.encode(out), "application/x-amf")

    def _call(self, service: str, method: str, args: list, scripted: list):
        if service != "UsersService":
            return False, fault("Server.UnknownService", f"no service {service!r}")
        record = args[0] if args and isinstance(args[0], dict) else {}
        if record.get("cod") != self.peer.settings.get("serviceAccessCode"):
            return False, fault("Server.AccessDenied", "wrong or missing access code")
        reply = self.peer.scenario.remoting_reply(method, record)
        if reply is not None:
            scripted.append(reply)
            if reply.fault is not None:
                return False, reply.fault
            return True, reply.value
        handler = self.peer.world.remoting.get(method)
        if handler is None:
            return False, fault("Server.MethodNotFound", f"no method {method!r}")
        try:
            return True, handler(method, args)
        except RemotingFault as e:
            return False, fault(e.code, e.description)
        except Exception as e:  # noqa: BLE001 - a failing world method is a fault, as on a real gateway
            self.peer.log.exception('gateway')
            return False, fault("Server.Error", str(e))


def fault(code: str, description: str) -> dict:
    return {"level": "error", "code": code, "description": description}


async def transport_effect(reply: Reply):
    """Delay, then reset, hang or an error status; None when a normal answer follows."""
    if reply.delay:
        await asyncio.sleep(reply.delay)
    if reply.reset:
        return RESET
    if reply.hang:
        return HANG
    if reply.status and reply.status >= 400:
        body = reply.body or b""
        return Response(reply.status, body, reply.content_type or guess_type(body))
    return None
