"""Texas Hold'em rules for the demo tables: the deck, hand ranking, one hand's betting and pots.

Pure and deterministic given its random source, so the tests drive it without a table. Cards
are (nr, cl) pairs as the table protocol carries them: rank 2 to 14 (14 is the ace) and suit
1 to 4. Bet amounts inside a hand are "to" amounts: a player's total bet in the current round.
"""

from __future__ import annotations

import itertools
import random
from collections import Counter
from dataclasses import dataclass, field
from typing import NamedTuple, Optional, Sequence


class Card(NamedTuple):
    nr: int  # 2 .. 14
    cl: int  # 1 .. 4


def full_deck() -> list[Card]:
    return [Card(nr, cl) for cl in range(1, 5) for nr in range(2, 15)]


class Deck:
    """A shuffled deck; the system's random source unless a seeded one is given (tests)."""

    def __init__(self, rng: Optional[random.Random] = None) -> None:
        self._cards = full_deck()
        (rng or random.SystemRandom()).shuffle(self._cards)

    def deal(self, n: int = 1) -> list[Card]:
        dealt, self._cards = self._cards[:n], self._cards[n:]
        return dealt

    @classmethod
    def stacked(cls, order: Sequence[int], hole: dict, board: Sequence[Card],
                rng: Optional[random.Random] = None) -> "Deck":
        """A deck that deals the given hole cards to the given seats and the given board, in
        the order a hand deals: one card a seat twice round from `order[0]`, then a burn and
        the flop, a burn and the turn, a burn and the river. Other cards come shuffled."""
        deck = cls(rng)
        fixed = {c for cards in hole.values() for c in cards} | set(board)
        rest = [c for c in deck._cards if c not in fixed]
        cards = []
        for round_ in range(2):
            cards += [hole[loc][round_] if loc in hole else rest.pop() for loc in order]
        for street in (board[:3], board[3:4], board[4:5]):
            cards += [rest.pop()] + list(street)
        deck._cards = cards + rest
        return deck


# ---------------------------------------------------------------------------------------------
# Hand ranking

HIGH_CARD, ONE_PAIR, TWO_PAIR, THREE_OF_A_KIND, STRAIGHT, FLUSH, FULL_HOUSE, FOUR_OF_A_KIND, \
    STRAIGHT_FLUSH = range(9)

CATEGORY_NAMES = ["High Card", "One Pair", "Two Pair", "Three of a Kind", "Straight", "Flush",
                  "Full House", "Four of a Kind", "Straight Flush"]

_SYMBOLS = {11: "J", 12: "Q", 13: "K", 14: "A"}


def rank_symbol(nr: int) -> str:
    return _SYMBOLS.get(nr, str(nr))


@dataclass(frozen=True, order=True)
class HandValue:
    """The value of a best five-card hand; values compare as hands do."""

    category: int
    ranks: tuple  # tie-break ranks, most significant first
    cards: tuple = field(default=(), compare=False)  # the five cards that make it

    @property
    def name(self) -> str:
        if self.category == STRAIGHT_FLUSH and self.ranks[0] == 14:
            return "Royal Flush"
        return CATEGORY_NAMES[self.category]

    def describe(self) -> str:
        """The hand in the English phrases that the client translates ("2 pair", "with",
        "kicker" ...), completed with rank symbols, which read the same in every language."""
        r = [rank_symbol(x) for x in self.ranks]
        c = self.category
        if c == STRAIGHT_FLUSH:
            if self.ranks[0] == 14:
                return "royal flush"
            return f"straight flush {_straight_span(self.ranks[0])}"
        if c == FOUR_OF_A_KIND:
            return f"4 of a kind {r[0]} with {r[1]} kicker"
        if c == FULL_HOUSE:
            return f"full house {r[0]}-{r[1]}"
        if c == FLUSH:
            return "flush " + "-".join(r)
        if c == STRAIGHT:
            return f"straight {_straight_span(self.ranks[0])}"
        if c == THREE_OF_A_KIND:
            return f"3 of a kind {r[0]} with {r[1]} kicker"
        if c == TWO_PAIR:
            return f"2 pair {r[0]}/{r[1]} with {r[2]} kicker"
        if c == ONE_PAIR:
            return f"one pair {r[0]} with {r[1]} kicker"
        return f"high card {r[0]} with {r[1]} kicker"


def _straight_span(high: int) -> str:
    low = "A" if high == 5 else rank_symbol(high - 4)
    return f"{low}-{rank_symbol(high)}"


def _straight_high(ranks: set) -> int:
    """The top rank of a five-rank straight, 5 for the wheel A-2-3-4-5, 0 for none."""
    if len(ranks) != 5:
        return 0
    if max(ranks) - min(ranks) == 4:
        return max(ranks)
    if ranks == {14, 2, 3, 4, 5}:
        return 5
    return 0


def rank_five(cards: Sequence[Card]) -> HandValue:
    counts = Counter(c.nr for c in cards)
    groups = sorted(counts.items(), key=lambda kv: (kv[1], kv[0]), reverse=True)
    ordered = sorted((c.nr for c in cards), reverse=True)
    flush = len({c.cl for c in cards}) == 1
    high = _straight_high(set(counts))
    five = tuple(sorted(cards, key=lambda c: (counts[c.nr], c.nr), reverse=True))
    if high and flush:
        return HandValue(STRAIGHT_FLUSH, (high,), five)
    if groups[0][1] == 4:
        return HandValue(FOUR_OF_A_KIND, (groups[0][0], groups[1][0]), five)
    if groups[0][1] == 3 and groups[1][1] == 2:
        return HandValue(FULL_HOUSE, (groups[0][0], groups[1][0]), five)
    if flush:
        return HandValue(FLUSH, tuple(ordered), five)
    if high:
        return HandValue(STRAIGHT, (high,), five)
    if groups[0][1] == 3:
        return HandValue(THREE_OF_A_KIND, (groups[0][0], groups[1][0], groups[2][0]), five)
    if groups[0][1] == 2 and groups[1][1] == 2:
        return HandValue(TWO_PAIR, (groups[0][0], groups[1][0], groups[2][0]), five)
    if groups[0][1] == 2:
        return HandValue(ONE_PAIR, tuple(g[0] for g in groups), five)
    return HandValue(HIGH_CARD, tuple(ordered), five)


def evaluate(cards: Sequence[Card]) -> HandValue:
    """The best five-card hand out of five to seven cards."""
    if not 5 <= len(cards) <= 7:
        raise ValueError("a hand is made of 5 to 7 cards")
    return max(rank_five(combo) for combo in itertools.combinations(cards, 5))


# ---------------------------------------------------------------------------------------------
# Pots

@dataclass(frozen=True)
class Pot:
    amount: int
    eligible: tuple  # seats that can win it


def build_pots(committed: dict[int, int], live: set[int]) -> list[Pot]:
    """Main pot first, then the side pots, from each seat's chips in the hand; `live` are the
    seats still in the hand. Chips of folded seats feed the pots up to their level."""
    levels = sorted({committed[s] for s in live if committed.get(s, 0) > 0})
    pots: list[Pot] = []
    prev = 0
    for level in levels:
        amount = sum(min(c, level) - min(c, prev) for c in committed.values())
        eligible = tuple(sorted(s for s in live if committed.get(s, 0) >= level))
        if pots and pots[-1].eligible == eligible:
            pots[-1] = Pot(pots[-1].amount + amount, eligible)
        else:
            pots.append(Pot(amount, eligible))
        prev = level
    extra = sum(max(0, c - prev) for c in committed.values())
    if extra and pots:
        pots[-1] = Pot(pots[-1].amount + extra, pots[-1].eligible)
    return pots


# ---------------------------------------------------------------------------------------------
# One hand

FOLD, CHECK, CALL, BET, RAISE = "FOLD", "CHECK", "CALL", "BET", "RAISE"
STREETS = ("preflop", "flop", "turn", "river")


class IllegalAction(ValueError):
    pass


@dataclass
class Player:
    seat: int
    pid: int
    stack: int
    cards: list = field(default_factory=list)
    folded: bool = False
    bet: int = 0          # chips put in during the current round
    committed: int = 0    # chips put in during the whole hand
    acted: bool = False   # acted since the last full raise
    may_raise: bool = True

    @property
    def all_in(self) -> bool:
        return self.stack == 0 and not self.folded

    @property
    def can_act(self) -> bool:
        return not self.folded and self.stack > 0


@dataclass(frozen=True)
class Legal:
    to_call: int      # chips the player must add to call (may be above his stack)
    can_check: bool
    call_amount: int  # what a call adds: to_call capped at the stack
    can_raise: bool   # a bet or raise is possible
    min_to: int       # smallest bet or raise, as the round total (the all-in when smaller)
    max_to: int       # the all-in, as the round total


@dataclass(frozen=True)
class Action:
    seat: int
    kind: str       # FOLD, CHECK, CALL, BET or RAISE
    added: int      # chips put in by this action
    round_bet: int  # the player's total bet in this round after it
    all_in: bool


@dataclass(frozen=True)
class PotResult:
    amount: int
    eligible: tuple
    winners: tuple


@dataclass
class HandResult:
    showdown: bool
    pots: list                  # PotResult, main pot first
    payouts: dict               # seat -> chips won from the pots
    returned: dict              # seat -> uncalled chips given back
    values: dict                # seat -> HandValue of every hand shown at the showdown
    net: dict                   # seat -> chips after the hand minus chips before it


class Hand:
    def __init__(self, players: Sequence[tuple[int, int, int]], button: int, small_blind: int,
                 big_blind: int, deck: Deck) -> None:
        """players: (seat, player id, stack) of everyone dealt in; button: the dealer's seat."""
        seated = sorted((p for p in players if p[2] > 0), key=lambda p: p[0])
        if len(seated) < 2:
            raise ValueError("a hand needs two players with chips")
        self.players = [Player(seat, pid, stack) for seat, pid, stack in seated]
        self._by_seat = {p.seat: p for p in self.players}
        self._start_stacks = {p.seat: p.stack for p in self.players}
        self.small_blind = small_blind
        self.big_blind = big_blind
        self.deck = deck
        self.board: list[Card] = []
        self.street = 0
        self.over = False        # everyone but one folded
        self.round_done = False  # the current betting round is closed
        self.result: Optional[HandResult] = None

        self.button = self._at_or_after(button)
        if len(self.players) == 2:
            self.sb_seat = self.button
        else:
            self.sb_seat = self._next_after(self.button)
        self.bb_seat = self._next_after(self.sb_seat)
        for _ in range(2):
            for p in self._clockwise_from(self._next_after(self.button)):
                p.cards += deck.deal(1)
        self.sb_posted = self._post(self.sb_seat, small_blind)
        self.bb_posted = self._post(self.bb_seat, big_blind)
        self.current_bet = big_blind
        self.last_raise = big_blind
        self.actor: Optional[int] = None
        self._set_actor(self._next_after(self.bb_seat), include_start=True)

    # -- seats ---------------------------------------------------------------------------------

    def player(self, seat: int) -> Player:
        return self._by_seat[seat]

    def _order(self) -> list[int]:
        return [p.seat for p in self.players]

    def _at_or_after(self, seat: int) -> int:
        seats = self._order()
        later = [s for s in seats if s >= seat]
        return later[0] if later else seats[0]

    def _next_after(self, seat: int) -> int:
        seats = self._order()
        later = [s for s in seats if s > seat]
        return later[0] if later else seats[0]

    def _clockwise_from(self, seat: int) -> list[Player]:
        seats = self._order()
        i = seats.index(seat)
        return [self._by_seat[s] for s in seats[i:] + seats[:i]]

    def _post(self, seat: int, amount: int) -> int:
        p = self._by_seat[seat]
        paid = min(amount, p.stack)
        p.stack -= paid
        p.bet += paid
        p.committed += paid
        return paid

    # -- betting -------------------------------------------------------------------------------

    def live(self) -> list[Player]:
        return [p for p in self.players if not p.folded]

    def pot_total(self) -> int:
        return sum(p.committed for p in self.players)

    def _needs_action(self, p: Player) -> bool:
        return p.can_act and (not p.acted or p.bet < self.current_bet)

    def _round_closed(self) -> bool:
        actors = [p for p in self.players if p.can_act]
        if len(actors) == 1 and actors[0].bet >= self.current_bet:
            return True  # nobody is left to answer a bet of the last player who could act
        return not any(self._needs_action(p) for p in self.players)

    def _set_actor(self, start: int, include_start: bool) -> None:
        if len(self.live()) == 1:
            self.over, self.actor = True, None
            return
        if self._round_closed():
            self.round_done, self.actor = True, None
            return
        order = self._clockwise_from(start)
        if not include_start:
            order = order[1:] + order[:1]
        self.actor = next(p.seat for p in order if self._needs_action(p))

    def recheck(self) -> None:
        """Re-reads whose turn it is after a player left the hand out of turn."""
        if self.actor is not None:
            self._set_actor(self.actor, include_start=True)
        elif len(self.live()) == 1:
            self.over = True

    def legal(self) -> Legal:
        if self.actor is None:
            raise IllegalAction("nobody is to act")
        p = self._by_seat[self.actor]
        to_call = max(0, self.current_bet - p.bet)
        max_to = p.bet + p.stack
        others_can_act = any(o.can_act for o in self.players if o is not p)
        can_raise = p.stack > to_call and p.may_raise and others_can_act
        min_to = self.current_bet + self.last_raise if self.current_bet > 0 else self.big_blind
        return Legal(to_call, to_call == 0, min(to_call, p.stack), can_raise, min(min_to, max_to),
                     max_to)

    def resolve(self, kind: str, added: int) -> tuple[str, int]:
        """Turns a requested action and the chips it adds into a legal (kind, round total):
        a bet or raise below the minimum becomes the minimum (or the all-in when that is less),
        one above the stack becomes the all-in, a raise that is not allowed becomes a call, a
        call with nothing to call a check, and a check facing a bet a fold."""
        legal = self.legal()
        p = self._by_seat[self.actor]
        kind = (kind or "").upper()
        if kind in (BET, RAISE, "ALLIN"):
            if not legal.can_raise:
                return (CALL, p.bet + legal.call_amount) if legal.to_call > 0 else (CHECK, p.bet)
            to = legal.max_to if kind == "ALLIN" else p.bet + max(0, int(added))
            to = max(legal.min_to, min(to, legal.max_to))
            return (BET if self.current_bet == 0 else RAISE), to
        if kind == CALL:
            return (CALL, p.bet + legal.call_amount) if legal.to_call > 0 else (CHECK, p.bet)
        if kind == CHECK:
            return (CHECK, p.bet) if legal.can_check else (FOLD, p.bet)
        return FOLD, p.bet

    def act(self, kind: str, to: Optional[int] = None) -> Action:
        """One action of the player to act; `to` is the round total for BET and RAISE."""
        legal = self.legal()
        p = self._by_seat[self.actor]
        added = 0
        if kind == FOLD:
            p.folded = True
        elif kind == CHECK:
            if not legal.can_check:
                raise IllegalAction("check facing a bet")
        elif kind == CALL:
            if legal.to_call == 0:
                raise IllegalAction("nothing to call")
            added = legal.call_amount
        elif kind in (BET, RAISE):
            if (kind == BET) != (self.current_bet == 0):
                raise IllegalAction("bet only into an unopened round, raise otherwise")
            if not legal.can_raise or to is None or not legal.min_to <= to <= legal.max_to:
                raise IllegalAction("bet or raise out of range")
            added = to - p.bet
            raise_size = to - self.current_bet
            full = raise_size >= self.last_raise
            if full:
                self.last_raise = raise_size
            for o in self.players:
                if o is not p and o.can_act:
                    if full:
                        o.acted, o.may_raise = False, True
                    elif o.acted:
                        o.may_raise = False  # a short all-in does not reopen the raising
            self.current_bet = to
        else:
            raise IllegalAction(f"unknown action {kind!r}")
        p.stack -= added
        p.bet += added
        p.committed += added
        p.acted = True
        action = Action(p.seat, kind, added, p.bet, p.stack == 0 and not p.folded)
        self._set_actor(p.seat, include_start=False)
        return action

    # -- streets and the end -------------------------------------------------------------------

    @property
    def street_name(self) -> str:
        return STREETS[self.street]

    @property
    def needs_deal(self) -> bool:
        return self.round_done and not self.over and self.street < 3

    @property
    def at_showdown(self) -> bool:
        return self.over or (self.round_done and self.street == 3)

    def deal_next(self) -> list[Card]:
        """Closes the round and deals the next street; returns its new cards."""
        if not self.needs_deal:
            raise IllegalAction("the round is still open")
        for p in self.players:
            p.bet, p.acted, p.may_raise = 0, False, True
        self.current_bet = 0
        self.last_raise = self.big_blind
        self.street += 1
        self.deck.deal(1)  # burn
        new = self.deck.deal(3 if self.street == 1 else 1)
        self.board += new
        self.round_done = False
        self._set_actor(self._next_after(self.button), include_start=True)
        return new

    def settle(self) -> HandResult:
        """Pays the pots; only once the hand is over or at the showdown."""
        if self.result is not None:
            return self.result
        if not self.at_showdown:
            raise IllegalAction("the hand is not over")
        returned: dict[int, int] = {}
        ranked = sorted(self.players, key=lambda p: p.committed, reverse=True)
        # An uncalled bet goes back, except to a player who folded (left the table out of
        # turn): his chips stay in the pot.
        if ranked[0].committed > ranked[1].committed and not ranked[0].folded:
            back = ranked[0].committed - ranked[1].committed
            ranked[0].committed -= back
            ranked[0].stack += back
            returned[ranked[0].seat] = back
        live = {p.seat for p in self.live()}
        pots = build_pots({p.seat: p.committed for p in self.players}, live)
        values: dict[int, HandValue] = {}
        showdown = not self.over
        if showdown:
            values = {s: evaluate(self._by_seat[s].cards + self.board) for s in live}
        payouts: dict[int, int] = {}
        results = []
        after_button = [p.seat for p in self._clockwise_from(self._next_after(self.button))]
        for pot in pots:
            if showdown:
                best = max(values[s] for s in pot.eligible)
                winners = [s for s in pot.eligible if values[s] == best]
            else:
                winners = list(pot.eligible)
            winners.sort(key=after_button.index)
            share, odd = divmod(pot.amount, len(winners))
            for i, s in enumerate(winners):
                payouts[s] = payouts.get(s, 0) + share + (1 if i < odd else 0)
            results.append(PotResult(pot.amount, pot.eligible, tuple(winners)))
        for s, amount in payouts.items():
            self._by_seat[s].stack += amount
        net = {p.seat: p.stack - self._start_stacks[p.seat] for p in self.players}
        self.result = HandResult(showdown, results, payouts, returned, values, net)
        self.actor = None
        return self.result
