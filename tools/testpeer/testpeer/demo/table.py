"""The cash table application `/holdemv2/c<room>m<table>`: seats the player next to a few bots,
keeps the "users" and "jackPotSO" shared objects, and deals hand after hand with the table
callbacks (init, prepareStartV2, cancelStart, startJoc, jocStarted, changeTurn, changeEtapa,
showWinner, reStart after a reconnection), and the others a table sends: chat lines, shown
cards, thrown items, seat lines (infoLoc), lost connections (discon), credits updates, the
jackpot win, trownOut for a player folded by the clock, notReadyOut for one who sits out too
long and aruncaAfara for one put off the table.

Everything that takes time runs through one pending step timer of the application instance;
with no player at the table a running hand is played out at once and the table rests. A player
whose connection drops during a hand keeps his seat until the hand is over and a short while
after, so that his reconnection finds the hand and gets reStart.
"""

from __future__ import annotations

import datetime
import random
import re
import time
from dataclasses import dataclass, field
from typing import Any, Callable, Optional

from . import bots, poker
from .accounts import Account, Accounts
from .checks import number
from .gateway import ITEM_PRICE_PERCENT
from .lobby import rejection, same_code
from .rooms import MAX_SEATS, Casino, TableInfo

PATH = re.compile(r"^/?holdemv2/c(\d{1,3})m(\d{1,6})/?$")

MAX_CHAT = 200
JACKPOT_HAND = "4 of a kind"
JACKPOT_BASE = 25000          # times the stake multiplier
JACKPOT_SHARE = 100           # one chip in this many of every pot feeds the jackpot
BOT_LINES = ["gg", ":)", "nh", "wp"]
MILLION = 1_000_000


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
    sat_out: int = 0          # hands dealt without this player while he sat at the table
    away: Any = None          # the timer that frees the seat of a player whose connection dropped
    leaving: bool = False

    @property
    def key(self) -> str:
        return f"p{self.idu}"


def card_record(card: poker.Card) -> dict:
    return {"nr": card.nr, "cl": card.cl}


def seen_at(room: int, table: int, now: Optional[datetime.datetime] = None) -> str:
    """Where a player was last seen, in the form the player card reads."""
    now = now or datetime.datetime.now()
    return f"t03c{room}m{table}@{now.strftime('%H:%M %d.%m')}"


def award_trophies(account: Account, won: int, value: Optional[poker.HandValue]) -> None:
    """Trophies 1 to 7 (4, a tournament win, is the tournaments')."""
    t = account.trophies
    if won > 0 and value is not None:
        t[0] += value.name == "Royal Flush"
        t[5] += value.category == poker.FOUR_OF_A_KIND
    if won > 0:
        account.hands_won += 1
        t[1] += account.hands_won % 100 == 0
        t[2] += won >= 100_000
    t[4] += account.games > 0 and account.games % 1000 == 0
    if account.credits >= MILLION and t[6] == 0:
        t[6] = 1


class TableApp:
    COUNTDOWN = 5         # seconds of the start countdown
    MOVE_TIME = 20        # seconds a player has to act
    GRACE = 2             # extra seconds before a silent player is folded
    BOT_DELAY = (0.8, 2.0)
    RUNOUT_DELAY = 1.5    # between the streets dealt when nobody can act any more
    AFTER_HAND = 5        # from the result to the next countdown
    INIT_DELAY = 0.5      # from the accepted connect to init
    AWAY_LIMIT = 30       # seconds a dropped player keeps his seat after his hand
    SIT_OUT_LIMIT = 5     # hands a player may sit out before notReadyOut
    RETURN_FIRE = 2.0     # seconds before a bot throws an item back
    cash = True

    def __init__(self, host, info: TableInfo, accounts: Accounts, casino: Casino,
                 auth_code: str, rng: Optional[random.Random] = None,
                 bot_policy: bots.BotPolicy = bots.simple_bot,
                 deck_rng: Optional[random.Random] = None,
                 clock: Callable[[], float] = time.time) -> None:
        self.info = info
        self._host = host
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
        self._timer: Optional[tuple[Any, Callable[[], None]]] = None
        self._steps: list[Callable[[], None]] = []
        self._draining = False
        self._start_time = 0
        self._rigged = False        # the next hand is dealt for a jackpot
        # Scales the countdown, the bots' thinking and the streets dealt; a player's move time
        # and the rest after a result (while the client pays the pots out) keep.
        self.pace = 1.0
        self._hand_policy = bot_policy
        self.jackpot_value = JACKPOT_BASE * info.multiplu
        for name in info.bots:
            self._seat_bot(name)
        self._publish_jackpot()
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

    def _seat_bot(self, name: str, chips: Optional[int] = None) -> Optional[Seat]:
        loc = self._free_loc()
        if loc is None:
            return None
        idu = self._new_idu()
        account = self._accounts.get(name)
        user_id = account.user_id if account is not None else 900000 + idu
        seat = Seat(loc, idu, name, user_id, self._bot_buyin() if chips is None else chips, bot=True,
                    ready=True, account=account)
        self.seats[loc] = seat
        if account is not None:
            account.last_seen = self._seen_here()
        return seat

    def _slot(self, seat: Seat) -> dict:
        account = seat.account
        return {
            "name": seat.name,
            "loc": seat.loc,
            "credits": seat.chips,
            "totalpoints": account.credits if account else 0,
            "jackpot": self.jackpot_value,
            "stamp": account.stamp if account else 0,
            "nrjocuri": account.games if account else seat.games,
            "biggestwin": account.biggest_win if account else seat.biggest_win,
            "ready": 1 if seat.ready else 0,
            "inJoc": 1 if self._holds_cards(seat) else 0,
            "user_id": seat.user_id,
            "idu": seat.idu,
            "thumb": account.thumb if account else "default.jpg",
            "faceBookId": account.social_id if account else 0,
        }

    def _holds_cards(self, seat: Seat) -> bool:
        hand = self.hand
        return seat.in_hand and hand is not None and not hand.player(seat.loc).folded

    def _publish(self, seat: Seat) -> None:
        self._users.set(seat.key, self._slot(seat))

    def _publish_jackpot(self) -> None:
        self._jackpot.set("puncte", self.jackpot_value)
        self._jackpot.set("hand", JACKPOT_HAND)
        self._jackpot.set("tip", "lose")

    def _seats_changed(self) -> None:
        for seat in self.seats.values():
            self._publish(seat)
        names = [s.name for _, s in sorted(self.seats.items())]
        self._casino.seats_changed(self.info, names)

    def _seat_of_id(self, idu: int) -> Optional[Seat]:
        return next((s for s in self.seats.values() if s.idu == idu), None)

    def _seat_named(self, name: str) -> Optional[Seat]:
        return next((s for s in self.seats.values() if s.name == name), None)

    # -- connections ---------------------------------------------------------------------------

    def humans(self) -> list[Seat]:
        """The players connected now."""
        return list(self._by_conn.values())

    def _players(self) -> list[Seat]:
        """Every human seat, also one whose connection dropped, but not one that is leaving."""
        return [s for s in self.seats.values() if not s.bot and not s.leaving]

    def _check_record(self, args: list):
        """The player a connect record names, or the rejection."""
        record = args[0] if args and isinstance(args[0], dict) else None
        if record is None:
            return None, rejection("no connect record")
        if not same_code(record.get("auth"), self._auth):
            return None, rejection("wrong access code")
        name = record.get("uname")
        account = self._accounts.get(name) if isinstance(name, str) else None
        if account is None or account.bot or number(record.get("user_id")) != account.user_id:
            return None, rejection("unknown player")
        return account, None

    def on_connect(self, conn, args: list) -> Optional[Any]:
        account, refusal = self._check_record(args)
        if refusal is not None:
            return refusal
        seat = next((s for s in self.seats.values() if s.account is account), None)
        if seat is not None:
            self._take_back(seat, conn)
            return None
        seat = self._new_player_seat(account)
        if not isinstance(seat, Seat):
            return seat
        seat.conn = conn
        self._by_conn[conn.id] = seat
        account.last_seen = self._seen_here()
        self._seats_changed()
        self._broadcast("infoLoc", {"username": seat.name, "loc": seat.loc}, skip=seat)
        conn.call_later(self.INIT_DELAY, lambda: self._send_init(conn))
        return None

    def _seen_here(self) -> str:
        return seen_at(self.info.room, self.info.number)

    def _new_player_seat(self, account: Account):
        """A seat for a player who joins; a rejection when there is none."""
        loc = self._free_loc()
        if loc is None:
            return rejection("the table is full")
        seat = Seat(loc, self._new_idu(), account.username, account.user_id, 0, bot=False,
                    ready=False, account=account)
        self.seats[loc] = seat
        return seat

    def _take_back(self, seat: Seat, conn) -> None:
        """The same player again: a reconnection, or one that came before the old connection
        closed. The seat moves to the new connection; a hand he holds cards in goes on."""
        old = seat.conn
        self._by_conn.pop(getattr(old, "id", None), None)
        seat.conn = conn
        self._by_conn[conn.id] = seat
        if seat.away is not None:
            seat.away.cancel()
            seat.away = None
        if old is not None:
            old.close()
        if self._holds_cards(seat):
            conn.call_later(self.INIT_DELAY, lambda: self._send_restart(conn))
        else:
            conn.call_later(self.INIT_DELAY, lambda: self._send_init(conn))

    def _init_record(self, seat: Seat) -> dict:
        hand = self.hand
        return {
            "multiplu": self.info.multiplu,
            "gameStatus": hand is not None,
            "minCRED": self.info.min_buyin,
            "maxCRED": self.info.max_buyin,
            "exCredits": 0,
            "smallBLIND": self._blinds()[0],
            "bigBLIND": self._blinds()[1],
            "startit": 0,
            "startTime": self._start_time if hand else int(self._clock()),
            "uid": seat.idu,
            "regula": self.info.regula,
            "min40": self.info.min40,
            "min80": self.info.min80,
            "inJoc": 0,
            "cards": [],
            "flop": [card_record(c) for c in hand.board] if hand else [],
        }

    def _send_init(self, conn) -> None:
        seat = self._by_conn.get(conn.id)
        if seat is None or seat.conn is not conn:
            return
        conn.send_call("init", self._init_record(seat))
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
        if seat is None or seat.conn is not conn:
            return
        if self._holds_cards(seat):
            # A lost connection during a hand: the seat waits for the player to come back.
            self._by_conn.pop(conn.id, None)
            seat.conn = None
            self._broadcast("discon", seat.name)
            seat.away = self._host.call_later(self.AWAY_LIMIT, lambda: self._away_over(seat))
        else:
            self._leave(seat)

    def _away_over(self, seat: Seat) -> None:
        seat.away = None
        if seat.conn is not None or self.seats.get(seat.loc) is not seat:
            return
        if self._holds_cards(seat):
            seat.away = self._host.call_later(self.AWAY_LIMIT, lambda: self._away_over(seat))
        else:
            self._leave(seat)

    def on_shared_object_set(self, conn, so, key: str, value: Any) -> bool:
        return False  # seats are written by the table only

    def _broadcast(self, name: str, *args: Any, skip: Optional[Seat] = None) -> None:
        for seat in self.humans():
            if seat is not skip:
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
        return len(args) > index and number(args[index]) == seat.idu

    def _call_change_turn(self, seat: Seat, args: list) -> None:
        hand = self.hand
        if len(args) < 3 or not self._own_id(seat, args, 0) or hand is None:
            return None
        if hand.actor != seat.loc or not isinstance(args[1], str):
            return None
        amount = number(args[2]) or 0.0
        amount = int(max(0.0, min(amount, float(seat.chips))))
        kind, to = hand.resolve(args[1], amount)
        self._apply(seat.loc, kind, to)
        return None

    def _call_ready(self, seat: Seat, args: list) -> Any:
        if len(args) < 2 or not self._own_id(seat, args, 0):
            return False
        seat.ready = number(args[1]) == 1
        if seat.ready:
            seat.sat_out = 0
        self._publish(seat)
        if seat.ready:
            self._maybe_start()
        return True

    def _call_add_chips(self, seat: Seat, args: list) -> None:
        if len(args) < 2 or not self._own_id(seat, args, 1) or seat.account is None:
            return None
        amount = number(args[0])
        account = seat.account
        room_left = self.info.max_buyin - seat.chips
        lowest = min(self.info.min_buyin, room_left)
        if not self.cash or amount is None or amount != int(amount) or seat.in_hand \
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
        seat.conn.send_call("updateCredits", {"cr": account.credits, "explained": "buy-in"})
        return None

    def _call_leave(self, seat: Seat, args: list) -> None:
        if self._own_id(seat, args, 0):
            self._leave(seat)
        return None

    def _call_chat(self, seat: Seat, args: list) -> None:
        if len(args) < 2 or not isinstance(args[0], str) or not self._own_id(seat, args, 1):
            return None
        text = "".join(ch for ch in args[0][:MAX_CHAT] if ch >= " ")
        self._say(seat, text)
        return None

    def _say(self, seat: Seat, text: str) -> None:
        self._broadcast("sendTXT", {"username": seat.name, "txt": text, "uid": seat.idu})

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

    def item_price(self) -> int:
        return int(ITEM_PRICE_PERCENT * self.info.max_buyin / 100 + 0.5)

    def _call_throw(self, seat: Seat, args: list) -> None:
        record = args[0] if args and isinstance(args[0], dict) else None
        if record is None:
            return None
        who = number(record.get("who"))
        target = next((s for s in self.seats.values() if s.user_id == who), None)
        tip = record.get("tip") if record.get("tip") in ("bomb", "bow") else "bomb"
        if target is not None and target is not seat and self._throw(seat, target, tip) and target.bot:
            self._host.call_later(self.RETURN_FIRE, lambda: self._throw_back(target, seat))
        return None

    def _throw(self, thrower: Seat, target: Seat, tip: str) -> bool:
        """Charges the thrower and shows the item to everyone; False when he cannot pay now."""
        price = self.item_price()
        if thrower.in_hand or thrower.chips < price:
            return False
        thrower.chips -= price
        self._publish(thrower)
        self._broadcast("bombUser", {"who": target.user_id, "from": thrower.user_id, "tip": tip})
        return True

    def _throw_back(self, bot: Seat, target: Seat) -> None:
        if self.seats.get(bot.loc) is bot and self.seats.get(target.loc) is target:
            self._throw(bot, target, "bow")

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

    # -- what the world's controls do ------------------------------------------------------------

    def rig_jackpot(self) -> None:
        """The next hand gives the first player four of a kind that loses to a royal flush of
        a bot, and no bot folds in it: at the showdown the player wins the jackpot."""
        self._rigged = True

    def kick(self, name: str) -> bool:
        """Puts a player off the table: aruncaAfara, his chips back to his account, the
        connection closed."""
        seat = self._seat_named(name)
        if seat is None or seat.bot:
            return False
        conn = seat.conn
        if conn is not None:
            conn.send_call("aruncaAfara")
        self._leave(seat)
        if conn is not None:
            conn.call_later(0.5, conn.close)
        return True

    # -- leaving -------------------------------------------------------------------------------

    def _leave(self, seat: Seat) -> None:
        conn = seat.conn
        self._by_conn.pop(getattr(conn, "id", None), None)
        seat.conn = None
        seat.leaving = True
        if seat.away is not None:
            seat.away.cancel()
            seat.away = None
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
        self._cash_out(seat)
        self.seats.pop(seat.loc, None)
        self._users.delete(seat.key)
        self._seats_changed()
        if not self._players():
            # Nobody is left to wait for: a running hand is played out now and the table rests.
            self._cancel()
            self._countdown = False
            self._next_step()

    def _cash_out(self, seat: Seat) -> None:
        if seat.account is not None and not seat.bot:
            seat.account.credits += seat.chips
        seat.chips = 0

    # -- the step timer ------------------------------------------------------------------------

    def _schedule(self, delay: float, fn: Callable[[], None]) -> None:
        self._cancel()
        if not self._players():
            # Nobody sits here: play on at once, one step after the other (not nested), so the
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
        if fn not in (self._time_out, self._maybe_start):
            delay *= self.pace
        self._timer = (self._host.call_later(delay, lambda: self._fire(fn)), fn)

    def _fire(self, fn: Callable[[], None]) -> None:
        if self._timer is not None and self._timer[1] is fn:
            self._timer = None
            fn()

    def _cancel(self) -> None:
        self._steps.clear()
        if self._timer is not None:
            self._timer[0].cancel()
            self._timer = None

    # -- the hand cycle ------------------------------------------------------------------------

    def _blinds(self) -> tuple[int, int]:
        return self.info.small_blind, self.info.big_blind

    def _eligible(self) -> list[Seat]:
        return [s for _, s in sorted(self.seats.items()) if s.ready and s.chips > 0]

    def _refill_bots(self) -> None:
        for seat in self.seats.values():
            if seat.bot and seat.chips < self._blinds()[1]:
                seat.chips = self._bot_buyin()
                self._publish(seat)

    def _maybe_start(self) -> None:
        if self.hand is not None or self._countdown or not self.humans():
            return
        self._refill_bots()
        if len(self._eligible()) < 2:
            return
        self._countdown = True
        self._broadcast("prepareStartV2", {"thetime": self.COUNTDOWN})
        self._schedule(self.COUNTDOWN, self._start_hand)

    def _start_hand(self) -> None:
        self._countdown = False
        eligible = self._eligible()
        if self.hand is not None:
            return
        if len(eligible) < 2:
            self._broadcast("cancelStart")
            return
        self._count_sitting_out(eligible)
        later = [s.loc for s in eligible if s.loc > self._button]
        self._button = later[0] if later else eligible[0].loc
        small, big = self._blinds()
        hand = poker.Hand([(s.loc, s.idu, s.chips) for s in eligible], self._button, small, big,
                          self._deck(eligible))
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

    def _count_sitting_out(self, eligible: list[Seat]) -> None:
        """A player left out of a hand SIT_OUT_LIMIT times in a row is sent away (cash tables)."""
        for seat in self.humans():
            seat.sat_out = 0 if seat in eligible else seat.sat_out + 1
            if self.cash and seat.sat_out >= self.SIT_OUT_LIMIT:
                conn = seat.conn
                conn.send_call("notReadyOut")
                self._leave(seat)
                conn.call_later(0.5, conn.close)

    def _deck(self, eligible: list[Seat]) -> poker.Deck:
        rigged, self._rigged = self._rigged, False
        self._hand_policy = self._policy
        humans = [s for s in eligible if not s.bot]
        bots_in = [s for s in eligible if s.bot]
        if not (rigged and humans and bots_in):
            return poker.Deck(self._deck_rng)
        self._hand_policy = bots.calling_bot
        locs = [s.loc for s in eligible]
        first = next((l for l in locs if l > self._button), locs[0])
        order = locs[locs.index(first):] + locs[:locs.index(first)]
        S, H, D, C = 1, 2, 3, 4
        fixed = {humans[0].loc: [poker.Card(9, S), poker.Card(9, H)],
                 bots_in[0].loc: [poker.Card(14, S), poker.Card(13, S)]}
        board = [poker.Card(9, D), poker.Card(9, C), poker.Card(10, S), poker.Card(11, S), poker.Card(12, S)]
        return poker.Deck.stacked(order, fixed, board, self._deck_rng)

    def _id_at(self, loc: Optional[int]) -> int:
        seat = self.seats.get(loc) if loc is not None else None
        return seat.idu if seat is not None else -1

    def _start_record(self, seat: Seat) -> dict:
        hand = self.hand
        small, big = self._blinds()
        return {
            "smallBLIND": small,
            "bigBLIND": big,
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
        kind, added = self._hand_policy(player.cards, hand.board, hand.legal(), hand.pot_total(),
                                        self._rng)
        kind, to = hand.resolve(kind, added)
        self._apply(seat.loc, kind, to)

    def _time_out(self) -> None:
        hand = self.hand
        if hand is not None and hand.actor is not None:
            seat = self.seats[hand.actor]
            if seat.conn is not None:
                seat.conn.send_call("trownOut")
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

    def _result_record(self, hand: poker.Hand, result: poker.HandResult) -> dict:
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
        return record

    def _finish(self) -> None:
        hand = self.hand
        if hand is None:
            return
        self._cancel()
        result = hand.settle()
        record = self._result_record(hand, result)
        today = self._accounts.today()
        for player in hand.players:
            seat = self.seats.get(player.seat)
            if seat is None or seat.idu != player.pid:
                continue  # left during the hand; the chips in the pot stay there
            seat.chips = player.stack
            seat.in_hand = False
            net = result.net[player.seat]
            if seat.account is not None:
                seat.account.record_hand(net, today)
                award_trophies(seat.account, result.payouts.get(player.seat, 0),
                               result.values.get(player.seat))
            else:
                seat.games += 1
                seat.biggest_win = max(seat.biggest_win, net)
        self.last_hand, self.hand = hand, None
        self._seats_changed()
        self._broadcast("showWinner", record)
        if self.cash:
            self._jackpot_after(hand, result)
        self._bot_talk(result)
        self._after_hand(result)

    def _after_hand(self, result: poker.HandResult) -> None:
        self._schedule(self.AFTER_HAND, self._maybe_start)

    def _jackpot_after(self, hand: poker.Hand, result: poker.HandResult) -> None:
        """The jackpot grows with every pot; a player who loses a showdown holding four of a
        kind or better wins it (shared between all such players)."""
        won_pot = {l for pot in result.pots for l in pot.winners}
        losers = [self.seats[l] for l, v in result.values.items()
                  if l not in won_pot and v.category >= poker.FOUR_OF_A_KIND and l in self.seats]
        self.jackpot_value += sum(p.amount for p in result.pots) // JACKPOT_SHARE
        if losers:
            share = self.jackpot_value // len(losers)
            for seat in losers:
                if seat.account is not None:
                    seat.account.credits += share
            self._broadcast("jackPotWin", {"ids": [s.idu for s in losers], "names": [s.name for s in losers],
                                           "winValue": share, "players": len(losers)})
            self.jackpot_value = JACKPOT_BASE * self.info.multiplu
        self._jackpot.set("puncte", self.jackpot_value)

    def _bot_talk(self, result: poker.HandResult) -> None:
        """Now and then a bot that won at the showdown says a word."""
        if not result.showdown:
            return
        for loc in result.payouts:
            seat = self.seats.get(loc)
            if seat is not None and seat.bot and self._rng.random() < 0.25:
                self._say(seat, self._rng.choice(BOT_LINES))
                return
