"""Simple computer players for the demo tables.

A bot judges its hand on a 0..1 scale (the hole cards before the flop, the made hand after it),
then checks, calls, bets, raises or folds by that strength, the price of a call and a little
randomness. Decisions are (kind, chips added), the same form a human's action arrives in.
"""

from __future__ import annotations

import random
from typing import Callable, Sequence

from . import poker

# (hole cards, board, legal actions, pot, random source) -> (action kind, chips added)
BotPolicy = Callable[[Sequence[poker.Card], Sequence[poker.Card], poker.Legal, int, random.Random],
                     tuple[str, int]]

_MADE_HAND_BASE = {
    poker.HIGH_CARD: 0.10, poker.ONE_PAIR: 0.35, poker.TWO_PAIR: 0.62, poker.THREE_OF_A_KIND: 0.72,
    poker.STRAIGHT: 0.80, poker.FLUSH: 0.85, poker.FULL_HOUSE: 0.92, poker.FOUR_OF_A_KIND: 0.97,
    poker.STRAIGHT_FLUSH: 1.0,
}


def strength(hole: Sequence[poker.Card], board: Sequence[poker.Card]) -> float:
    if len(board) < 3:
        hi, lo = sorted((c.nr for c in hole), reverse=True)
        if hi == lo:
            return min(1.0, 0.5 + hi / 28)
        s = (hi + lo) / 40
        if hole[0].cl == hole[1].cl:
            s += 0.05
        if hi - lo == 1:
            s += 0.03
        return min(s, 0.75)
    value = poker.evaluate(list(hole) + list(board))
    base = _MADE_HAND_BASE[value.category]
    # The top rank of the made hand lifts it within its category.
    return min(1.0, base + value.ranks[0] / 14 * 0.12)


def simple_bot(hole, board, legal: poker.Legal, pot: int, rng: random.Random) -> tuple[str, int]:
    s = strength(hole, board) + rng.uniform(-0.08, 0.08)
    raise_kind = poker.RAISE if legal.to_call > 0 or len(board) < 3 else poker.BET
    if legal.to_call == 0:
        if legal.can_raise and s > 0.6 and rng.random() < 0.6:
            return raise_kind, max(1, pot // 2)
        if legal.can_raise and s > 0.4 and rng.random() < 0.15:
            return raise_kind, max(1, pot // 3)
        return poker.CHECK, 0
    price = legal.call_amount / max(1, pot + legal.call_amount)
    if legal.can_raise and s > 0.78 and rng.random() < 0.5:
        return raise_kind, legal.to_call + max(1, pot // 2)
    if s > price + 0.15 or s > 0.55 or rng.random() < 0.05:
        return poker.CALL, legal.call_amount
    return poker.FOLD, 0


def calling_bot(hole, board, legal: poker.Legal, pot: int, rng: random.Random) -> tuple[str, int]:
    """Never folds, never raises: checks or calls every time (tests, predictable tables)."""
    return (poker.CALL, legal.call_amount) if legal.to_call > 0 else (poker.CHECK, 0)
