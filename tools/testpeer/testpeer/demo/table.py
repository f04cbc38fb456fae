"""The cash table application `/holdemv2/c<room>m<table>`: seats the player next to a few bots,
keeps the "users" and "jackPotSO" shared objects, and deals hand after hand with the table
callbacks (init, prepareStartV2, startJoc, changeTurn, changeEtapa, showWinner).

Everything that takes time runs through one pending step timer, armed on a connected player's
connection; with nobody connected a running hand is played out at once and the table rests.
"""

from __future__ import annotations

import math
import random
import re
import time
from dataclasses import dataclass, field
from typing import Any, Callable, Optional

from . import bots, poker
from .accounts import Account, Accounts
from .gateway import ITEM_PRICE_PERCENT
from .lobby import rejection, same_code
from .rooms import MAX_SEATS, Casino, TableInfo

PATH = re.compile(r"^/?holdemv2/c(\d{1,3})m(\d{1,6})/?$")

MAX_CHAT = 200
JACKPOT_HAND = "4 of a kind"


@dataclass
class Seat:
    loc: int
    idu: int          # the table id that turns, chat lines and results use
    name: str
    user_id: int
    chips: int
    bot: bool
    ready: bool
    account: Optional[Account] = None
    conn: Any = None
    in_hand: bool = False
    last_cards: list = field(default_factory=list)
    games: int = 0
    biggest_win: int = 0
    points: int = 0   # a bot's account points, shown on its player card

    @property
    def key(self) -> str:
        return f"p{self.idu}"


def _number(value: Any) -> Optional[float]:
    """A finite number from an AMF number or a decimal text; None for anything else."""
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        n = float(value)
    elif isinstance(value, str) and len(value) <= 32:
        try:
            n = float(value.strip())
        except ValueError:
            return None
    else:
        return None
    return n if math.isfinite(n) else None


def card_record(card: poker.Card) -> dict:
    return {"nr": card.nr, "cl": card.cl}


class TableApp:
    COUNTDOWN = 5         # seconds of the start countdown
    MOVE_TIME = 20        # seconds a player has to act
    GRACE = 2             # extra seconds before a silent player is folded
    BOT_DELAY = (0.8, 2.0)
    RUNOUT_DELAY = 1.5    # between the streets dealt when nobody can act any more
    AFTER_HAND = 5        # from the result to the next countdown
    INIT_DELAY = 0.5      # from the accepted connect to init

    def __init__(self, host, info: TableInfo, accounts: Accounts, casino: Casino,
                 auth_code: str, rng: Optional[random.Random] = None,
                 bot_policy: bots.BotPolicy = bots.simple_bot,
                 deck_rng: Optional[random.Random] = None,
                 clock: Callable[[], float] = time.time) -> None:
        self.info = info
        self._accounts = accounts
        self._casino = casino
        self._auth = auth_code
        self._rng = rng or random.SystemRandom()
        self._deck_rng = deck_rng
        self._policy = bot_policy
        self._clock = clock
        self._users = host.shared_object("users")
        self._jackpot = host.shared_object("jackPotSO")
        self.seats: dict[int, Seat] = {}
        self._by_conn: dict[int, Seat] = {}
        self._next_idu = 1
        self.hand: Optional[poker.Hand] = None
        self.last_hand: Optional[poker.Hand] = None
        self._button = -1
        self._countdown = False
        self._timer: Optional[tuple[Any, Any, float, Callable[[], None]]] = None
        self._steps: list[Callable[[], None]] = []
        self._draining = False
        self._start_time = 0
        for name in info.bots:
            self._seat_bot(name)
        self._jackpot.set("puncte", 25000 * info.multiplu)
        self._jackpot.set("hand", JACKPOT_HAND)
        self._jackpot.set("tip", "lose")
        self._seats_changed()

    # -- seats ---------------------------------------------------------------------------------

    def _free_loc(self) -> Optional[int]:
        free = [loc for loc in range(MAX_SEATS) if loc not in self.seats]
        return self._rng.choice(free) if free else None

    def _new_idu(self) -> int:
        idu, self._next_idu = self._next_idu, self._next_idu + 1
        return idu

    def _bot_buyin(self) -> int:
        return self._rng.randint(self.info.min_buyin, self.info.max_buyin)

    def _seat_bot(self, name: str) -> None:
        loc = self._free_loc()
        if loc is None:
            return
        idu = self._new_idu()
        self.seats[loc] = Seat(loc, idu, name, 900000 + idu, self._bot_buyin(), bot=True,
                               ready=True, points=self._rng.randint(20, 400) * 1000)

    def _slot(self, seat: Seat) -> dict:
        account = seat.account
        return {
            "name": seat.name,
            "loc": seat.loc,
            "credits": seat.chips,
            "totalpoints": account.credits if account else seat.points,
            "jackpot": 25000 * self.info.multiplu,
            "stamp": 0,
            "nrjocuri": account.games if account else seat.games,
            "biggestwin": account.biggest_win if account else seat.biggest_win,
            "ready": 1 if seat.ready else 0,
            "inJoc": 1 if self._holds_cards(seat) else 0,
            "user_id": seat.user_id,
            "idu": seat.idu,
            "thumb": "default.jpg",
            "faceBookId": 0,
        }

    def _holds_cards(self, seat: Seat) -> bool:
        hand = self.hand
        return seat.in_hand and hand is not None and not hand.player(seat.loc).folded

    def _publish(self, seat: Seat) -> None:
        self._users.set(seat.key, self._slot(seat))

    def _seats_changed(self) -> None:
        for seat in self.seats.values():
            self._publish(seat)
        names = [s.name for _, s in sorted(self.seats.items())]
        self._casino.seats_changed(self.info, names)

    def _seat_of_id(self, idu: int) -> Optional[Seat]:
        return next((s for s in self.seats.values() if s.idu == idu), None)

    # -- connections ---------------------------------------------------------------------------

    def humans(self) -> list[Seat]:
        return list(self._by_conn.values())

    def on_connect(self, conn, args: list) -> Optional[Any]:
        record = args[0] if args and isinstance(args[0], dict) else None
        if record is None:
            return rejection("no connect record")
        if not same_code(record.get("auth"), self._auth):
            return rejection("wrong access code")
        name = record.get("uname")
        account = self._accounts.get(name) if isinstance(name, str) else None
        if account is None or _number(record.get("user_id")) != account.user_id:
            return rejection("unknown player")
        seat = next((s for s in self.seats.values() if s.account is account), None)
        if seat is not None:
            # The same player again (a reconnection that came before the old connection
            # closed): the seat moves to the new connection.
            old = seat.conn
            self._by_conn.pop(getattr(old, "id", None), None)
            seat.conn = conn
            self._by_conn[conn.id] = seat
            if old is not None:
                self._rearm_if_bound(old)
                old.close()
            if self._holds_cards(seat):
                conn.call_later(self.INIT_DELAY, lambda: self._send_restart(conn))
                return None
        else:
            loc = self._free_loc()
            if loc is None:
                return rejection("the table is full")
            seat = Seat(loc, self._new_idu(), account.username, account.user_id, 0, bot=False,
                        ready=False, account=account, conn=conn)
            self.seats[loc] = seat
            self._by_conn[conn.id] = seat
            self._seats_changed()
        conn.call_later(self.INIT_DELAY, lambda: self._send_init(conn))
        return None

    def _send_init(self, conn) -> None:
        seat = self._by_conn.get(conn.id)
        if seat is None or seat.conn is not conn:
            return
        hand = self.hand
        conn.send_call("init", {
            "multiplu": self.info.multiplu,
            "gameStatus": hand is not None,
            "minCRED": self.info.min_buyin,
            "maxCRED": self.info.max_buyin,
            "exCredits": 0,
            "smallBLIND": self.info.small_blind,
            "bigBLIND": self.info.big_blind,
            "startit": 0,
            "startTime": self._start_time if hand else int(self._clock()),
            "uid": seat.idu,
            "regula": self.info.regula,
            "min40": self.info.min40,
            "min80": self.info.min80,
            "inJoc": 0,
            "cards": [],
            "flop": [card_record(c) for c in hand.board] if hand else [],
        })
        self._maybe_start()

    def _send_restart(self, conn) -> None:
        """The table state for a player who comes back into a hand he still holds cards in."""
        seat = self._by_conn.get(conn.id)
        if seat is None or seat.conn is not conn:
            return
        if not self._holds_cards(seat):
            self._send_init(conn)
            return
        record = {"gameStatus": True, "startTime": self._start_time, "uid": seat.idu,
                  "regula": self.info.regula}
        record.update(self._start_record(seat))
        record["puncteLaMasa"] = seat.chips
        conn.send_call("reStart", record)

    def on_disconnect(self, conn) -> None:
        seat = self._by_conn.get(conn.id)
        if seat is not None and seat.conn is conn:
            self._leave(seat)

    def on_shared_object_set(self, conn, so, key: str, value: Any) -> bool:
        return False  # seats are written by the table only

    def _broadcast(self, name: str, *args: Any) -> None:
        for seat in self.humans():
            seat.conn.send_call(name, *args)

    # -- client calls --------------------------------------------------------------------------

    def on_call(self, conn, name: str, args: list) -> Any:
        seat = self._by_conn.get(conn.id)
        if seat is None or seat.conn is not conn or not isinstance(args, list):
            return None
        handler = self._CALLS.get(name)
        if handler is None:
            return None
        return handler(self, seat, args)

    def _own_id(self, seat: Seat, args: list, index: int) -> bool:
        return len(args) > index and _number(args[index]) == seat.idu

    def _call_change_turn(self, seat: Seat, args: list) -> None:
        hand = self.hand
        if len(args) < 3 or not self._own_id(seat, args, 0) or hand is None:
            return None
        if hand.actor != seat.loc or not isinstance(args[1], str):
            return None
        amount = _number(args[2]) or 0.0
        amount = int(max(0.0, min(amount, float(seat.chips))))
        kind, to = hand.resolve(args[1], amount)
        self._apply(seat.loc, kind, to)
        return None

    def _call_ready(self, seat: Seat, args: list) -> Any:
        if len(args) < 2 or not self._own_id(seat, args, 0):
            return False
        seat.ready = _number(args[1]) == 1
        self._publish(seat)
        if seat.ready:
            self._maybe_start()
        return True

    def _call_add_chips(self, seat: Seat, args: list) -> None:
        if len(args) < 2 or not self._own_id(seat, args, 1) or seat.account is None:
            return None
        amount = _number(args[0])
        account = seat.account
        room_left = self.info.max_buyin - seat.chips
        lowest = min(self.info.min_buyin, room_left)
        if amount is None or amount != int(amount) or seat.in_hand \
                or not 0 < amount <= room_left or amount < lowest:
            seat.conn.send_call("addChips", {"totalpoints": account.credits, "chips": 0})
            return None
        amount = int(amount)
        if amount > account.credits:
            seat.conn.send_call("addChips", {"totalpoints": account.credits, "chips": -1})
            return None
        account.credits -= amount
        seat.chips += amount
        self._publish(seat)
        seat.conn.send_call("addChips", {"totalpoints": account.credits, "chips": amount})
        return None

    def _call_leave(self, seat: Seat, args: list) -> None:
        if self._own_id(seat, args, 0):
            self._leave(seat)
        return None

    def _call_chat(self, seat: Seat, args: list) -> None:
        if len(args) < 2 or not isinstance(args[0], str) or not self._own_id(seat, args, 1):
            return None
        text = "".join(ch for ch in args[0][:MAX_CHAT] if ch >= " ")
        self._broadcast("sendTXT", {"username": seat.name, "txt": text, "uid": seat.idu})
        return None

    def _call_ping(self, seat: Seat, args: list) -> None:
        seat.conn.send_call("pingReceived")
        return None

    def _call_show_cards(self, seat: Seat, args: list) -> None:
        # The cards shown are the ones this table dealt, whatever the client put in the list.
        if self.hand is not None or len(seat.last_cards) != 2:
            return None
        a, b = seat.last_cards
        self._broadcast("sendCards", [{"nr": poker.rank_symbol(a.nr), "cl": a.cl},
                                      {"nr": poker.rank_symbol(b.nr), "cl": b.cl},
                                      seat.idu, seat.name])
        return None

    def _call_throw(self, seat: Seat, args: list) -> None:
        record = args[0] if args and isinstance(args[0], dict) else None
        if record is None or seat.in_hand:
            return None
        who = _number(record.get("who"))
        if who is None or not any(s.user_id == who for s in self.seats.values()):
            return None
        price = round(ITEM_PRICE_PERCENT / 100 * self.info.max_buyin)
        if seat.chips < price:
            return None
        seat.chips -= price
        self._publish(seat)
        tip = record.get("tip") if record.get("tip") in ("bomb", "bow") else "bomb"
        self._broadcast("bombUser", {"who": int(who), "from": seat.user_id, "tip": tip})
        return None

    def _call_ignored(self, seat: Seat, args: list) -> None:
        return None

    _CALLS: dict[str, Callable[["TableApp", Seat, list], Any]] = {
        "changeTurn": _call_change_turn,
        "gataFunc": _call_ready,
        "addChips": _call_add_chips,
        "plec": _call_leave,
        "sendTXT": _call_chat,
        "pingFromClient": _call_ping,
        "sendCards": _call_show_cards,
        "bombUser": _call_throw,
        "muteUser": _call_ignored,
        "haiafara": _call_ignored,
    }

    # -- leaving -------------------------------------------------------------------------------

    def _leave(self, seat: Seat) -> None:
        conn = seat.conn
        self._by_conn.pop(getattr(conn, "id", None), None)
        seat.conn = None
        hand = self.hand
        if hand is not None and seat.in_hand and not hand.player(seat.loc).folded:
            if hand.actor == seat.loc:
                self._apply(seat.loc, poker.FOLD, None)
            else:
                before = hand.actor
                hand.player(seat.loc).folded = True
                hand.recheck()
                if hand.over:
                    self._finish()
                elif hand.actor != before:
                    if hand.needs_deal:
                        self._deal_street(None)
                    else:
                        self._next_step()
        if seat.account is not None:
            seat.account.credits += seat.chips
        seat.chips = 0
        self.seats.pop(seat.loc, None)
        self._users.delete(seat.key)
        self._seats_changed()
        if conn is not None:
            self._rearm_if_bound(conn)

    # -- the step timer ------------------------------------------------------------------------

    def _schedule(self, delay: float, fn: Callable[[], None]) -> None:
        self._cancel()
        humans = self.humans()
        if not humans:
            # Nobody watches: play on at once, one step after the other (not nested), so the
            # hand ends and the table rests.
            self._steps.append(fn)
            if not self._draining:
                self._draining = True
                try:
                    while self._steps:
                        self._steps.pop(0)()
                finally:
                    self._draining = False
            return
        conn = humans[0].conn
        self._timer = (conn, conn.call_later(delay, lambda: self._fire(fn)), delay, fn)

    def _fire(self, fn: Callable[[], None]) -> None:
        if self._timer is not None and self._timer[3] is fn:
            self._timer = None
            fn()

    def _cancel(self) -> None:
        self._steps.clear()
        if self._timer is not None:
            self._timer[1].cancel()
            self._timer = None

    def _rearm_if_bound(self, conn) -> None:
        if self._timer is not None and self._timer[0] is conn:
            _, _, delay, fn = self._timer
            self._schedule(delay, fn)

    # -- the hand cycle ------------------------------------------------------------------------

    def _eligible(self) -> list[Seat]:
        return [s for _, s in sorted(self.seats.items()) if s.ready and s.chips > 0]

    def _maybe_start(self) -> None:
        if self.hand is not None or self._countdown or not self.humans():
            return
        for seat in self.seats.values():
            if seat.bot and seat.chips < self.info.big_blind:
                seat.chips = self._bot_buyin()
                self._publish(seat)
        if len(self._eligible()) < 2:
            return
        self._countdown = True
        self._broadcast("prepareStartV2", {"thetime": self.COUNTDOWN})
        self._schedule(self.COUNTDOWN, self._start_hand)

    def _start_hand(self) -> None:
        self._countdown = False
        eligible = self._eligible()
        if len(eligible) < 2 or self.hand is not None:
            return
        later = [s.loc for s in eligible if s.loc > self._button]
        self._button = later[0] if later else eligible[0].loc
        hand = poker.Hand([(s.loc, s.idu, s.chips) for s in eligible], self._button,
                          self.info.small_blind, self.info.big_blind, poker.Deck(self._deck_rng))
        self.hand = hand
        self._start_time = int(self._clock())
        for seat in eligible:
            player = hand.player(seat.loc)
            seat.chips = player.stack
            seat.in_hand = True
            seat.last_cards = list(player.cards)
        self._seats_changed()
        for seat in self.humans():
            if seat.in_hand:
                seat.conn.send_call("startJoc", self._start_record(seat))
            else:
                seat.conn.send_call("jocStarted")
        self._next_step()

    def _id_at(self, loc: Optional[int]) -> int:
        seat = self.seats.get(loc) if loc is not None else None
        return seat.idu if seat is not None else -1

    def _start_record(self, seat: Seat) -> dict:
        hand = self.hand
        return {
            "smallBLIND": self.info.small_blind,
            "bigBLIND": self.info.big_blind,
            "smallBLINDPot": hand.sb_posted,
            "bigBLINDPot": hand.bb_posted,
            "moveTime": self.MOVE_TIME,
            "carti": [card_record(c) for c in hand.player(seat.loc).cards],
            "dealerId": self._id_at(hand.button),
            "turnId": self._id_at(hand.actor),
            "bigBlindId": self._id_at(hand.bb_seat),
            "smallBlindId": self._id_at(hand.sb_seat),
        }

    def _next_step(self) -> None:
        """Arms what comes after the latest change of the hand."""
        hand = self.hand
        if hand is None:
            return
        if hand.over:
            self._finish()
        elif hand.actor is not None:
            seat = self.seats[hand.actor]
            if seat.bot:
                self._schedule(self._rng.uniform(*self.BOT_DELAY), self._bot_act)
            else:
                self._schedule(self.MOVE_TIME + self.GRACE, self._time_out)
        elif hand.needs_deal:
            self._schedule(self.RUNOUT_DELAY, lambda: self._deal_street(None))
        else:
            self._schedule(self.RUNOUT_DELAY, self._finish)

    def _bot_act(self) -> None:
        hand = self.hand
        if hand is None or hand.actor is None:
            return
        seat = self.seats[hand.actor]
        player = hand.player(seat.loc)
        kind, added = self._policy(player.cards, hand.board, hand.legal(), hand.pot_total(),
                                   self._rng)
        kind, to = hand.resolve(kind, added)
        self._apply(seat.loc, kind, to)

    def _time_out(self) -> None:
        hand = self.hand
        if hand is not None and hand.actor is not None:
            self._apply(hand.actor, poker.FOLD, None)

    def _apply(self, loc: int, kind: str, to: Optional[int]) -> None:
        hand = self.hand
        self._cancel()
        action = hand.act(kind, to)
        seat = self.seats[loc]
        seat.chips = hand.player(loc).stack
        self._publish(seat)
        if hand.needs_deal:
            self._deal_street(action)
            return
        next_id = self._id_at(hand.actor)
        to_call = hand.legal().to_call if hand.actor is not None else 0
        self._broadcast("changeTurn", {"lastPlayerPot": action.round_bet, "turnId": next_id,
                                       "toCallValue": to_call, "moveTime": self.MOVE_TIME,
                                       "act": action.kind})
        self._next_step()

    def _deal_street(self, closing: Optional[poker.Action]) -> None:
        hand = self.hand
        if hand is None or not hand.needs_deal:
            return
        hand.deal_next()
        self._broadcast("changeEtapa", {
            "potBet": hand.pot_total(),
            "moveTime": self.MOVE_TIME,
            "turnid": self._id_at(hand.actor),
            "lastAction": closing.kind if closing else "",
            "lastActionPot": closing.round_bet if closing else 0,
            "flop": [card_record(c) for c in hand.board],
        })
        self._next_step()

    def _finish(self) -> None:
        hand = self.hand
        if hand is None:
            return
        self._cancel()
        result = hand.settle()
        winners: list[int] = []
        for pot in result.pots:
            for loc in pot.winners:
                if loc not in winners:
                    winners.append(loc)
        ids = [self._id_at(loc) for loc in winners]
        record: dict[str, Any] = {"potBet": sum(p.amount for p in result.pots), "winners": ids}
        if result.showdown:
            record["showCardsAtEnd"] = 1
            record["winPots"] = {str(self._id_at(l)): result.payouts[l] for l in winners}
            record["winHands"] = {str(self._id_at(l)): result.values[l].describe()
                                  for l in winners}
            record["winCards"] = {str(self._id_at(l)): [card_record(c)
                                                        for c in hand.player(l).cards]
                                  for l in winners}
        else:
            record["showCardsAtEnd"] = 0
            record["winPots"] = result.payouts.get(winners[0], 0) if winners else 0
            record["winHands"] = {}
            record["winCards"] = {}
        record["comision"] = 0
        for player in hand.players:
            seat = self.seats.get(player.seat)
            if seat is None or seat.idu != player.pid:
                continue  # left during the hand; the chips in the pot stay there
            seat.chips = player.stack
            seat.in_hand = False
            net = result.net[player.seat]
            if seat.account is not None:
                seat.account.record_hand(net)
            else:
                seat.games += 1
                seat.biggest_win = max(seat.biggest_win, net)
        self.last_hand, self.hand = hand, None
        self._seats_changed()
        self._broadcast("showWinner", record)
        self._schedule(self.AFTER_HAND, self._maybe_start)
