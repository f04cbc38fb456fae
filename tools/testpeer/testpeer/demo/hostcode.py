"""The letter form of the game host that the start-up reply sends in `ndd`.

The letter table is a setting shared with the client: its first ten characters stand for the
digits 1 to 9 and the dot, in that order. The client replaces every occurrence of each of those
letters by its character and copies every other character unchanged; `encode` is the inverse.
"""

from __future__ import annotations

from typing import Optional

_PLAIN = "123456789."


def _letters(table: str) -> Optional[str]:
    letters = table[: len(_PLAIN)]
    if len(letters) < len(_PLAIN) or len(set(letters)) < len(_PLAIN):
        return None
    if set(letters) & set(_PLAIN):
        return None  # a letter that is itself a digit or the dot would make the form ambiguous
    return letters


def encode(host: str, table: str) -> Optional[str]:
    """The letter form of host, or None when host cannot be written in it (the reply then
    names no host and the client falls back to its default game host)."""
    letters = _letters(table)
    if letters is None or not host:
        return None
    if set(host) & set(letters):
        return None  # such a character would be turned into a digit or a dot by the client
    return "".join(letters[_PLAIN.index(c)] if c in _PLAIN else c for c in host)


def decode(form: str, table: str) -> str:
    """What the client makes of a letter form (used by the tests to check `encode`)."""
    letters = _letters(table)
    if letters is None:
        return form
    for letter, plain in zip(letters, _PLAIN):
        form = form.replace(letter, plain)
    return form
