"""Reads the client's settings file: `key = value` lines, `[section]` lines that only group,
`#` and `;` comment lines. Keys are unique across sections."""

from __future__ import annotations

import os


def parse(text: str) -> dict[str, str]:
    values: dict[str, str] = {}
    for line in text.splitlines():
        line = line.strip()
        if not line or line[0] in "#;":
            continue
        if line.startswith("[") and line.endswith("]"):
            continue
        key, eq, value = line.partition("=")
        if not eq:
            continue
        values[key.strip()] = value.strip()
    return values


def load(path: str) -> dict[str, str]:
    with open(path, encoding="utf-8") as f:
        return parse(f.read())


def resolve(base_file: str, path: str) -> str:
    """A path setting relative to the settings file's folder."""
    if not path or os.path.isabs(path):
        return path
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(base_file)), path))


def host_port(value: str, fallback: int) -> int:
    """The port of a `host:port` setting."""
    _, sep, port = value.rpartition(":")
    if sep and port.isdigit():
        return int(port)
    return fallback
