/*
 * Decodes a named server call into one alternative of TableCallback. decodeTableCallback brings
 * the arguments into list form, looks the name up in kCallbacks and runs that entry, whose decoder
 * reads argument 0 and returns either the whole record or its first fault. Names in kIgnored give
 * an IgnoredCallback, and names in neither table are reported and refused. The tables are
 * constants and the decoders keep nothing between calls.
 */
#include "table/protocol/TableCallbacks.h"

#include <array>

#include "table/protocol/CallbackTable.h"
#include "table/protocol/RecordReader.h"

namespace table::protocol {

using platform::Value;
using platform::ValueArray;

namespace {

constexpr Presence kOptional = Presence::Optional;

// The rules of each record: one field descriptor per key the client reads.

struct TableStateFields {
    NumberField multiplu{"multiplu"};
    FlagField gameStatus{"gameStatus"};
    NumberField minCRED{"minCRED"};
    NumberField maxCRED{"maxCRED"};
    NumberField exCredits{"exCredits", kAnyNumber, kOptional};
    NumberField smallBLIND{"smallBLIND"};
    NumberField bigBLIND{"bigBLIND"};
    NumberField uid{"uid"};
    FlagField regula{"regula", kOptional};
    NumberField inJoc{"inJoc", kAnyNumber, kOptional};
    // The lower bound is 0 because the number of own cards depends on inJoc; decodeTableState
    // checks the two together once both are read.
    CardsField cards{"cards", 0, kHandCards, kOptional};
    CardsField flop{"flop", 0, kBoardCards, kOptional};
};
constexpr TableStateFields kTableState;

struct HandStartFields {
    NumberField smallBLIND{"smallBLIND", kAnyNumber, kOptional};
    NumberField bigBLIND{"bigBLIND", kAnyNumber, kOptional};
    NumberField smallBLINDPot{"smallBLINDPot", kAnyNumber, kOptional};
    NumberField bigBLINDPot{"bigBLINDPot", kAnyNumber, kOptional};
    NumberField moveTime{"moveTime", kAnyNumber, kOptional};
    NumberField numarRamasiJucatori{"numarRamasiJucatori", kAnyNumber, kOptional};
    NumberField numarTotalJucatori{"numarTotalJucatori", kAnyNumber, kOptional};
    // Lower and upper bound are the same, so a hand start needs exactly kHandCards cards; twoCards
    // builds on that.
    CardsField carti{"carti", kHandCards, kHandCards};
    NumberField dealerId{"dealerId"};
    NumberField turnId{"turnId"};
    NumberField bigBlindId{"bigBlindId"};
    NumberField smallBlindId{"smallBlindId"};
};
constexpr HandStartFields kHandStart;

struct RestartFields {
    FlagField gameStatus{"gameStatus"};
    NumberField uid{"uid"};
    FlagField regula{"regula", kOptional};
    NumberField puncteLaMasa{"puncteLaMasa"};
};
constexpr RestartFields kRestart;

constexpr NumberField kThetime{"thetime", kCountdownSeconds};

struct TurnFields {
    NumberField lastPlayerPot{"lastPlayerPot"};
    NumberField turnId{"turnId"};
    NumberField toCallValue{"toCallValue"};
    NumberField moveTime{"moveTime", kAnyNumber, kOptional};
    TextField act{"act", kMaxWordBytes};
};
constexpr TurnFields kTurn;

struct BettingRoundFields {
    NumberField potBet{"potBet"};
    NumberField moveTime{"moveTime", kAnyNumber, kOptional};
    // Spelled turnid in this record but turnId in changeTurn and startJoc; each descriptor must
    // keep the spelling of its own record.
    NumberField turnid{"turnid"};
    TextField lastAction{"lastAction", kMaxWordBytes, kOptional};
    NumberField lastActionPot{"lastActionPot", kAnyNumber, kOptional};
    // At least the three flop cards must be there, whereas the table state also accepts an empty
    // board, as before the flop.
    CardsField flop{"flop", 3, kBoardCards};
};
constexpr BettingRoundFields kBettingRound;

struct HandResultFields {
    NumberField potBet{"potBet", kAnyNumber, kOptional};
    ListField winners{"winners", kMaxIdListItems};
    NumberField showCardsAtEnd{"showCardsAtEnd", kZeroOrOne};
    // Shares the key winPots with the list field below, because the value is a plain number or a
    // map depending on showCardsAtEnd. Both are required, and decodeHandResult applies just one of
    // them to a record.
    NumberField winPot{"winPots"};             // without a showdown
    ListField winPots{"winPots", kMaxIdListItems};  // at a showdown
    ListField winHands{"winHands", kMaxIdListItems, kOptional};
    ListField winCards{"winCards", kMaxIdListItems, kOptional};
    NumberField comision{"comision", kAnyNumber, kOptional};
};
constexpr HandResultFields kHandResult;

struct ChipsReplyFields {
    NumberField totalpoints{"totalpoints", kAnyNumber, kOptional};
    NumberField chips{"chips"};
};
constexpr ChipsReplyFields kChipsReply;

struct ChatLineFields {
    TextField username{"username", kMaxNameBytes};
    TextField txt{"txt", kMaxChatBytes};
    NumberField uid{"uid"};
};
constexpr ChatLineFields kChatLine;

struct ThrownItemFields {
    NumberField who{"who", kAnyNumber, kOptional};
    NumberField from{"from", kAnyNumber, kOptional};
    TextField tip{"tip", kMaxShortTextBytes, kOptional, "bomb"};
};
constexpr ThrownItemFields kThrownItem;

struct JackpotWinFields {
    ListField ids{"ids", kMaxIdListItems};
    ListField names{"names", kMaxIdListItems, kOptional};
    NumberField winValue{"winValue"};
    NumberField players{"players", kCount};
};
constexpr JackpotWinFields kJackpotWin;

struct SeatInfoFields {
    TextField username{"username", kMaxNameBytes};
    TextField loc{"loc", kMaxShortTextBytes};
};
constexpr SeatInfoFields kSeatInfo;

struct CreditsInfoFields {
    NumberField cr{"cr", kAnyNumber, kOptional};
    TextField explained{"explained", kMaxNoteBytes, kOptional};
};
constexpr CreditsInfoFields kCreditsInfo;

// Positions of the shown-cards list.
constexpr std::size_t kShownFirst = 0, kShownSecond = 1, kShownUid = 2, kShownName = 3;

// Names that are known but carry nothing the client uses; they are answered with an
// IgnoredCallback instead of an UnknownCallback fault. Keep the array size equal to the number of
// names: a size too large would leave empty entries at the end, and an empty callback name would
// then match one.
constexpr std::array<std::string_view, 12> kIgnored{
    "updateInfo", "msgFromAdmin",  "leftGame",         "leftGame2", "closeGame",          "areAtu",
    "closeGamePiese", "cancelationDuble", "parola", "updateCardDrawAway", "gettext", "nrpiese",
};

// Item checks.

Checked<double> anyNumber(const Value& value, const std::string& path) {
    // Fixes the rule and form so that the function has the (value, path) shape that list and byId
    // call for each item.
    return checkNumber(value, kAnyNumber, NumberForm::Number, path);
}

Checked<std::string> handText(const Value& value, const std::string& path) {
    return checkText(value, kMaxHandTextBytes, path);
}

Checked<std::string> nameText(const Value& value, const std::string& path) {
    return checkText(value, kMaxNameBytes, path);
}

Checked<std::array<CardRecord, 2>> cardPair(const Value& value, const std::string& path) {
    if (!value.isArray()) return ProtocolError{ProtocolErrorKind::WrongType, path, "not a list of cards"};
    // The count is checked before any card is read, so the loop below stays inside the list.
    if (value.size() != kHandCards)
        return ProtocolError{ProtocolErrorKind::OutOfRange, path, std::to_string(value.size()) + " cards, not 2"};
    std::array<CardRecord, 2> pair;
    for (std::size_t i = 0; i < pair.size(); ++i) {
        // The index is added to the item's path, so a bad second card of the first map entry is
        // reported at "showWinner.winCards{0}[1]".
        Checked<CardRecord> card = checkCard(value[i], path + "[" + std::to_string(i) + "]");
        if (!card) return card.error();
        pair[i] = card.value();
    }
    return pair;
}

std::array<CardRecord, 2> twoCards(const std::vector<CardRecord>& cards) {
    std::array<CardRecord, 2> pair{};
    // The bound on cards.size() lets a short list through without reading past its end; the
    // missing cards keep their default values. With kHandStart a short list also means a fault in
    // the reader, so finish hands out that fault and not the padded pair.
    for (std::size_t i = 0; i < pair.size() && i < cards.size(); ++i) pair[i] = cards[i];
    return pair;
}

// Record decoders.

void readHandStart(RecordReader& in, HandStartRecord& r) {
    // Serves both startJoc and reStart, whose record holds the same hand fields beside its own. A
    // fault is not returned here: it stays in `in`, and r may be half filled until the caller's
    // finish decides between record and fault.
    const HandStartFields& f = kHandStart;
    // Fields read with maybeNumber stay empty when absent, so users of the record can tell a
    // missing value from 0. moveTime goes through number and loses that difference.
    r.smallBLIND = in.maybeNumber(f.smallBLIND);
    r.bigBLIND = in.maybeNumber(f.bigBLIND);
    r.smallBLINDPot = in.maybeNumber(f.smallBLINDPot);
    r.bigBLINDPot = in.maybeNumber(f.bigBLINDPot);
    r.moveTime = in.number(f.moveTime);
    r.numarRamasiJucatori = in.maybeNumber(f.numarRamasiJucatori);
    r.numarTotalJucatori = in.maybeNumber(f.numarTotalJucatori);
    r.carti = twoCards(in.cards(f.carti));
    r.dealerId = in.number(f.dealerId);
    r.turnId = in.number(f.turnId);
    r.bigBlindId = in.number(f.bigBlindId);
    r.smallBlindId = in.number(f.smallBlindId);
}

Checked<TableStateRecord> decodeTableState(const ValueArray& args) {
    // With no arguments argumentAt gives undefined, which is no record, so the reader fails at
    // once and the decoder needs no length check of its own. The later reads still run, but their
    // faults are dropped and finish returns the first one. The order of the reads therefore
    // decides which fault is reported when several fields are bad.
    RecordReader in(argumentAt(args, 0), "init");
    const TableStateFields& f = kTableState;
    TableStateRecord r;
    r.multiplu = in.number(f.multiplu);
    r.gameStatus = in.flag(f.gameStatus);
    r.minCRED = in.number(f.minCRED);
    r.maxCRED = in.number(f.maxCRED);
    r.exCredits = in.number(f.exCredits);
    r.smallBLIND = in.number(f.smallBLIND);
    r.bigBLIND = in.number(f.bigBLIND);
    r.uid = in.number(f.uid);
    r.regula = in.flag(f.regula);
    r.inJoc = in.number(f.inJoc);
    r.cards = in.cards(f.cards);
    r.flop = in.cards(f.flop);
    // A rule across two fields, which no single descriptor can express. With inJoc 1 and one card
    // the whole record is refused; with inJoc 0 the same card list passes.
    if (in.ok() && r.inJoc == 1 && r.cards.size() != kHandCards)
        in.fail(ProtocolErrorKind::OutOfRange, in.pathOf(f.cards.key), "the own 2 cards are needed when inJoc is 1");
    return in.finish(std::move(r));
}

Checked<RestartRecord> decodeRestart(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "reStart");
    RestartRecord r;
    r.gameStatus = in.flag(kRestart.gameStatus);
    r.uid = in.number(kRestart.uid);
    r.regula = in.flag(kRestart.regula);
    // Takes the same reader, since the hand's keys lie in the same record as gameStatus and uid,
    // and not in a nested one.
    readHandStart(in, r.hand);
    r.puncteLaMasa = in.number(kRestart.puncteLaMasa);
    return in.finish(std::move(r));
}

Checked<CountdownRecord> decodeCountdown(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "prepareStartV2");
    CountdownRecord r;
    r.thetime = in.number(kThetime);
    return in.finish(r);
}

Checked<HandStartRecord> decodeHandStart(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "startJoc");
    HandStartRecord r;
    readHandStart(in, r);
    return in.finish(r);
}

Checked<TurnRecord> decodeTurn(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "changeTurn");
    TurnRecord r;
    r.lastPlayerPot = in.number(kTurn.lastPlayerPot);
    r.turnId = in.number(kTurn.turnId);
    r.toCallValue = in.number(kTurn.toCallValue);
    r.moveTime = in.number(kTurn.moveTime);
    r.act = in.text(kTurn.act);
    return in.finish(std::move(r));
}

Checked<BettingRoundRecord> decodeBettingRound(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "changeEtapa");
    const BettingRoundFields& f = kBettingRound;
    BettingRoundRecord r;
    r.potBet = in.number(f.potBet);
    r.moveTime = in.number(f.moveTime);
    r.turnid = in.number(f.turnid);
    r.lastAction = in.text(f.lastAction);
    r.lastActionPot = in.number(f.lastActionPot);
    r.flop = in.cards(f.flop);
    return in.finish(std::move(r));
}

Checked<HandResultRecord> decodeHandResult(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "showWinner");
    const HandResultFields& f = kHandResult;
    HandResultRecord r;
    r.potBet = in.number(f.potBet);
    r.winners = in.list<double>(f.winners, anyNumber);
    // Has to be read before the branch below, which uses it to choose the shape of winPots.
    // kZeroOrOne limits the value, so the else branch stands for 1.
    r.showCardsAtEnd = static_cast<int>(in.number(f.showCardsAtEnd));
    if (r.showCardsAtEnd == 0) {
        // Without a showdown one amount serves every winner; hands and cards are not used.
        r.winPot = in.number(f.winPot);
    } else {
        // A map such as {"5": 300} becomes the entry (5, 300), which find(5) returns. Nothing here
        // compares the keys of the three maps with winners, so code that looks up a winner must be
        // ready for nullptr.
        r.winPots = in.byId<double>(f.winPots, anyNumber);
        r.winHands = in.byId<std::string>(f.winHands, handText);
        r.winCards = in.byId<std::array<CardRecord, 2>>(f.winCards, cardPair);
    }
    r.comision = in.number(f.comision);
    return in.finish(std::move(r));
}

Checked<ChipsReplyRecord> decodeChipsReply(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "addChips");
    ChipsReplyRecord r;
    r.totalpoints = in.maybeNumber(kChipsReply.totalpoints);
    r.chips = in.number(kChipsReply.chips);
    return in.finish(r);
}

Checked<ChatLineRecord> decodeChatLine(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "sendTXT");
    ChatLineRecord r;
    r.username = in.text(kChatLine.username);
    r.txt = in.text(kChatLine.txt);
    r.uid = in.number(kChatLine.uid);
    return in.finish(std::move(r));
}

Checked<ThrownItemRecord> decodeThrownItem(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "bombUser");
    ThrownItemRecord r;
    r.who = in.maybeNumber(kThrownItem.who);
    r.from = in.maybeNumber(kThrownItem.from);
    r.tip = in.text(kThrownItem.tip);
    return in.finish(std::move(r));
}

Checked<JackpotWinRecord> decodeJackpotWin(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "jackPotWin");
    const JackpotWinFields& f = kJackpotWin;
    JackpotWinRecord r;
    std::vector<double> ids = in.list<double>(f.ids, anyNumber);
    std::vector<std::string> names = in.list<std::string>(f.names, nameText);
    // Names are matched to ids by position, and the ids set the length: ids 4 and 9 with the
    // single name "A" give (4, "A") and (9, ""). Names beyond the last id are dropped. If either
    // list stopped early at a fault, these pairs are thrown away by finish.
    for (std::size_t i = 0; i < ids.size(); ++i) r.winners.push_back({ids[i], i < names.size() ? names[i] : ""});
    r.winValue = in.number(f.winValue);
    r.players = in.number(f.players);
    return in.finish(std::move(r));
}

// One card of the shown-cards list; nothing when the item is undefined or null.
Checked<std::optional<ShownCards::Card>> shownCard(const Value& item, const std::string& path) {
    if (item.isNone()) return std::optional<ShownCards::Card>();
    Checked<CardRecord> card = checkCard(item, path);
    if (!card) return card.error();
    // Reads nr a second time, because checkCard has turned it into a rank while the face keeps it
    // as received: a number 12 gives the rank 12 and the face "12". Coming after checkCard, this
    // line can count on item being a record with a valid nr.
    Checked<std::string> face = checkShownText(item["nr"], kMaxShortTextBytes, path + ".nr");
    if (!face) return face.error();
    return std::optional<ShownCards::Card>(ShownCards::Card{card.value(), std::move(face).value()});
}

Checked<ShownCards> decodeShownCards(const ValueArray& args) {
    // The argument is a list whose items have fixed positions, not a record with keys, so no
    // RecordReader is used. Each check hands back its own fault at once, which again makes the
    // first fault the result.
    const Value& list = argumentAt(args, 0);
    if (list.isNone()) return ProtocolError{ProtocolErrorKind::MissingField, "sendCards", "no list"};
    if (!list.isArray()) return ProtocolError{ProtocolErrorKind::WrongType, "sendCards", "not a list"};
    ShownCards r;
    Checked<std::optional<ShownCards::Card>> first = shownCard(list[kShownFirst], "sendCards[0]");
    if (!first) return first.error();
    Checked<std::optional<ShownCards::Card>> second = shownCard(list[kShownSecond], "sendCards[1]");
    if (!second) return second.error();
    r.first = std::move(first).value();
    r.second = std::move(second).value();
    // An undefined or null uid is no fault and leaves r.uid at its initial value; the name below
    // is treated the same way. A value that is present must pass its check, or the whole call is
    // refused.
    if (const Value& uid = list[kShownUid]; !uid.isNone()) {
        Checked<double> id = anyNumber(uid, "sendCards[2]");
        if (!id) return id.error();
        r.uid = id.value();
    }
    if (const Value& name = list[kShownName]; !name.isNone()) {
        Checked<std::string> text = nameText(name, "sendCards[3]");
        if (!text) return text.error();
        r.username = std::move(text).value();
    }
    return r;
}

Checked<SeatInfoRecord> decodeSeatInfo(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "infoLoc");
    SeatInfoRecord r;
    r.username = in.text(kSeatInfo.username);
    // Accepts a number as well as a text and stores a text in both cases, so 3 and "3" give the
    // same loc.
    r.loc = in.shownText(kSeatInfo.loc);
    return in.finish(std::move(r));
}

Checked<Discon> decodeDiscon(const ValueArray& args) {
    const Value& name = argumentAt(args, 0);
    // The argument is the name itself, not a record. Testing for none first reports an absent name
    // as MissingField, before checkText judges the value.
    if (name.isNone()) return ProtocolError{ProtocolErrorKind::MissingField, "discon.args[0]", ""};
    Checked<std::string> text = nameText(name, "discon.args[0]");
    if (!text) return text.error();
    return Discon{std::move(text).value()};
}

Checked<CreditsInfoRecord> decodeCreditsInfo(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "updateCredits");
    CreditsInfoRecord r;
    // Both fields are optional, so a record with neither of them still decodes and leaves both
    // unset; an argument that is no record is refused.
    r.cr = in.maybeNumber(kCreditsInfo.cr);
    r.explained = in.maybeText(kCreditsInfo.explained);
    return in.finish(std::move(r));
}

// The table of callbacks.

template <typename Record, Checked<Record> (*decode)(const ValueArray&)>
constexpr CallbackEntry<TableCallback> entry() {
    // The decoder is a template argument, so pairing a record type with a decoder that returns
    // something else does not compile, and the entry can be built as a constant.
    return decodedBy<TableCallback, Record, decode>();
}

template <typename Record>
constexpr CallbackEntry<TableCallback> bare() {
    // For calls of which no argument is read: the record type alone makes the entry, and there is
    // no decoder to name.
    return withoutArguments<TableCallback, Record>();
}

// The calls that are decoded. No name is written here, as an entry is made from its record type
// and decoder alone. A new callback needs its record type in TableCallback and its entry in this
// list; without the entry its name is treated as unknown.
constexpr std::array kCallbacks{
    entry<TableStateRecord, decodeTableState>(),
    entry<RestartRecord, decodeRestart>(),
    entry<CountdownRecord, decodeCountdown>(),
    bare<CancelStart>(),
    bare<JocStarted>(),
    entry<HandStartRecord, decodeHandStart>(),
    entry<TurnRecord, decodeTurn>(),
    entry<BettingRoundRecord, decodeBettingRound>(),
    entry<HandResultRecord, decodeHandResult>(),
    bare<TrownOut>(),
    bare<AruncaAfara>(),
    bare<NotReadyOut>(),
    entry<ChipsReplyRecord, decodeChipsReply>(),
    entry<ChatLineRecord, decodeChatLine>(),
    entry<ThrownItemRecord, decodeThrownItem>(),
    entry<JackpotWinRecord, decodeJackpotWin>(),
    entry<ShownCards, decodeShownCards>(),
    entry<SeatInfoRecord, decodeSeatInfo>(),
    entry<Discon, decodeDiscon>(),
    entry<CreditsInfoRecord, decodeCreditsInfo>(),
    bare<PingReceived>(),
};

// Built from kCallbacks itself, so the list of names cannot drift from the entries.
constexpr auto kCallbackNames = namesOf(kCallbacks);

}  // namespace

Checked<TableCallback> decodeTableCallback(std::string_view name, const Value& args) {
    // Storage for a lone argument: argumentList may put the value in here and return a reference
    // to it, so it must live until decode has run. A bare record thus becomes a list of one, and
    // its decoder finds it at index 0.
    ValueArray single;
    const ValueArray& list = argumentList(args, single);
    if (const auto* callback = findCallback(kCallbacks, name)) return callback->decode(list);
    // Searched only after kCallbacks, so a name present in both would be decoded. The result takes
    // its name from this table and not from the parameter, whose text may be gone once the caller
    // is done with it.
    for (std::string_view ignored : kIgnored)
        if (ignored == name) return TableCallback(IgnoredCallback{ignored});
    // The error returned below does not contain the name, so this report is where it is passed on.
    reportUnknownCallback("ncObj", name);
    return ProtocolError{ProtocolErrorKind::UnknownCallback, "ncObj", "no such callback"};
}

// The span points at a constant that lives as long as the program, so callers may keep it; the
// same holds for the ignored names below.
std::span<const std::string_view> tableCallbackNames() { return kCallbackNames; }

std::span<const std::string_view> ignoredTableCallbacks() { return kIgnored; }

std::string_view callbackName(const TableCallback& callback) {
    // The visitor is compiled for every alternative of TableCallback, so a record type without
    // kCallback stops the build here.
    return std::visit(
        [](const auto& record) -> std::string_view {
            using Record = std::decay_t<decltype(record)>;
            // One type stands for all the ignored names, so the name has to come from the object;
            // the other types carry it as a constant. The choice must be made at compile time,
            // because each branch uses a member that the other types need not have.
            if constexpr (std::is_same_v<Record, IgnoredCallback>) return record.name;
            else return Record::kCallback;
        },
        callback);
}

}  // namespace table::protocol
