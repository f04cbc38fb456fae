"""The peer's log: every request and call received, in order, with its time. Tests read it
through the control interface; the console gets one line per entry without field values
(passwords and access codes travel in them)."""

from __future__ import annotations

import sys
import time
import traceback

from .amf_types import to_jsonable


class EventLog:
    def __init__(self, echo: bool = True, limit: int = 100000):
        self.entries: list[dict] = []
        self.next_seq = 1
        self.echo = echo
        self.limit = limit

    def add(self, kind: str, **fields) -> dict:
        entry = {"seq": self.next_seq, "time": time.time(), "kind": kind}
        entry.update({k: to_jsonable(v) for k, v in fields.items()})
        self.next_seq += 1
        self.entries.append(entry)
        if len(self.entries) > self.limit:
            del self.entries[: len(self.entries) - self.limit]
        if self.echo:
            where = entry.get("path") or entry.get("app") or ""
            what = entry.get("method") or entry.get("name") or ""
            keys = ",".join(sorted(entry["fields"])) if isinstance(entry.get("fields"), dict) else ""
            print(f"[peer] {entry['seq']} {kind} {where} {what} {keys}".rstrip(), file=sys.stderr, flush=True)
        return entry

    def exception(self, where: str) -> dict:
        """Records the exception being handled (a faulty world or script); the peer goes on."""
        text = traceback.format_exc()
        if self.echo:
            print(f"[peer] error in {where}:\n{text}", file=sys.stderr, flush=True)
        return self.add("peer-error", where=where, error=text.strip().splitlines()[-1])

    def select(self, since: int = 0, kind: str | None = None, path: str | None = None) -> list[dict]:
        out = []
        for e in self.entries:
            if e["seq"] <= since:
                continue
            if kind and e["kind"] != kind:
                continue
            if path and e.get("path") != path and e.get("app") != path:
                continue
            out.append(e)
        return out

    def reset(self):
        self.entries.clear()
