"""The demo world's tournaments: the list in every state, registration and withdrawal with
their codes, and a tournament played through: the tournament server names table 1, table 1
breaks after a few hands, the next connect names the final table, and the end comes with
endTurneu and the places paid."""

import random
import unittest

from tests.demo_fakes import FakeConnection, FakeHost, ManualLoop
from tests.test_demo_startup import SETTINGS, guest_form
from tests.test_demo_tables import table_record
from testpeer.demo import build_world, tournaments

PLAYER = "play1a2b3c4d"


class Fixture:
    def __init__(self, seed=4):
        self.world = build_world(SETTINGS, rng=random.Random(seed))
        self.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=PLAYER))
        self.me = self.world.accounts.get(PLAYER)
        self.loop = ManualLoop()
        self.hosts = {}

    def post(self, path, **form):
        return self.world.gateway[path](path, {k: str(v) for k, v in form.items()})

    def entry(self, turn_id, path="register"):
        return self.post(tournaments.PATHS[path], uid=self.me.user_id, username=PLAYER, turnId=turn_id)

    def app(self, path):
        host = self.hosts.setdefault(path, FakeHost(path, self.loop))
        return self.world.app_factory(host, path) if path not in self.world.apps else self.world.apps[path]

    def tour_record(self, t, **changes):
        record = {"type": "2", "masa": 2, "credits": 0, "user_id": self.me.user_id,
                  "auth": SETTINGS["tableAuthCode"], "mobil": 1, "version": 144, "tourNcIdent": 5,
                  "uname": PLAYER, "turnId": t.id, "players": [], "newTable": False}
        record.update(changes)
        return record

    def join_tournament(self, t):
        path = f"/turneu/{t.id}"
        conn = FakeConnection(self.loop, path, [])
        self.assertNone(self.app(path).on_connect(conn, [self.tour_record(t)]))
        self.loop.advance(1)
        return conn

    @staticmethod
    def assertNone(value):
        assert value is None, value


class ListAndRegistrationTest(unittest.TestCase):
    def test_list_shows_every_state(self):
        fx = Fixture()
        reply = fx.post(tournaments.PATHS["list"], useru=fx.me.user_id, limba="ro")
        n = int(reply["turnNr"])
        states = {reply[f"oktoreg{i}"] for i in range(n)}
        self.assertEqual(states, {1, 2, 3, 4})
        keys = ("turnId", "turnDesc", "diff", "buyin", "premii", "reg", "oktoreg", "turnName", "turnCand",
                "turnOra", "turnJ", "turnOK", "turnWinners")
        self.assertFalse([k + str(i) for i in range(n) for k in keys if k + str(i) not in reply])
        for i in range(n):
            over = reply[f"oktoreg{i}"] == 4
            self.assertEqual((reply[f"turnOK{i}"] == 0, bool(reply[f"turnWinners{i}"])), (over, over))
        self.assertRegex(reply["oraCurenta"], r"^\d\d:\d\d$")
        for i in range(n):
            self.assertRegex(reply[f"turnCand{i}"], r"^(Azi|Maine|\d\d\.\d\d)$")

    def test_register_and_withdraw_codes(self):
        fx = Fixture()
        t = fx.world.tournaments.add_soon(600)
        closed = next(x for x in fx.world.tournaments._tours.values() if x.shown_state == tournaments.CLOSED)
        fx.me.credits = t.buyin
        self.assertEqual(fx.entry(t.id)["errortxt"], "ok")
        self.assertEqual(fx.me.credits, 0)
        self.assertEqual(fx.entry(t.id)["errortxt"], "registered")
        self.assertEqual(fx.entry(t.id, "withdraw")["errortxt"], "ok")
        self.assertEqual(fx.me.credits, t.buyin)
        self.assertNotEqual(fx.entry(t.id, "withdraw")["errortxt"], "ok")
        fx.me.credits = t.buyin - 1
        self.assertEqual(fx.entry(t.id)["errortxt"], "nocredits")
        self.assertEqual(fx.entry(closed.id)["errortxt"], "closed")
        self.assertEqual(fx.entry(999999)["errortxt"], "notok")
        self.assertEqual(fx.post(tournaments.PATHS["register"], uid=fx.me.user_id, username="other",
                                 turnId=t.id)["errortxt"], "notok")


class TournamentPlayTest(unittest.TestCase):
    def play_table(self, fx, t, number, until):
        """Joins the table the tournament named and plays (checking or calling) until `until`."""
        path = f"/turneu_c1/c{t.id}m{number}"
        app = fx.app(path)
        conn = FakeConnection(fx.loop, path, [])
        record = table_record(fx.me, roomId=number, cnr=t.id, turnId=t.id)
        self.assertIsNone(app.on_connect(conn, [record]))
        for _ in range(20000):
            if until(conn):
                return app, conn
            hand = app.hand
            own = next((s for s in app.seats.values() if s.account is fx.me), None)
            if hand is not None and own is not None and hand.actor == own.loc:
                legal = hand.legal()
                app.on_call(conn, "changeTurn", [own.idu, "CALL" if legal.to_call else "CHECK", legal.call_amount])
            else:
                self.assertTrue(fx.loop.run_next(), conn.names()[-5:])
        self.fail("the table did not get there")

    def test_table_change_and_end(self):
        fx = Fixture()
        t = fx.world.tournaments.add_soon(30)
        self.assertEqual(fx.entry(t.id)["errortxt"], "ok")
        t.start -= 30  # it starts now
        rejected = FakeConnection(fx.loop, f"/turneu/{t.id}", [])
        self.assertIsNotNone(fx.app(f"/turneu/{t.id}").on_connect(rejected, [fx.tour_record(t, auth="nope")]))
        tour = fx.join_tournament(t)
        init = tour.last("init")[0]
        self.assertEqual((init["masa"], init["puncte"]), (1, tournaments.START_CHIPS))
        self.assertEqual(tour.names(), ["init", "initMasa", "anuntaOra"])

        app, conn = self.play_table(fx, t, 1, lambda c: c.closed or "endTurneu" in tour.names())
        if "endTurneu" not in tour.names():
            self.assertEqual(t.hands[1], tournaments.BREAK_AFTER)
            start = conn.last("startJoc")[0]
            self.assertEqual(start["numarTotalJucatori"], len(t.entrants))
            self.assertNotIn("addChips", conn.names(), "no buy-in at a tournament table")
            fx.app(f"/turneu/{t.id}").on_disconnect(tour)
            tour = fx.join_tournament(t)
            self.assertEqual(tour.last("init")[0]["masa"], 2)
            self.play_table(fx, t, 2, lambda c: "endTurneu" in tour.names())
        self.assertTrue(t.over)
        self.assertIn("1. ", t.winners)
        self.assertIn(f"#{t.id}", fx.me.tour_results)
        listed = fx.post(tournaments.PATHS["list"], useru=fx.me.user_id, limba="en")
        i = next(i for i in range(int(listed["turnNr"])) if listed[f"turnId{i}"] == t.id)
        self.assertEqual((listed[f"oktoreg{i}"], listed[f"turnOK{i}"]), (tournaments.OVER, 0))
        # A connect after the end is answered with endTurneu.
        late = fx.join_tournament(t)
        self.assertEqual(late.names(), ["endTurneu"])

    def test_prize_split(self):
        self.assertEqual(tournaments.prize_split(8, 1001), [501, 300, 200])
        self.assertGreaterEqual(sum(tournaments.prize_split(30, 12345)), 12345)


if __name__ == "__main__":
    unittest.main()
