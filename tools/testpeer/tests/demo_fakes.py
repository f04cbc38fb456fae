"""Stand-ins for the peer's protocol servers, for driving the demo world's applications: a
manual event loop, connections that record what they are sent, and shared objects."""

from __future__ import annotations

import heapq
import itertools


class ManualLoop:
    def __init__(self):
        self.now = 0.0
        self._queue = []
        self._seq = itertools.count()

    def call_later(self, seconds, fn):
        handle = Handle()
        heapq.heappush(self._queue, (self.now + seconds, next(self._seq), fn, handle))
        return handle

    def pending(self):
        return sum(1 for *_, h in self._queue if not h.cancelled)

    def advance(self, seconds):
        """Runs everything due within the next `seconds`, in time order."""
        end = self.now + seconds
        while self._queue and self._queue[0][0] <= end:
            due, _, fn, handle = heapq.heappop(self._queue)
            self.now = due
            if not handle.cancelled:
                fn()
        self.now = end

    def run_next(self):
        """Runs the next pending callback; False when nothing is pending."""
        while self._queue:
            due, _, fn, handle = heapq.heappop(self._queue)
            if not handle.cancelled:
                self.now = due
                fn()
                return True
        return False


class Handle:
    def __init__(self):
        self.cancelled = False

    def cancel(self):
        self.cancelled = True


class FakeConnection:
    _ids = itertools.count(1)

    def __init__(self, loop, app_path, connect_args):
        self.loop = loop
        self.app_path = app_path
        self.connect_args = connect_args
        self.id = next(self._ids)
        self.sent = []       # (name, args)
        self.closed = False

    def send_call(self, name, *args):
        if not self.closed:
            self.sent.append((name, args))

    def close(self):
        self.closed = True

    def call_later(self, seconds, fn):
        return self.loop.call_later(seconds, fn)

    def names(self):
        return [name for name, _ in self.sent]

    def last(self, name):
        return next(args for n, args in reversed(self.sent) if n == name)


class FakeSharedObject:
    def __init__(self, name):
        self.name = name
        self.data = {}
        self.changes = 0

    def set(self, key, value):
        self.data[key] = value
        self.changes += 1

    def delete(self, key):
        self.data.pop(key, None)
        self.changes += 1

    def clear(self):
        self.data.clear()

    def send_message(self, handler, *args):
        pass


class FakeHost:
    def __init__(self, app_path, loop=None):
        self.app_path = app_path
        self.objects = {}
        self.loop = loop or ManualLoop()

    def call_later(self, seconds, fn):
        return self.loop.call_later(seconds, fn)

    def shared_object(self, name):
        return self.objects.setdefault(name, FakeSharedObject(name))

    def connections(self):
        return []
