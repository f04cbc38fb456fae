/*
 * Builds one panel that serves five account changes. build creates the controls once, with empty
 * texts; one of the init methods then picks the mode and sets the texts and input limits, and has
 * to run before the button is of use. The button leads through confirm to the method of the
 * current mode, which checks the inputs and hands them to AccountChanges. Apart from the e-mail
 * change, the dialog stays open after sending, because the reply handlers look for it.
 */
#include "services/account/AccountDialog.h"

#include "app/notices/NoticeParts.h"
#include "app/textinput/TextDisplay.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "services/account/AccountChanges.h"

namespace services {

namespace {

using app::kDesignHeight;
using app::kDesignWidth;

// The panel in the middle of the design stage, its inner margin and the input width.
constexpr double kPanelW = 640, kPanelH = 400;
constexpr double kPanelX = (kDesignWidth - kPanelW) / 2, kPanelY = (kDesignHeight - kPanelH) / 2;
// The margin is taken off on both sides: 640 - 2 * 40 leaves 560 for labels and inputs.
constexpr double kMargin = 40, kInnerW = kPanelW - 2 * kMargin;
constexpr double kButtonW = 240, kButtonH = 56;

}  // namespace

std::shared_ptr<AccountDialog> AccountDialog::create(app::WindowKit& kit, AccountChanges& changes) {
    return built(new AccountDialog(kit, changes));
}

void AccountDialog::build() {
    setName("emailWIN");
    back = app::notices::makeBack();
    addChild(back);
    app::notices::addPanel(*this, kPanelX, kPanelY, kPanelW, kPanelH);

    const double left = kPanelX + kMargin;
    txt1 = app::ui::makeHtmlLabel("", kInnerW, 64, {.size = 20, .bold = true, .align = platform::TextAlign::Center});
    txt1->setName("txt1");
    txt1->setPosition(left, kPanelY + 28);
    addChild(txt1);
    txt2 = app::ui::makeLabel("", kInnerW, {.color = app::ui::theme::kButtonTop});
    txt2->setName("txt2");
    txt2->setPosition(left, kPanelY + 104);
    addChild(txt2);
    // The number becomes part of the names: "3" gives "backtxt3" for the frame and "txt3" for its
    // field, matching the member txt3 set below. The second input does the same with "5".
    input1 = addInput("3", kPanelY + 134);
    txt4 = app::ui::makeLabel("", kInnerW, {.color = app::ui::theme::kButtonTop});
    txt4->setName("txt4");
    txt4->setPosition(left, kPanelY + 190);
    addChild(txt4);
    input2 = addInput("5", kPanelY + 220);
    txt3 = input1->field();
    txt5 = input2->field();

    // The mode is read at the click, not here, so the init method can be called after the button
    // exists.
    but = app::ui::Button::create("", kButtonW, kButtonH, [this] { confirm(); });
    but->setName("but");
    but->labelField()->setName("txt");
    // Centred and measured from the panel's lower edge: 200 to the right of the panel's corner and
    // 400 - 56 - 36 = 308 below it.
    but->setPosition(kPanelX + (kPanelW - kButtonW) / 2, kPanelY + kPanelH - kButtonH - 36);
    addChild(but);
    xbut = app::notices::makeCloseButton("xbut", [this] { kill(); });
    xbut->setPosition(kPanelX + kPanelW - app::ui::theme::kCloseSize - 12, kPanelY + 12);
    addChild(xbut);
}

std::shared_ptr<app::ui::TextInput> AccountDialog::addInput(const std::string& number, double y) {
    auto input = app::ui::TextInput::create(kInnerW);
    input->setName("backtxt" + number);
    input->field()->setName("txt" + number);
    input->setPosition(kPanelX + kMargin, y);
    // Where the soft keyboard covers the lower screen, the text input takes over.
    input->field()->addEventListener(platform::events::kClick,
                                     [this](platform::Event&) { app::TextDisplay::open(kit()); });
    addChild(input);
    return input;
}

void AccountDialog::limit(app::ui::TextInput& input, int maxChars, bool password, const char* characters) {
    // All three properties are written on every call, so an input set up for another mode keeps no
    // password display or character limit from the mode before.
    input.field()->setMaxChars(maxChars);
    input.field()->setDisplayAsPassword(password);
    input.field()->setRestrict(characters);
}

void AccountDialog::setUp(Mode mode, int prompt, int label1, int label2, bool second) {
    mode_ = mode;
    setMessage(lang(prompt));
    txt2->setText(lang(label1));
    // A negative label2 means no second label: the text is emptied and the line hidden. The input
    // has its own switch, so a mode without a second value passes -1 and false together.
    txt4->setText(label2 >= 0 ? lang(label2) : std::string());
    txt4->setVisible(label2 >= 0);
    input2->setVisible(second);
    but->setLabel(lang(169));
}

void AccountDialog::initIt() {
    setUp(Mode::Email, 332, 333, 334, true);
    limit(*input1, kTextChars, false);
    limit(*input2, kTextChars, false);
}

void AccountDialog::initChangeUser() {
    setUp(Mode::UserName, 18, 170, -1, false);
    // Only a new name is held to kNameCharacters. initLogin limits just the length, so an existing
    // name with other characters can still be typed.
    limit(*input1, kNameChars, false, kNameCharacters);
}

// The player types the current password: a check that filled in its own answer would check nothing.
void AccountDialog::initChangePass() {
    // The first input is the current password and the second the new one; changePass passes them
    // on in this order.
    setUp(Mode::Password, 325, 328, 327, true);
    limit(*input1, kTextChars, true);
    limit(*input2, kTextChars, true);
}

void AccountDialog::initLogin() {
    setUp(Mode::LogIn, 75, 210, 211, true);
    limit(*input1, kNameChars, false);
    limit(*input2, kTextChars, true);
}

void AccountDialog::initDelete() {
    setUp(Mode::Delete, 323, 211, -1, false);
    // The single input is the account's password, and the second one is hidden, so it needs no
    // limits here.
    limit(*input1, kTextChars, true);
}

void AccountDialog::confirm() {
    switch (mode_) {
    case Mode::Email: butf(); break;
    case Mode::UserName: changeUser(); break;
    case Mode::Password: changePass(); break;
    case Mode::LogIn: changeLogin(); break;
    case Mode::Delete: deleteAccount(); break;
    }
}

void AccountDialog::butf() {
    const std::string again = secondInput();
    // An empty second input does nothing. An empty first one with a filled second counts as a
    // mismatch and shows text 335.
    if (again.empty()) return;
    if (again != firstInput()) {
        setMessage(lang(335));
        return;
    }
    changes_.changeEmail(again);
    // The dialog can close at once because the handler of the e-mail reply only reloads and writes
    // no message into it.
    kill();
}

void AccountDialog::changeUser() {
    // An empty name is ignored without a message. The dialog is not closed here: a failure text,
    // and the success of the change, both need it open when the reply arrives.
    if (!firstInput().empty()) changes_.changeUsername(firstInput());
}

void AccountDialog::changePass() {
    if (!firstInput().empty() && !secondInput().empty()) changes_.changePass(firstInput(), secondInput());
}

void AccountDialog::changeLogin() {
    if (!firstInput().empty() && !secondInput().empty()) changes_.changeLogin(firstInput(), secondInput());
}

void AccountDialog::deleteAccount() {
    if (!firstInput().empty()) changes_.deleteAccount(firstInput());
}

void AccountDialog::reArrangeItems(const app::ScreenOffsets& fit) {
    // Only the backdrop follows the screen; the panel and its controls keep their design
    // coordinates.
    app::notices::stretchBack(*back, fit);
}

}  // namespace services
