"""Tournaments of the demo world: the list, registration and withdrawal scripts, the tournament
application `/turneu/<tournament>` that tells a player where he sits, and the tournament tables
`/turneu_c1/c<tournament>m<table>`.

A playable tournament seats its human players with bots at table 1 and the other bots at table 2.
After a few hands table 1 breaks and its players move to table 2, the final table (the table
connection closes and the next tournament connect names the new table); after a few hands
there, or when one player has all the chips, the tournament ends with endTurneu, its places
paid out. The list also shows tournaments in every other state: registration closed, under way
without the player, and over with its results.
"""

from __future__ import annotations

import datetime
import random
import re
import time
from dataclasses import dataclass, field
from html import escape
from typing import Any, Callable, Optional

from . import poker
from .accounts import Account, Accounts
from .checks import script, Refused, form_account, whole
from .lobby import rejection, same_code
from .rooms import MAX_SEATS, BOT_NAMES, TableInfo
from .table import TableApp, seen_at

PATHS = {
    "list": "/php/gatewaypokerturnee.php",
    "register": "/php/gatewayTurneuPokerRegister.php",
    "withdraw": "/php/gatewayTurneuPokerRetragere.php",
}
TOUR_PATH = re.compile(r"^/?turneu/(\d{1,9})/?$")
TABLE_PATH = re.compile(r"^/?turneu_c1/c(\d{1,9})m(\d{1,3})/?$")

OPEN, CLOSED, RUNNING, OVER = 1, 2, 3, 4
START_CHIPS = 1500
FIRST_TABLE_SIZE = 5
MAX_HUMANS = 4
BOT_ENTRANTS = 7
BREAK_AFTER = 3        # hands at table 1 before it breaks
FINAL_HANDS = 5        # hands at the final table before the tournament ends
LEVEL_HANDS = 2        # hands per blind level
BLINDS = [(10, 20), (15, 30), (25, 50), (50, 100), (100, 200), (200, 400), (400, 800)]
NEXT_EXPRESS = 15 * 60
ABANDONED = 600        # a running tournament nobody plays in for this long is played out
FIRST_ID = 101
# Shares of the prize points by place, by the number of registered players (first that fits).
PRIZE_SHARES = [(20, [50, 30, 20]), (50, [35, 22, 14.5, 10.75, 7.5, 5.75, 4.5]),
                (10 ** 9, [30, 20, 12, 10, 8, 6, 5, 4, 3, 2])]


def prize_split(players: int, pool: int) -> list[int]:
    shares = next(s for limit, s in PRIZE_SHARES if players < limit)
    amounts = [int(pool * share / 100 + 0.5) for share in shares]
    if sum(amounts) < pool:
        amounts[0] += pool - sum(amounts)
    return amounts


@dataclass
class Tournament:
    id: int
    names: tuple            # (English, Romanian)
    descs: tuple
    start: float            # seconds since the epoch
    buyin: int
    guaranteed: int = 0
    shown_state: int = 0    # a state shown as it is (tournaments nobody can play), 0 for played ones
    shown_players: int = 0
    entrants: list = field(default_factory=list)   # account ids, in the order they registered
    chips: dict = field(default_factory=dict)
    seating: dict = field(default_factory=dict)    # account id -> table
    out: list = field(default_factory=list)        # account ids, in the order they were knocked out
    hands: dict = field(default_factory=dict)      # table -> hands played there
    total_hands: int = 0
    begun: bool = False
    over: bool = False
    winners: str = ""
    last_play: float = 0.0
    connections: dict = field(default_factory=dict)  # account id -> tournament connection

    def players(self) -> int:
        return self.shown_players or len(self.entrants)

    def pool(self) -> int:
        return max(self.guaranteed, self.buyin * len(self.entrants))

    def blinds(self) -> tuple[int, int]:
        return BLINDS[min(self.total_hands // LEVEL_HANDS, len(BLINDS) - 1)]

    def remaining(self) -> list[int]:
        return [uid for uid in self.entrants if uid not in self.out]

    def at_table(self, number: int) -> list[int]:
        return [uid for uid, t in self.seating.items() if t == number and uid not in self.out]


class Tournaments:
    def __init__(self, accounts: Accounts, rng: Optional[random.Random] = None,
                 clock: Callable[[], float] = time.time) -> None:
        self._accounts = accounts
        self._rng = rng or random.SystemRandom()
        self._clock = clock
        self._tours: dict[int, Tournament] = {}
        self._next_id = FIRST_ID
        self._create_schedule()

    # -- the schedule --------------------------------------------------------------------------

    def _add(self, names, descs, start, buyin, guaranteed=0, bots=BOT_ENTRANTS, **shown) -> Tournament:
        t = Tournament(self._next_id, names, descs, start, buyin, guaranteed, **shown)
        self._next_id += 1
        bot_ids = [a.user_id for a in (self._accounts.get(n) for n in BOT_NAMES) if a is not None]
        t.entrants = self._rng.sample(bot_ids, min(bots, len(bot_ids)))
        self._tours[t.id] = t
        return t

    def add_soon(self, seconds: float) -> Tournament:
        return self._add(("Express", "Express"), ("A quick tournament: two tables, a few hands each.",
                                                  "Un turneu rapid: doua mese, cateva maini la fiecare."),
                         self._clock() + seconds, 500, guaranteed=5000)

    def _schedule_at(self, start: float) -> float:
        """A start the client can play: it counts the hours 0 to 2 as 24 to 26, so a tournament
        that starts then is outside its own hours; such a start moves to 03:00."""
        when = datetime.datetime.fromtimestamp(start)
        if when.hour < 3:
            when = when.replace(hour=3, minute=0, second=0, microsecond=0)
        return when.timestamp()

    def _create_schedule(self) -> None:
        now = self._clock()
        self.add_soon(self._schedule_at(now + 180 - now % 60) - now)
        today = datetime.datetime.fromtimestamp(now).replace(hour=21, minute=0, second=0, microsecond=0)
        evening = today if today.timestamp() > now + 600 else today + datetime.timedelta(days=1)
        self._add(("Evening Freeroll", "Freeroll de seara"), ("Free to enter.", "Inscriere gratuita."),
                  evening.timestamp(), 0, guaranteed=20000, bots=8)
        day = 86400
        self._add(("Weekend Cup", "Cupa de weekend"), ("Registration is closed.", "Inscrierea s-a incheiat."),
                  now + 2 * day, 5000, guaranteed=250000, bots=0, shown_state=CLOSED, shown_players=48)
        self._add(("Night Owls", "Bufnitele"), ("Under way.", "In desfasurare."), now - 1200, 1000,
                  guaranteed=35000, bots=0, shown_state=RUNNING, shown_players=35)
        done = self._add(("Morning Cup", "Cupa de dimineata"), ("Over.", "Incheiat."), now - day, 1000,
                         guaranteed=12000, bots=0, shown_state=OVER, shown_players=12)
        done.winners = "1. Andrei77 - 6000<br />2. MariaP - 3600<br />3. Bogdan_K - 2400<br />"
        done.over = True

    def _keep_one_open(self) -> None:
        now = self._clock()
        if not any(t.start > now + 60 and not t.shown_state for t in self._tours.values()):
            latest = max((t.start for t in self._tours.values() if not t.shown_state), default=now)
            self.add_soon(self._schedule_at(max(latest + NEXT_EXPRESS, now + 120)) - now)

    def state(self, t: Tournament) -> int:
        if t.shown_state:
            return t.shown_state
        now = self._clock()
        if t.over:
            return OVER
        if not t.begun and now < t.start:
            return OPEN
        if not t.begun:
            self._begin(t)
        elif now - t.last_play > ABANDONED:
            self.finish(t)
        return OVER if t.over else RUNNING

    def begin_if_due(self, t: Tournament) -> None:
        """A player's tournament connect a little before the start begins the tournament."""
        if not t.begun and not t.over and self._clock() >= t.start - 60:
            self._begin(t)

    def get(self, tour_id: int) -> Optional[Tournament]:
        return self._tours.get(tour_id)

    def is_playing(self, name: str) -> bool:
        a = self._accounts.get(name)
        return a is not None and any(t.begun and not t.over and a.user_id in t.remaining()
                                     for t in self._tours.values())

    # -- scripts -------------------------------------------------------------------------------

    def handlers(self) -> dict:
        return {PATHS["list"]: self.list, PATHS["register"]: self.register,
                PATHS["withdraw"]: self.withdraw}

    def list(self, path: str, form: dict) -> dict:
        me = self._accounts.by_id(form.get("useru"))
        ro = form.get("limba") == "ro"
        self._keep_one_open()
        now = self._clock()
        reply: dict[str, Any] = {}
        shown = sorted(self._tours.values(), key=lambda t: t.start)
        for i, t in enumerate(shown):
            state = self.state(t)
            start = datetime.datetime.fromtimestamp(t.start)
            reply.update({
                f"turnId{i}": t.id, f"turnDesc{i}": t.descs[ro], f"diff{i}": int(t.start - now),
                f"buyin{i}": t.buyin, f"premii{i}": t.pool() if not t.shown_players else t.guaranteed,
                f"reg{i}": 1 if me is not None and me.user_id in t.entrants else 0,
                f"oktoreg{i}": state, f"turnName{i}": f"{t.names[ro]} #{t.id}",
                f"turnCand{i}": self._day_text(start, ro), f"turnOra{i}": start.strftime("%H:%M"),
                f"turnJ{i}": t.players(), f"turnOK{i}": 0 if t.over else 1,
                f"turnWinners{i}": t.winners if t.over else "",
            })
        reply["turnNr"] = len(shown)
        reply["oraCurenta"] = datetime.datetime.fromtimestamp(now).strftime("%H:%M")
        return reply

    def _day_text(self, when: datetime.datetime, ro: bool) -> str:
        today = datetime.datetime.fromtimestamp(self._clock()).date()
        if when.date() == today:
            return "Azi" if ro else "Today"
        if when.date() == today + datetime.timedelta(days=1):
            return "Maine" if ro else "Tomorrow"
        return when.strftime("%d.%m")

    def _entry(self, form: dict) -> tuple[Account, Tournament]:
        me = form_account(self._accounts, form, "uid", "username")
        t = self._tours.get(whole(form.get("turnId"), 0, 10 ** 9))
        if me.bot or t is None:
            raise Refused({"errortxt": "notok"})
        return me, t

    @script
    def register(self, path: str, form: dict) -> dict:
        me, t = self._entry(form)
        if me.user_id in t.entrants:
            return {"errortxt": "registered"}
        if self.state(t) != OPEN:
            return {"errortxt": "closed"}
        if sum(1 for uid in t.entrants if not self._is_bot(uid)) >= MAX_HUMANS:
            return {"errortxt": "full"}
        if me.credits < t.buyin:
            return {"errortxt": "nocredits"}
        me.credits -= t.buyin
        t.entrants.append(me.user_id)
        return {"errortxt": "ok"}

    @script
    def withdraw(self, path: str, form: dict) -> dict:
        me, t = self._entry(form)
        if me.user_id not in t.entrants or self.state(t) != OPEN:
            return {"errortxt": "notregistered"}
        t.entrants.remove(me.user_id)
        me.credits += t.buyin
        return {"errortxt": "ok"}

    def _is_bot(self, uid: int) -> bool:
        a = self._accounts.by_id(uid)
        return a is None or a.bot

    def _humans(self, t: Tournament) -> list[int]:
        return [uid for uid in t.remaining() if not self._is_bot(uid)]

    # -- play ----------------------------------------------------------------------------------

    def _begin(self, t: Tournament) -> None:
        """Seats the entrants: the players and bots up to a table at table 1, the other bots at
        table 2. A tournament without players is played out at once."""
        t.begun, t.last_play = True, self._clock()
        humans = [u for u in t.entrants if not self._is_bot(u)]
        bots = [u for u in t.entrants if self._is_bot(u)]
        first = humans + bots[:max(0, FIRST_TABLE_SIZE - len(humans))]
        for uid in t.entrants:
            t.chips[uid] = START_CHIPS
            t.seating[uid] = 1 if uid in first else 2
        if not humans:
            self.finish(t)

    def after_hand(self, t: Tournament, number: int) -> str:
        """What a table does after a hand: "continue", "break" (table 1 moves to the final
        table) or "end"."""
        t.last_play = self._clock()
        t.hands[number] = t.hands.get(number, 0) + 1
        t.total_hands += 1
        if len(t.remaining()) <= 1 or not self._humans(t):
            return "end"
        if number == 2 and t.hands[2] >= FINAL_HANDS:
            return "end"
        if number == 1 and t.hands[1] >= BREAK_AFTER:
            return "break"
        return "continue"

    def break_table(self, t: Tournament) -> None:
        """Table 2 has played meanwhile (some of its bots are out); everyone left at table 1
        moves there."""
        for uid in t.at_table(2):
            others = [u for u in t.at_table(2) if u != uid]
            if self._is_bot(uid) and others and len(t.remaining()) > 2 and self._rng.random() < 0.3:
                self._knock_out(t, uid, winner=self._rng.choice(others))
        while len(t.remaining()) > MAX_SEATS:  # the final table seats everyone left
            bots = [u for u in t.at_table(2) if self._is_bot(u)]
            if not bots:
                break
            self._knock_out(t, min(bots, key=lambda u: t.chips.get(u, 0)))
        for uid in t.at_table(1):
            t.seating[uid] = 2

    def _knock_out(self, t: Tournament, uid: int, winner: Optional[int] = None) -> None:
        if winner is not None:
            t.chips[winner] = t.chips.get(winner, 0) + t.chips.get(uid, 0)
        t.chips[uid] = 0
        if uid not in t.out:
            t.out.append(uid)
        conn = t.connections.get(uid)
        if conn is not None:
            conn.send_call("endTurneu")

    def player_out(self, t: Tournament, uid: int) -> None:
        self._knock_out(t, uid)
        if not self._humans(t):
            self.finish(t)

    def finish(self, t: Tournament) -> None:
        """Ranks everyone (the players still in by their chips, with a little luck among the
        bots), pays the places and tells the players still connected."""
        if t.over:
            return
        left = sorted(t.remaining(), key=lambda u: (t.chips.get(u, 0) + self._rng.random(), u), reverse=True)
        ranking = left + list(reversed(t.out))
        prizes = prize_split(len(t.entrants), t.pool()) if t.entrants else []
        lines = []
        for place, uid in enumerate(ranking, start=1):
            account = self._accounts.by_id(uid)
            prize = prizes[place - 1] if place <= len(prizes) else 0
            name = account.username if account else str(uid)
            if prize:
                lines.append(f"{place}. {escape(name)} - {prize}<br />")
            if account is not None and not account.bot:
                account.credits += prize
                account.trophies[3] += place == 1
                earlier = account.tour_results.split("; ")[:4] if account.tour_results else []
                account.tour_results = "; ".join([f"{t.names[0]} #{t.id}: {place}/{len(ranking)}"] + earlier)
        t.winners, t.over = "".join(lines), True
        for conn in list(t.connections.values()):
            conn.send_call("endTurneu")

    # -- applications --------------------------------------------------------------------------

    def app(self, host, app_path: str, casino, auth_code: str):
        m = TOUR_PATH.match(app_path or "")
        if m:
            t = self._tours.get(int(m.group(1)))
            return TournamentApp(host, t, self, auth_code) if t and not t.shown_state else None
        m = TABLE_PATH.match(app_path or "")
        if m:
            t = self._tours.get(int(m.group(1)))
            number = int(m.group(2))
            if t is None or t.shown_state or number not in (1, 2):
                return None
            return TournamentTableApp(host, t, number, self, casino, auth_code, rng=self._rng)
        return None


class TournamentApp:
    """`/turneu/<tournament>`: tells each registered player the table to join (init), who sits
    there (initMasa) and the hour (anuntaOra); endTurneu once he is out or it is over."""

    INIT_DELAY = 0.5

    def __init__(self, host, tour: Tournament, tours: Tournaments, auth_code: str) -> None:
        self._tour = tour
        self._tours = tours
        self._auth = auth_code

    def on_connect(self, conn, args: list):
        record = args[0] if args and isinstance(args[0], dict) else None
        if record is None or not same_code(record.get("auth"), self._auth):
            return rejection("wrong access code")
        t = self._tour
        account = self._tours._accounts.get(record.get("uname")) if isinstance(record.get("uname"), str) else None
        if account is None or whole(record.get("user_id"), 0, 10 ** 12) != account.user_id \
                or whole(record.get("turnId"), 0, 10 ** 9) != t.id:
            return rejection("unknown player")
        if account.user_id not in t.entrants:
            return rejection("not registered")
        if self._tours._clock() < t.start - 60:
            return rejection("the tournament has not started")
        self._tours.begin_if_due(t)
        self._tours.state(t)
        t.connections[account.user_id] = conn
        conn.call_later(self.INIT_DELAY, lambda: self._tell(conn, account.user_id))
        return None

    def _tell(self, conn, uid: int) -> None:
        t = self._tour
        if t.connections.get(uid) is not conn:
            return
        if t.over or uid in t.out:
            conn.send_call("endTurneu")
            return
        number = t.seating.get(uid, 1)
        players = [{"username": self._name(u), "puncte": t.chips.get(u, 0)} for u in t.at_table(number)]
        conn.send_call("init", {"puncte": t.chips.get(uid, 0), "masa": number, "players": players})
        conn.send_call("initMasa", {"players": players})
        conn.send_call("anuntaOra", datetime.datetime.fromtimestamp(self._tours._clock()).hour)

    def _name(self, uid: int) -> str:
        a = self._tours._accounts.by_id(uid)
        return a.username if a else str(uid)

    def on_call(self, conn, name: str, args: list):
        return None  # the client makes no calls here

    def on_disconnect(self, conn) -> None:
        for uid, c in list(self._tour.connections.items()):
            if c is conn:
                del self._tour.connections[uid]

    def on_shared_object_set(self, conn, so, key, value) -> bool:
        return False


class TournamentTableApp(TableApp):
    """A table of a tournament: the chips are tournament points, everyone is always ready, the
    blinds rise every few hands, a player with no chips left is out."""

    cash = False
    COUNTDOWN = 3
    AFTER_HAND = 4

    def __init__(self, host, tour: Tournament, number: int, tours: Tournaments, casino,
                 auth_code: str, rng: Optional[random.Random] = None) -> None:
        self.tour = tour
        self._tours = tours
        super().__init__(host, TableInfo(tour.id, number, 10), tours._accounts, casino, auth_code,
                         rng=rng, deck_rng=rng)
        self._sync_bots()

    def _sync_bots(self) -> None:
        """The bots the tournament seats here, with their chips."""
        assigned = set(self.tour.at_table(self.info.number))
        for seat in [s for s in self.seats.values() if s.bot and s.user_id not in assigned]:
            self.seats.pop(seat.loc, None)
            self._users.delete(seat.key)
        seated = {s.user_id for s in self.seats.values()}
        for uid in assigned - seated:
            a = self._accounts.by_id(uid)
            if a is not None and a.bot and len(self.seats) < MAX_SEATS:
                self._seat_bot(a.username, self.tour.chips.get(uid, 0))
        self._seats_changed()

    def _blinds(self) -> tuple[int, int]:
        return self.tour.blinds()

    def _seen_here(self) -> str:
        return seen_at(self.tour.id, self.info.number)

    def on_connect(self, conn, args: list):
        account, refusal = self._check_record(args)
        if refusal is not None:
            return refusal
        if whole(args[0].get("turnId"), 0, 10 ** 9) != self.tour.id:
            return rejection("another tournament")
        if self.tour.seating.get(account.user_id) != self.info.number or account.user_id in self.tour.out:
            return rejection("not seated at this table")
        return super().on_connect(conn, args)

    def _new_player_seat(self, account: Account):
        loc = self._free_loc()
        if loc is None:
            return rejection("the table is full")
        seat = super()._new_player_seat(account)
        seat.chips, seat.ready = self.tour.chips.get(account.user_id, 0), True
        return seat

    def _init_record(self, seat) -> dict:
        record = super()._init_record(seat)
        record.update({"minCRED": 0, "maxCRED": START_CHIPS, "multiplu": 10})
        return record

    def _start_record(self, seat) -> dict:
        record = super()._start_record(seat)
        record.update({"numarRamasiJucatori": len(self.tour.remaining()),
                       "numarTotalJucatori": len(self.tour.entrants)})
        return record

    def _call_ready(self, seat, args: list) -> Any:
        return True  # everyone plays every hand

    def _call_leave(self, seat, args: list) -> None:
        if self._own_id(seat, args, 0):
            self._tours.player_out(self.tour, seat.user_id)  # leaving a tournament gives it up
            self._leave(seat)
        return None

    _CALLS = {**TableApp._CALLS, "gataFunc": _call_ready, "plec": _call_leave}

    def _refill_bots(self) -> None:
        self._sync_bots()

    def _cash_out(self, seat) -> None:
        if seat.user_id not in self.tour.out:
            self.tour.chips[seat.user_id] = seat.chips
        seat.chips = 0

    def _after_hand(self, result: poker.HandResult) -> None:
        t = self.tour
        for seat in list(self.seats.values()):
            t.chips[seat.user_id] = seat.chips
            if seat.chips == 0:
                self.seats.pop(seat.loc, None)
                self._users.delete(seat.key)
                self._by_conn.pop(getattr(seat.conn, "id", None), None)
                self._tours.player_out(t, seat.user_id)
        self._seats_changed()
        next_step = self._tours.after_hand(t, self.info.number)
        if next_step == "end":
            self._schedule(self.AFTER_HAND, lambda: self._tours.finish(t))
        elif next_step == "break":
            self._schedule(self.AFTER_HAND, self._break)
        else:
            self._schedule(self.AFTER_HAND, self._maybe_start)

    def _break(self) -> None:
        """Table 1 breaks: its players' connections close, and their next tournament connect
        names the final table."""
        self._tours.break_table(self.tour)
        for seat in self._players():
            conn = seat.conn
            self._leave(seat)
            if conn is not None:
                conn.close()
        self._sync_bots()
