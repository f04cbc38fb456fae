"""Hold'em rules of the demo tables: hand ranking, betting limits, pots and side pots."""

import random
import unittest

from testpeer.demo import poker
from testpeer.demo.poker import Card, Hand, build_pots, evaluate

_RANKS = {"J": 11, "Q": 12, "K": 13, "A": 14}
_SUITS = {"s": 1, "h": 2, "d": 3, "c": 4}


def cards(text):
    return [Card(_RANKS.get(t[:-1]) or int(t[:-1]), _SUITS[t[-1]]) for t in text.split()]


class StackedDeck(poker.Deck):
    """Deals the given cards in order (burn cards included)."""

    def __init__(self, order):
        self._cards = list(order)


def deck_for(holes, board):
    """A deck that deals `holes` (seat order from the small blind, two rounds) and `board`."""
    order = [h[0] for h in holes] + [h[1] for h in holes]
    b = board
    order += [Card(2, 1)] + b[:3] + [Card(2, 2)] + b[3:4] + [Card(2, 3)] + b[4:5]
    return StackedDeck(order)


class HandRankingTest(unittest.TestCase):
    # (better, worse) pairs across and within every category.
    ORDER = [
        ("As Ks Qs Js 10s 2d 3c", "Ks Qs Js 10s 9s 2d 3c", "royal flush beats straight flush"),
        ("5h 4h 3h 2h Ah Kd Kc", "9c 9d 9h 9s 2c 3d 4h", "wheel straight flush beats quads"),
        ("9c 9d 9h 9s Ac 3d 4h", "9c 9d 9h 9s Kc 3d 4h", "quads kicker"),
        ("9c 9d 9h 9s 2c 3d 4h", "8c 8d 8h Ks Kc 3d 4h", "quads beat a full house"),
        ("8c 8d 8h 2s 2c 3d 4h", "7c 7d 7h As Ac 3d 4h", "full house by the three"),
        ("8c 8d 8h As Ac 3d 4h", "8c 8d 8h Ks Kc 3d 4h", "full house by the pair"),
        ("Ac 2c 3c 4c 7c Kd Kh", "Kc Qd Jh 10s 9c 2d 3h", "flush beats straight"),
        ("Ac Kc 9c 7c 3c 2d 2h", "Ac Kc 9c 7c 2c 4d 6h", "flush by the last card"),
        ("6c 5d 4h 3s 2c Kd Kh", "5c 4d 3h 2s Ac Kd Qh", "six-high straight beats the wheel"),
        ("5c 4d 3h 2s Ac Kd Kh", "Qc Qd Qh 9s 2c 3d 7h", "wheel beats three of a kind"),
        ("Qc Qd Qh As 2c 3d 7h", "Qc Qd Qh Ks Jc 3d 7h", "three of a kind kicker"),
        ("Qc Qd Qh 9s 2c 3d 7h", "Ac Ad Kh Ks 2c 3d 7h", "three of a kind beat two pair"),
        ("Ac Ad Kh Ks 2c 3d 7h", "Ac Ad Qh Qs Jc 3d 7h", "two pair by the low pair"),
        ("Ac Ad 5h 5s Kc 3d 7h", "Ac Ad 5h 5s Qc 3d 7h", "two pair kicker"),
        ("Ac Ad 2h 2s 3c 4d 9h", "Ac Ad Kh Qs Jc 3d 7h", "two pair beat one pair"),
        ("Ac Ad Kh Qs 9c 3d 2h", "Ac Ad Kh Qs 8c 3d 2h", "one pair, third kicker"),
        ("2c 2d 4h 6s 8c 10d Qh", "Ac Kd Qh Js 9c 3d 2h", "one pair beats high card"),
        ("Ac Kd Qh Js 9c 3d 2h", "Ac Kd Qh Js 8c 3d 2h", "high card by the fifth card"),
    ]

    def test_order(self):
        for better, worse, why in self.ORDER:
            with self.subTest(why):
                self.assertGreater(evaluate(cards(better)), evaluate(cards(worse)))

    def test_names_and_descriptions(self):
        cases = [
            ("As Ks Qs Js 10s", "Royal Flush", "royal flush"),
            ("5h 4h 3h 2h Ah", "Straight Flush", "straight flush A-5"),
            ("9c 9d 9h 9s Ac", "Four of a Kind", "4 of a kind 9 with A kicker"),
            ("8c 8d 8h Ks Kc", "Full House", "full house 8-K"),
            ("Ac Kc 9c 7c 3c", "Flush", "flush A-K-9-7-3"),
            ("Ac 2d 3h 4s 5c", "Straight", "straight A-5"),
            ("Qc Qd Qh As 2c", "Three of a Kind", "3 of a kind Q with A kicker"),
            ("Ac Ad 5h 5s Kc", "Two Pair", "2 pair A/5 with K kicker"),
            ("10c 10d Kh Qs 9c", "One Pair", "one pair 10 with K kicker"),
            ("Ac Kd Qh Js 9c", "High Card", "high card A with K kicker"),
        ]
        for hand, name, text in cases:
            with self.subTest(name):
                value = evaluate(cards(hand))
                self.assertEqual((value.name, value.describe()), (name, text))

    def test_equal_hands_split(self):
        board = cards("Ac Kd Qh Js 10c")  # the board plays for everyone
        a = evaluate(cards("2c 3d") + board)
        b = evaluate(cards("4h 5s") + board)
        self.assertEqual(a, b)
        self.assertEqual(a.category, poker.STRAIGHT)
        self.assertEqual(evaluate(cards("Ad Ah Kc Kh 9s 9d 2c")).ranks, (14, 13, 9))

    def test_bad_card_counts(self):
        with self.assertRaises(ValueError):
            evaluate(cards("Ac Kd Qh Js"))


class PotsTest(unittest.TestCase):
    def test_three_all_ins_of_different_sizes(self):
        # Seat 1 all in for 100, seat 2 for 300, seat 3 for 600; seat 4 covers and calls.
        pots = build_pots({1: 100, 2: 300, 3: 600, 4: 600}, live={1, 2, 3, 4})
        self.assertEqual([(p.amount, p.eligible) for p in pots],
                         [(400, (1, 2, 3, 4)), (600, (2, 3, 4)), (600, (3, 4))])

    def test_folded_chips_stay_in_the_pots(self):
        pots = build_pots({1: 50, 2: 200, 3: 200}, live={2, 3})
        self.assertEqual([(p.amount, p.eligible) for p in pots], [(450, (2, 3))])

    def test_side_pots_paid_through_a_hand(self):
        # Seat 1 (button, 100 chips) has the best hand, seat 2 (300) the second best, seat 3
        # (600) the worst, seat 4 (1000) folds after putting chips in: every all-in takes only
        # the pots it covers.
        holes = [cards("Qd Qh"), cards("7c 2d"), cards("Ac Ad"), cards("Kd Kh")]  # seats 2,3,4,1
        board = cards("Kc Qs 8h 4s 3d")
        hand = Hand([(1, 11, 100), (2, 12, 300), (3, 13, 600), (4, 14, 1000)], button=1,
                    small_blind=5, big_blind=10, deck=deck_for(holes, board))
        self.assertEqual((hand.sb_seat, hand.bb_seat, hand.actor), (2, 3, 4))
        hand.act(poker.CALL)                          # seat 4 calls 10
        hand.act(poker.RAISE, 100)                    # seat 1 all in
        hand.act(poker.RAISE, 300)                    # seat 2 all in
        hand.act(poker.RAISE, 600)                    # seat 3 all in
        hand.act(poker.FOLD)                          # seat 4 folds its 10
        self.assertTrue(hand.round_done)
        while hand.needs_deal:
            hand.deal_next()
        result = hand.settle()
        self.assertTrue(result.showdown)
        self.assertEqual([(p.amount, p.winners) for p in result.pots],
                         [(310, (1,)), (400, (2,))])
        self.assertEqual(result.returned, {3: 300})
        self.assertEqual(result.payouts, {1: 310, 2: 400})
        self.assertEqual({p.seat: p.stack for p in hand.players}, {1: 310, 2: 400, 3: 300, 4: 990})
        self.assertEqual(sum(result.net.values()), 0)

    def test_split_pot_odd_chip_to_the_first_seat_after_the_button(self):
        holes = [cards("2c 3d"), cards("4h 5s"), cards("6h 7s")]  # seats 2, 3, 1 (button)
        board = cards("Ac Kd Qh Js 10c")
        hand = Hand([(1, 1, 1000), (2, 2, 1000), (3, 3, 1000)], button=1, small_blind=5,
                    big_blind=10, deck=deck_for(holes, board))
        hand.act(poker.RAISE, 25)   # seat 1
        hand.act(poker.FOLD)        # seat 2 leaves 5 in the pot
        hand.act(poker.CALL)        # seat 3
        while not hand.at_showdown:
            if hand.needs_deal:
                hand.deal_next()
            else:
                hand.act(poker.CHECK)
        result = hand.settle()
        # 55 chips, split between seats 3 and 1: seat 3 comes first after the button.
        self.assertEqual(result.payouts, {3: 28, 1: 27})
        self.assertEqual(result.pots[0].winners, (3, 1))


class BettingTest(unittest.TestCase):
    def new_hand(self, stacks, button=0, sb=5, bb=10):
        return Hand([(seat, seat, stack) for seat, stack in stacks], button, sb, bb,
                    poker.Deck(random.Random(3)))

    def test_heads_up_button_posts_small_blind_and_acts_first(self):
        hand = self.new_hand([(0, 500), (4, 500)], button=4)
        self.assertEqual((hand.sb_seat, hand.bb_seat, hand.actor), (4, 0, 4))
        hand.act(poker.CALL)
        self.assertEqual(hand.actor, 0, "the big blind has the option")
        hand.act(poker.CHECK)
        hand.deal_next()
        self.assertEqual(hand.actor, 0, "after the flop the big blind speaks first")
        self.assertEqual(len(hand.board), 3)

    def test_minimum_raise_and_resolution(self):
        hand = self.new_hand([(0, 1000), (1, 1000), (2, 1000)])
        legal = hand.legal()
        self.assertEqual((legal.to_call, legal.min_to, legal.max_to), (10, 20, 1000))
        hand.act(poker.RAISE, 50)               # a raise of 40
        legal = hand.legal()
        self.assertEqual((legal.to_call, legal.min_to), (45, 90))
        # Chips added, as the client sends them, become legal round totals.
        self.assertEqual(hand.resolve("RAISE", 20), (poker.RAISE, 90))      # below the minimum
        self.assertEqual(hand.resolve("RAISE", 5000), (poker.RAISE, 1000))  # above the stack
        self.assertEqual(hand.resolve("CHECK", 0), (poker.FOLD, 5))         # check facing a bet
        self.assertEqual(hand.resolve("BET", 100), (poker.RAISE, 105))
        self.assertEqual(hand.resolve("ALLIN", 0), (poker.RAISE, 1000))
        with self.assertRaises(poker.IllegalAction):
            hand.act(poker.RAISE, 60)
        with self.assertRaises(poker.IllegalAction):
            hand.act(poker.CHECK)

    def test_short_all_in_does_not_reopen_the_raising(self):
        hand = self.new_hand([(0, 1000), (1, 1000), (2, 1000), (3, 35)])  # seat 3 is short
        hand.act(poker.RAISE, 30)   # seat 3 all in for 30 (a full raise of 20)
        hand.act(poker.FOLD)        # seat 0
        hand.act(poker.CALL)        # seat 1 (small blind)
        hand.act(poker.CALL)        # seat 2 (big blind)
        self.assertTrue(hand.round_done)
        hand.deal_next()
        self.assertEqual(hand.actor, 1)
        hand2 = self.new_hand([(0, 1000), (1, 1000), (2, 1000), (3, 45)])
        hand2.act(poker.CALL)       # seat 3 calls 10
        hand2.act(poker.RAISE, 40)  # seat 0 raises to 40
        hand2.act(poker.FOLD)       # seat 1
        hand2.act(poker.FOLD)       # seat 2
        hand2.act(poker.RAISE, 45)  # seat 3 all in, 5 more: not a full raise
        self.assertEqual(hand2.actor, 0)
        legal = hand2.legal()
        self.assertEqual((legal.to_call, legal.can_raise), (5, False))
        self.assertEqual(hand2.resolve("RAISE", 500), (poker.CALL, 45))

    def test_everyone_folds_to_the_big_blind(self):
        hand = self.new_hand([(0, 1000), (1, 1000), (2, 1000)])
        hand.act(poker.FOLD)
        hand.act(poker.FOLD)
        self.assertTrue(hand.over)
        result = hand.settle()
        self.assertFalse(result.showdown)
        self.assertEqual(result.payouts, {2: 10})
        self.assertEqual(result.returned, {2: 5})
        self.assertEqual(hand.player(2).stack, 1005)

    def test_short_blind_posts_what_it_has(self):
        hand = self.new_hand([(0, 1000), (1, 3), (2, 1000)])
        self.assertEqual((hand.sb_posted, hand.bb_posted), (3, 10))
        self.assertTrue(hand.player(1).all_in)

    def test_random_hands_keep_the_chips(self):
        rng = random.Random(7)
        for n in range(200):
            stacks = [(s, s, rng.choice([20, 150, 400, 1000])) for s in range(rng.randint(2, 9))]
            hand = Hand(stacks, rng.randint(0, 8), 5, 10, poker.Deck(rng))
            total = sum(p.stack + p.committed for p in hand.players)
            while not hand.at_showdown:
                if hand.needs_deal:
                    hand.deal_next()
                    continue
                kind = rng.choice(["FOLD", "CHECK", "CALL", "RAISE", "ALLIN"])
                hand.act(*hand.resolve(kind, rng.randint(0, 300)))
            hand.settle()
            self.assertEqual(sum(p.stack for p in hand.players), total, f"hand {n}")
            self.assertTrue(all(p.stack >= 0 for p in hand.players))


if __name__ == "__main__":
    unittest.main()
