"""The interface between the peer's protocol servers and the worlds that run on them.

The servers (HTTPS gateway, AMF remoting, RTMP and RTMPT) decode what arrives and hand it
to handlers with this shape; the scripted scenarios and the demo world implement them.
Everything runs on one asyncio event loop, so handlers never need locks.
"""

from __future__ import annotations

from typing import Any, Callable, Optional, Protocol


class Connection(Protocol):
    """One client connection to an RTMP application (plain or tunnelled)."""

    app_path: str          # e.g. "/holdemv2/c2m15" (the path of the connect URL)
    connect_args: list     # the extra arguments of the connect command, decoded AMF0
    id: int

    def send_call(self, name: str, *args: Any) -> None:
        """Calls a method of the client's callback object (no answer expected)."""

    def close(self) -> None:
        """Closes the connection from the server side."""

    def call_later(self, seconds: float, fn: Callable[[], None]) -> Any:
        """Runs fn on the peer's event loop later; returns a handle with .cancel()."""


class SharedObject(Protocol):
    """A server-side remote shared object of one application instance."""

    name: str
    data: dict

    def set(self, key: str, value: Any) -> None:
        """Changes a slot and sends a change sync to every subscriber."""

    def delete(self, key: str) -> None:
        """Deletes a slot and sends a delete sync to every subscriber."""

    def clear(self) -> None:
        """Clears every slot and sends a clear sync."""

    def send_message(self, handler: str, *args: Any) -> None:
        """Sends a Send Message (a call on the shared object's client) to every subscriber."""


class RtmpApp(Protocol):
    """One application instance, made per app_path the first time a client connects to it."""

    def on_connect(self, conn: Connection, args: list) -> Optional[Any]:
        """Returns None to accept; anything else rejects, and is sent as the rejection info."""

    def on_call(self, conn: Connection, name: str, args: list) -> Any:
        """A call from the client. The value returned is sent as the _result (None -> null)."""

    def on_disconnect(self, conn: Connection) -> None:
        ...

    def on_shared_object_set(self, conn: Connection, so: SharedObject, key: str, value: Any) -> bool:
        """A Request Change from the client; True lets the change through to every subscriber."""


class AppHost(Protocol):
    """What the servers give an application: its shared objects, its instance path and timers
    that outlive any one connection."""

    app_path: str

    def shared_object(self, name: str) -> SharedObject:
        ...

    def connections(self) -> list:
        ...

    def call_later(self, seconds: float, fn: Callable[[], None]) -> Any:
        """Runs fn on the peer's event loop later; returns a handle with .cancel()."""


# A factory the RTMP server calls with (host, app_path); returns an RtmpApp or None when no
# application serves that path (the connect is then rejected).
AppFactory = Callable[[AppHost, str], Optional[RtmpApp]]


class GatewayHandler(Protocol):
    """Answers one HTTPS gateway script. `form` holds the decoded request fields: a GET's
    query, a POST's query overlaid by its body."""

    def __call__(self, path: str, form: dict[str, str]):
        """A dict is sent form-encoded; bytes are sent as they are; a Response (testpeer.httpserver)
        as it stands (a redirect, an error status); None means 404."""


class RemotingHandler(Protocol):
    """Answers UsersService.<method> of the remoting gateway with a decoded AMF value, or
    raises RemotingFault to refuse the call."""

    def __call__(self, method: str, args: list) -> Any:
        ...


class RemotingFault(Exception):
    """A refused remoting call: sent to the client as a fault with this code and description."""

    def __init__(self, code: str, description: str):
        super().__init__(description)
        self.code = code
        self.description = description
