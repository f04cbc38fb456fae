/*
 * Serves fixed texts by language and step from two parallel sets of compile-time tables. Each
 * lookup asks the same language test first and then picks one set, so labels, step texts and
 * picture words agree as long as the caller passes the same language. Nothing here is built or
 * changed at run time, so the calls can come in any order. The returned views and references point
 * at static data and stay valid for the whole program.
 */
#include "lobby/tutorial/TutorialTexts.h"

namespace lobby {

namespace {

// The match is exact and case-sensitive: "RO", "ro-RO" and an empty string all select English.
bool romanian(std::string_view limba) { return limba == "ro"; }

// Designated initialisers have to follow the order of the struct's fields. An eleventh hand would
// not compile, but a forgotten one would compile and leave an empty last row.
constexpr TutorialLabels kRomanian{
    .titlu = "Cum se joaca?",
    .tt = "Tipuri de maini:",
    .hands = {"1. Chinta roiala", "2. Roiala", "3. Careu", "4. Full", "5. Culoare", "6. Chinta", "7. Cui",
              "8. Doua perechi", "9. O pereche", "10. Carte mare"},
    .next = "Continua..",
    .play = "Hai la joc",
};

constexpr TutorialLabels kEnglish{
    .titlu = "How to play",
    .tt = "Poker hands:",
    .hands = {"1. Royal flush", "2. Straight flush", "3. Four of a kind", "4. Full house", "5. Flush", "6. Straight",
              "7. Three of a kind", "8. Two pair", "9. One pair", "10. High card"},
    .next = "Next..",
    .play = "PLAY",
};

// One hand played through: the player holds 7 and Q, the board comes 2 9 7, then A, then 4;
// the opponent Alex holds an ace and wins with a pair of aces over the player's pair of sevens.
constexpr std::array<StepTexts, kTutorialSteps> kRomanianSteps{{
    {"La inceputul mainii fiecare jucator primeste doua carti, pe care doar el le vede. Urmeaza primele "
     "pariuri: aceasta etapa se numeste <b>PREFLOP</b>.",
     "In exemplu ai primit un 7 si o dama (Q)."},
    {"Cand vine randul tau, platesti pariul curent ca sa ramai in joc sau il maresti cu butoanele <b>BET</b> si "
     "<b>RAISE</b>. Cu <b>FOLD</b> iesi din mana si pierzi tot ce ai pariat pana atunci.",
     "Exemplu: pariul este $20. <b>CALL</b> plateste $20, <b>RAISE</b> il mareste la $40."},
    {"Dealerul intoarce trei carti pe masa: <b>FLOP</b>-ul. Cu cele doua carti ale tale ai acum o mana de poker. "
     "Incepe o noua etapa de pariuri.",
     "Exemplu: 2 9 7 7 Q - <b>o pereche</b>."},
    {"<b>TURN</b>: se intoarce a patra carte. Cele doua carti ale tale se combina cu cele patru de pe masa. "
     "Urmeaza noi pariuri.",
     "Exemplu: 9 7 7 Q A - <b>o pereche de 7</b>."},
    {"<b>RIVER</b>: ultima carte. Conteaza cele mai bune cinci carti din cele sapte. Urmeaza ultimele pariuri.",
     "Exemplu: mana ramane 9 7 7 Q A - <b>o pereche de 7</b>."},
    {"La final (<b>SHOWDOWN</b>) jucatorii ramasi in joc isi arata cartile, iar cea mai buna mana castiga.",
     "Exemplu: ai pierdut mana. Alex avea o pereche mai mare: <b>doi asi</b>."},
    {"O mana de poker are mereu cinci carti. Cele zece maini din stanga sunt in ordinea puterii, de la cea mai "
     "tare la cea mai slaba. Mult noroc la mese!",
     ""},
}};

// The position in the array is the step number less one, so both languages need the same order. A
// missing entry would still compile and give a step without texts. In the example the turn makes 2
// 9 7 7 Q A, whose best five drop the 2; the river's 4 is lower than the 9 and changes nothing.
constexpr std::array<StepTexts, kTutorialSteps> kEnglishSteps{{
    {"When the hand starts, each player receives two cards that only they can see. The first bets follow: this "
     "stage is called <b>PREFLOP</b>.",
     "In the example you hold a 7 and a queen (Q)."},
    {"On your turn, call the current bet to stay in the hand, or raise it with the bet slider. <b>FOLD</b> "
     "leaves the hand and gives up the bets you paid so far.",
     "Example: the bet is $20. <b>CALL</b> pays $20; move the slider to $40 to raise."},
    {"The dealer turns three cards face up: the <b>FLOP</b>. With your own two cards you now have a poker hand. "
     "A new betting stage starts.",
     "Example: 2 9 7 7 Q - <b>one pair</b>."},
    {"The <b>TURN</b>: a fourth card. Your two cards combine with the four on the table. New bets follow.",
     "Example: 9 7 7 Q A - <b>one pair of sevens</b>."},
    {"The <b>RIVER</b>: the last card. The best five of the seven cards count. The final bets follow.",
     "Example: the hand stays 9 7 7 Q A - <b>one pair of sevens</b>."},
    {"The <b>SHOWDOWN</b>: the players still in the hand show their cards, and the best hand wins.",
     "Example: you lost this hand. Alex had a higher pair: <b>two aces</b>."},
    {"A poker hand is always five cards. The ten hands on the left are listed in order of strength, from the "
     "strongest to the weakest. Good luck at the tables!",
     ""},
}};

// Kept apart from the labels because these words are drawn into the pictures, where a longer
// translation needs room.
constexpr PictureWords kRomanianWords{.you = "Tu", .winner = "Castiga", .stronger = "mai tare", .weaker = "mai slaba"};
constexpr PictureWords kEnglishWords{.you = "You", .winner = "Wins", .stronger = "stronger", .weaker = "weaker"};

}  // namespace

// Returns a reference to a constant, so a caller may keep it; after a language change it has to
// ask again.
const TutorialLabels& tutorialLabels(std::string_view limba) { return romanian(limba) ? kRomanian : kEnglish; }

StepTexts stepTexts(std::string_view limba, int step) {
    // Tested before the subtraction, because step 0 would turn into -1 and then into a huge
    // unsigned index. Steps 0 and 8 both give two empty views.
    if (step < 1 || step > kTutorialSteps) return {};
    // Both tables have the same type, so the reference binds to one of them and no table is
    // copied.
    const auto& steps = romanian(limba) ? kRomanianSteps : kEnglishSteps;
    // Steps count from 1 and the array from 0: step 7 reads entry 6.
    return steps[static_cast<std::size_t>(step - 1)];
}

// Unlike stepTexts this has no empty answer: step 0 or below gets the "next" label, step 8 or
// above the "play" label.
std::string_view nextLabel(std::string_view limba, int step) {
    const TutorialLabels& l = tutorialLabels(limba);
    return step >= kTutorialSteps ? l.play : l.next;
}

const PictureWords& pictureWords(std::string_view limba) { return romanian(limba) ? kRomanianWords : kEnglishWords; }

}  // namespace lobby
