/*
 * Checks how an information message is read: what its buttons do, which table its code names and
 * whether its id was remembered. Values may arrive as numbers or as text, so most cases mix both
 * forms. The last test sends a built-in message through toArgs and fromArgs.
 */
#include "app/InformationMessage.h"

#include <gtest/gtest.h>

namespace {

using app::ButtonAction;
using platform::Value;

TEST(InformationMessage, ActionValues) {
    struct Case {
        Value action;
        ButtonAction expected;
    } cases[] = {{Value(0), ButtonAction::Close},        {Value("0"), ButtonAction::Close},
                 {Value("1"), ButtonAction::Remember},   {Value(2), ButtonAction::RememberAndJoin},
                 {Value("3"), ButtonAction::Restart},    {Value("example.org/news"), ButtonAction::Link},
                 {Value(4), ButtonAction::Link}};
    // Values 0 to 3 select fixed actions in either form; whatever else is given counts as a link,
    // even the number 4.
    for (const auto& c : cases) EXPECT_EQ(app::buttonAction(c.action), c.expected) << c.action.toText();
    EXPECT_EQ(app::linkAddress(Value("example.org/news")), "https://example.org/news");
    EXPECT_TRUE(app::buttonHidden(Value("0")));
    EXPECT_FALSE(app::buttonHidden(Value("OK")));
}

TEST(InformationMessage, TableCodeReadsLeadingZeros) {
    // The first two digits are the room and the rest is the table, both decimal in spite of
    // leading zeros: 03 and 00012 give 3 and 12. A code without digits after the room is refused.
    auto code = app::parseTableCode(Value("0300012"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->room, 3);
    EXPECT_EQ(code->table, 12);
    EXPECT_FALSE(app::parseTableCode(Value("03")));
    EXPECT_FALSE(app::parseTableCode(Value("03ab")));
    EXPECT_FALSE(app::parseTableCode(Value(0)));
}

TEST(InformationMessage, RememberedIds) {
    Value ids = Value::array();
    EXPECT_TRUE(app::rememberId(ids, Value("77")));
    // Ids compare loosely because a stored text id must match the same id sent as a number.
    EXPECT_FALSE(app::rememberId(ids, Value(77)));  // the same id, loosely
    EXPECT_TRUE(app::isRemembered(ids, Value(77)));
    EXPECT_FALSE(app::isRemembered(ids, Value(78)));
    // A message without an id is never remembered nor hidden.
    for (const Value& none : {Value(), Value::null(), Value(""), Value("  ")}) {
        EXPECT_FALSE(app::rememberId(ids, none));
        EXPECT_FALSE(app::isRemembered(ids, none));
    }
    // Even a list that holds an empty entry (written by an older client) hides nothing without an id.
    ids.push(Value(""));
    EXPECT_FALSE(app::isRemembered(ids, Value("")));
    EXPECT_FALSE(app::isRemembered(ids, Value()));
}

TEST(InformationMessage, CannotAccessServersHasOneRestartButton) {
    auto m = app::cannotAccessServersMessage();
    EXPECT_EQ(m.text.toText(), "Cannot access servers. Please check you internet connection.");
    EXPECT_EQ(m.id.toNumber(), 9595959);
    EXPECT_TRUE(app::buttonHidden(m.text1));
    EXPECT_EQ(app::buttonAction(m.link2), ButtonAction::Restart);
    EXPECT_EQ(m.text2.toText(), "OK");
    auto back = app::informationMessage::fromArgs(m.toArgs());
    EXPECT_EQ(back.text2.toText(), "OK");
    // No code was set on this message, and after the round trip it reads as 0.
    EXPECT_EQ(back.code.toNumber(), 0);
}

}  // namespace
