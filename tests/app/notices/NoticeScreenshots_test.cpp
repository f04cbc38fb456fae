// Headless renders of the information message, the leave confirmation and the prize notice
// in both languages, written under the build folder (screenshots/) to be looked at; the
// test checks that every text found its glyphs.
#include <gtest/gtest.h>

#include "app/InformationMessage.h"
#include "app/notices/Notice2Window.h"
#include "app/notices/RateWindow.h"
#include "app/notices/WinNotice.h"
#include "app/support/AppFixture.h"
#include "app/windows/WindowAnimator.h"
#include "platform/display/TextField.h"

namespace {

// One row holds all the words for one language. lang also ends each picture's file name and names
// the test instance, so it must differ between rows and contain only characters that gtest accepts
// in a test name.
struct Texts {
    const char* lang;
    const char* news;
    const char* remember;
    const char* close;
    const char* leaveQuestion;
    const char* leave;
    const char* stay;
    const char* prize;
};

// The Romanian row brings in letters with diacritics, so the glyph check covers more than plain
// ASCII.
const Texts kTexts[] = {
    {"en", "Tonight from 20:00 every table pays double points.", "Don't show again", "Close",
     "Do you really want to leave the table?", "Leave", "Stay", "Daily bonus"},
    {"ro", "Diseară de la 20:00 toate mesele dau puncte duble.", "Nu mai arăta", "Închide",
     "Sigur vrei să părăsești masa?", "Pleacă", "Rămâi", "Bonus zilnic"},
};

struct Shots : apptest::AppFixture, ::testing::WithParamInterface<Texts> {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        const Texts& t = GetParam();
        auto& l = scene().lists.langs;
        l[124] = t.leave;
        l[125] = t.stay;
    }
    void shoot(const std::string& name) {
        // One step runs before the save, so the picture comes from a frame made after the window
        // was set up.
        runtime.step();
        std::string error;
        // A failed save is reported with its message but does not end the test, so the glyph check
        // still runs.
        EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath(name), &error)) << error;
        EXPECT_EQ(apptest::unknownGlyphs(scene()), 0) << name;
    }
};

TEST_P(Shots, InformationMessage) {
    const Texts& t = GetParam();
    app::informationMessage m;
    m.text = t.news;
    m.id = "501";
    m.link1 = 1;
    m.link2 = 0;
    m.closePossible = 1;
    m.text1 = t.remember;
    m.text2 = t.close;
    auto w = app::RateWindow::addInformationWin(kit(), m);
    ASSERT_TRUE(w);
    shoot(std::string("information-") + t.lang);
}

TEST_P(Shots, LeaveConfirmation) {
    const Texts& t = GetParam();
    auto w = app::Notice2Window::create(kit());
    scene().addChild(w);
    w->iesireFunc();
    // The question is written after iesireFunc, which prepares the notice for leaving, so it
    // replaces any text that call left in the field.
    w->txt->setText(t.leaveQuestion);
    w->hideCheckBoxes();
    shoot(std::string("confirmation-") + t.lang);
}

TEST_P(Shots, PrizeNotice) {
    const Texts& t = GetParam();
    scene().flags.sndAllow = false;
    auto w = app::WinNotice::show(kit(), 12345, t.prize);
    scene().windowAnimator().animateWindow(nullptr);  // at its home at once, for the picture
    // With the slot stopped, the count moves only through the calls below. Thirty are more than
    // the 21 steps this amount needs, and the surplus calls must leave the final text alone.
    root->timer()->stopInterval(app::WinNotice::kCountSlot);
    for (int i = 0; i < 30; ++i) w->calc();
    // Thousands are shortened to one decimal, so 12345 reads $12.3k.
    EXPECT_EQ(w->t4->text(), "$12.3k");
    shoot(std::string("prize-") + t.lang);
}

// The generator turns the language into the instance name, so a failure shows as en or ro instead
// of a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, Shots, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.lang); });

}  // namespace
