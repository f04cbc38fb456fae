// The how-to-play tutorial: its opener, its labels and texts by language, its button stepping
// forward to the last step, and the way out at any step through the back navigation into the
// reload of the start-up data. Headless pictures of every step in both languages are written
// under the build folder (screenshots/) to be looked at.
#include "lobby/tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingOverlay.h"
#include "lobby/main_menu/FirstWindow.h"
#include "lobby/tutorial/TutorialTexts.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

namespace lobby {
namespace {

using platform::Value;

struct TutorialTest : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        menu = std::make_unique<app::WindowSlot<app::Window>>(kit().windows(), FirstWindow::kRules);
        tutorial = std::make_unique<Tutorial>(kit());
    }
    // The main menu as a plain window in the menu's slot, on the scene.
    void showMenu() { show(*menu, apptest::plainWindow(kit())); }
    DemoWindow& window() { return *tutorial->demowin.get(); }
    void tap(const platform::DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    void pressNext() { tap(*window().next); }
    std::string nextLabel() { return window().next->label(); }

    std::unique_ptr<app::WindowSlot<app::Window>> menu;
    std::unique_ptr<Tutorial> tutorial;
};

TEST_F(TutorialTest, OpeningTakesTheOverlayAwayAtOnceClosesTheMenuAndMarksTheTutorialSeen) {
    showMenu();
    scene().showLoading();
    tutorial->addDemo();
    // At once, without waiting for the queue.
    EXPECT_FALSE(scene().loading().shown());
    EXPECT_FALSE(menu->shown());
    ASSERT_TRUE(tutorial->demowin.shown());
    EXPECT_EQ(window().currentFrame(), 1);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lademo");
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1) << "the back button on top";
    EXPECT_TRUE(scene().flags.vazutDemo);
    EXPECT_EQ(store.flushed(app::Scene::kStoreName)["vazutDemo"], Value(true));

    // A store that cannot be written still opens it, seen for this run.
    tutorial->demowin.remove();
    scene().flags.vazutDemo = false;
    store.failFlushes(1);
    tutorial->addDemo();
    EXPECT_TRUE(tutorial->demowin.shown());
    EXPECT_TRUE(scene().flags.vazutDemo);
}

TEST_F(TutorialTest, LabelsAndTextsAreRomanianForRoAndEnglishForAnyOtherLanguage) {
    struct Case {
        const char* limba;
        const char* titlu;
        const char* tt;
        const char* t1;
        const char* t10;
        const char* next;
        const char* bettingWord;  // the betting step points at the slider, or at BET and RAISE
    } cases[] = {
        {"ro", "Cum se joaca?", "Tipuri de maini:", "1. Chinta roiala", "10. Carte mare", "Continua..", "BET si RAISE"},
        {"en", "How to play", "Poker hands:", "1. Royal flush", "10. High card", "Next..", "slider"},
        {"hu", "How to play", "Poker hands:", "1. Royal flush", "10. High card", "Next..", "slider"},
        {"", "How to play", "Poker hands:", "1. Royal flush", "10. High card", "Next..", "slider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limba);
        scene().identity.limba = c.limba;
        tutorial->addDemo();
        DemoWindow& w = window();
        EXPECT_EQ(w.titlu->text(), c.titlu);
        EXPECT_EQ(w.tt->text(), c.tt);
        EXPECT_EQ(w.t.front()->text(), c.t1);
        EXPECT_EQ(w.t.back()->text(), c.t10);
        EXPECT_EQ(w.txt3()->text(), c.next);
        EXPECT_NE(w.txt1->text().find("PREFLOP"), std::string::npos);
        EXPECT_EQ(w.txt1->htmlText(), stepTexts(c.limba, 1).txt1);
        pressNext();
        EXPECT_NE(w.txt1->text().find(c.bettingWord), std::string::npos) << w.txt1->text();
        EXPECT_EQ(w.t[4]->text(), tutorialLabels(c.limba).hands[4]);
    }
}

TEST_F(TutorialTest, TheButtonGoesForwardOneStepAPressAndReadsTheFinalLabelFromStepSixOn) {
    for (const char* limba : {"ro", "en"}) {
        SCOPED_TRACE(limba);
        scene().identity.limba = limba;
        const std::string final = std::string(limba) == "ro" ? "Hai la joc" : "PLAY";
        tutorial->addDemo();
        for (int step = 1; step <= 6; ++step) {
            EXPECT_EQ(window().currentFrame(), step);
            EXPECT_NE(nextLabel(), final) << step;
            EXPECT_EQ(window().txt1->htmlText(), stepTexts(limba, step).txt1) << step;
            pressNext();
        }
        EXPECT_EQ(window().currentFrame(), 7);
        EXPECT_EQ(nextLabel(), final);
        EXPECT_EQ(window().txt2->text(), "") << "the summary has one text";
        EXPECT_EQ(startup.mobilInits, 0) << "nothing left the tutorial yet";
    }
}

TEST_F(TutorialTest, TheLastButtonAndTheBackKeyAtAnyStepCloseItAndReloadTheStartupData) {
    struct Case {
        int step;
        bool backKey;
    } cases[] = {{1, true}, {4, true}, {6, true}, {7, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + (c.backKey ? " back key" : " button"));
        showMenu();
        tutorial->addDemo();
        for (int i = 1; i < c.step; ++i) pressNext();
        ASSERT_EQ(window().currentFrame(), c.step);
        const int reloads = startup.mobilInits;
        auto shownWindow = tutorial->demowin.get();
        if (c.backKey) runtime.stage().keyDown(platform::keys::kBack);
        else pressNext();
        EXPECT_FALSE(shownWindow->onStage());
        EXPECT_FALSE(tutorial->demowin);
        // The menu was closed by the opener: the same press goes on to the way back.
        EXPECT_EQ(startup.mobilInits, reloads + 1);
    }
}

// Every step in both languages: the texts find their glyphs and fit their boxes.
TEST_F(TutorialTest, EveryStepInBothLanguagesDrawsItsTextsWithinTheirBoxes) {
    const auto dir = std::filesystem::path(POKER_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    for (const char* limba : {"ro", "en"}) {
        scene().identity.limba = limba;
        tutorial->addDemo();
        for (int step = 1; step <= 7; ++step) {
            SCOPED_TRACE(std::string(limba) + " step " + std::to_string(step));
            DemoWindow& w = window();
            for (const auto& field : {w.txt1, w.txt2, w.titlu, w.tt})
                EXPECT_LE(field->textHeight(), field->height() - 2 * platform::TextField::kGutter) << field->text();
            for (const auto& field : w.t) EXPECT_LE(field->textWidth(), field->width()) << field->text();
            EXPECT_LE(w.txt3()->textWidth(), w.next->buttonWidth());
            const auto name = "tutorial-" + std::string(limba) + "-" + std::to_string(step) + ".png";
            std::string error;
            EXPECT_TRUE(platform::writePng(runtime.renderToImage(), (dir / name).string(), &error)) << error;
            EXPECT_EQ(apptest::unknownGlyphs(scene()), 0);
            if (step < 7) pressNext();
        }
    }
}

}  // namespace
}  // namespace lobby
