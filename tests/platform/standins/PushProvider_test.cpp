#include "platform/standins/LocalPushProvider.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/PrivateFiles.h"
#include "platform/standins/FakePushProvider.h"

using namespace platform;

TEST(LocalPushProvider, AuthorisesRegistersKeepsTagsAndDeliversInjectedNotifications) {
    LocalPushProvider push;
    std::vector<PushAuthorisation> statuses;
    std::vector<std::string> tokens;
    std::vector<std::pair<PushNotification, bool>> received;
    push.setAuthorisationListener([&](PushAuthorisation s) { statuses.push_back(s); });
    push.setRegistrationListener([&](const std::string& t) { tokens.push_back(t); });
    push.setNotificationListener([&](const PushNotification& n, bool selected) { received.emplace_back(n, selected); });

    EXPECT_FALSE(push.requestAuthorisation()) << "not set up";
    EXPECT_FALSE(push.setTags(Value::object({{"userAlias", "ana"}})));
    ASSERT_TRUE(push.initialise());
    EXPECT_FALSE(push.setUpProvider("", true)) << "no app id";
    ASSERT_TRUE(push.setUpProvider("app-id", true));
    EXPECT_EQ(push.authorisation(), PushAuthorisation::NotDetermined);
    EXPECT_FALSE(push.canOpenSettings());

    ASSERT_TRUE(push.requestAuthorisation());
    EXPECT_TRUE(statuses.empty());
    push.poll();
    EXPECT_EQ(statuses, std::vector<PushAuthorisation>{PushAuthorisation::Authorised});
    EXPECT_EQ(push.authorisation(), PushAuthorisation::Authorised);

    // The notification is thrown away, not held back: after registration one more is injected and
    // the count is one, which it would not be if this one had waited.
    push.inject({"early", "dropped", Value::object()});
    push.poll();
    EXPECT_TRUE(received.empty()) << "nothing arrives before registration";

    ASSERT_TRUE(push.registerDevice());
    push.poll();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    EXPECT_EQ(push.deviceToken(), tokens[0]);

    // Tags merge by key. The second call changes credits from 1500 to 900 and leaves userAlias and
    // limba alone, so a caller may send just what changed.
    ASSERT_TRUE(push.setTags(Value::object({{"userAlias", "ana"}, {"credits", 1500}, {"limba", "ro"}})));
    ASSERT_TRUE(push.setTags(Value::object({{"credits", 900}})));
    EXPECT_EQ(push.tags(), Value::object({{"userAlias", "ana"}, {"credits", 900}, {"limba", "ro"}}));

    push.inject({"Bonus", "Your daily bonus is waiting", Value::object({{"kind", "bonus"}})}, true);
    push.poll();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first.title, "Bonus");
    EXPECT_EQ(received[0].first.payload.text("kind"), "bonus");
    EXPECT_TRUE(received[0].second);
}

TEST(FakePushProvider, AnswersAuthorisationAsScripted) {
    for (auto answer : {PushAuthorisation::Authorised, PushAuthorisation::Denied, PushAuthorisation::Provisional}) {
        FakePushProvider push;
        push.answer = answer;
        std::vector<PushAuthorisation> heard;
        push.setAuthorisationListener([&](PushAuthorisation s) { heard.push_back(s); });
        ASSERT_TRUE(push.requestAuthorisation());
        EXPECT_EQ(push.authorisation(), PushAuthorisation::NotDetermined) << "answered from poll()";
        push.poll();
        EXPECT_EQ(heard, std::vector<PushAuthorisation>{answer}) << pushAuthorisationName(answer);
        EXPECT_EQ(push.authorisation(), answer);
    }
}

TEST(FakePushProvider, RecordsSettingsRegistrationTagsAndFailsOnRequest) {
    FakePushProvider push;
    push.status = PushAuthorisation::Denied;
    EXPECT_TRUE(push.openSettings());
    // The failed call returns false and leaves nothing for poll() to deliver, yet it is still
    // counted as made.
    push.fail(FakePushProvider::Call::Register);
    EXPECT_FALSE(push.registerDevice());
    EXPECT_TRUE(push.setTags(Value::object({{"limba", "en"}})));
    std::vector<std::string> tokens;
    push.setRegistrationListener([&](const std::string& t) { tokens.push_back(t); });
    push.poll();
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(push.count(FakePushProvider::Call::OpenSettings), 1);
    EXPECT_EQ(push.count(FakePushProvider::Call::Register), 1);
    ASSERT_EQ(push.tagHistory.size(), 1u);
    EXPECT_EQ(push.tags().text("limba"), "en");

    // Turns true only if the callback gets both the selected flag and the body. The notification
    // arrives although registration failed, unlike in the local provider, where registration must
    // come first.
    bool selectedSeen = false;
    push.setNotificationListener([&](const PushNotification& n, bool selected) { selectedSeen = selected && n.body == "b"; });
    push.inject({"t", "b", Value::object()}, true);
    push.poll();
    EXPECT_TRUE(selectedSeen);
}

TEST(LocalPushProvider, KeepsTheAuthorisationInItsFileAndAsksAgainWhenTheFileIsNotUnderstood) {
    const std::string file = std::string(POKER_BINARY_DIR) + "/push-state-platform-test";
    // A file left by an earlier run could already hold an authorisation, so it goes first.
    std::remove(file.c_str());
    {
        // Scoped so that the first provider is gone before another reads the file, as after a
        // restart.
        LocalPushProvider first(file);
        ASSERT_TRUE(first.initialise());
        ASSERT_TRUE(first.setUpProvider("app-id", true));
        ASSERT_TRUE(first.requestAuthorisation());
        first.poll();
    }
    EXPECT_EQ(LocalPushProvider(file).authorisation(), PushAuthorisation::Authorised);
    std::string why;
    ASSERT_TRUE(writePrivateFile(file, "granted, trust me\n", why)) << why;
    // Text the provider does not recognise counts as no answer at all, so damage leads to a new
    // question and not to a permission.
    EXPECT_EQ(LocalPushProvider(file).authorisation(), PushAuthorisation::NotDetermined);
    EXPECT_EQ(LocalPushProvider().authorisation(), PushAuthorisation::NotDetermined) << "no file: this run only";
    std::remove(file.c_str());
}
