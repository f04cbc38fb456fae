/*
 * Mirrors the focused input field in an overlay at the top of the screen. A continuing queue
 * record runs frame(), which either takes over a newly focused field or copies the overlay's text
 * back into the held one. Steps without a focused input field, or after the soft keyboard has
 * closed, run down a counter that finally detaches the overlay. The held field is kept weakly, so
 * it may vanish at any time.
 */
#include "app/textinput/TextDisplay.h"

#include "app/Scene.h"
#include "platform/display/Stage.h"

namespace app {

namespace {
constexpr double kFieldX = 144, kFieldY = 36, kFieldWidth = 760, kFieldHeight = 44;
constexpr double kCloseSize = 40;
constexpr double kBackHeight = kFieldY * 2 + kFieldHeight;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is C3 A9, and only C3
// counts, giving 1.
int codePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::shared_ptr<TextDisplay> TextDisplay::create(WindowKit& kit) {
    return built(new TextDisplay(kit));
}

TextDisplay::TextDisplay(WindowKit& kit) : Window(kit) { setName("textd"); }

TextDisplay::~TextDisplay() = default;

void TextDisplay::build() {
    back = std::make_shared<platform::Sprite>();
    back->setName("back");
    back->graphics().beginFill(0x000000, 0.6);
    back->graphics().drawRect(0, 0, kDesignWidth, kBackHeight);
    back->graphics().endFill();
    addChild(back);

    txt = std::make_shared<platform::TextField>();
    txt->setName("txt");
    txt->setType(platform::TextFieldType::Input);
    txt->setBackground(true, 0xFFFFFF);
    txt->setBorder(true, 0x7A5A14);
    platform::TextFormat f;
    f.font = "Arial";
    f.size = 22;
    f.color = 0x202020;
    txt->setDefaultTextFormat(f);
    txt->setPosition(kFieldX, kFieldY);
    txt->setWidth(kFieldWidth);
    txt->setHeight(kFieldHeight);
    addChild(txt);

    std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
    xx = ui::CloseButton::create([weakSelf] {
        if (auto me = weakSelf.lock()) static_cast<TextDisplay&>(*me).removeIt();
    });
    xx->setName("xx");
    xx->setPosition(kFieldX + kFieldWidth + 16, kFieldY + (kFieldHeight - kCloseSize) / 2);
    addChild(xx);
}

void TextDisplay::initIt() { kit().addthread(self(), std::string(kStep), {}, kContinuu); }

void TextDisplay::reArrangeItems() {
    firstRun_ = false;
    stretchBackground(*back, kit().screen(), 0, 0, kDesignWidth, kBackHeight);
}

void TextDisplay::follow(const platform::TextField& field) {
    // The mask goes with the field it mirrors, before any text is copied.
    txt->setDisplayAsPassword(field.displayAsPassword());
    txt->setMaxChars(field.maxChars());
    txt->setRestrict(field.restrict());
}

void TextDisplay::frame() {
    // The first layout waits for the first step, unless reArrangeItems has already been called.
    if (firstRun_) reArrangeItems();
    platform::Stage* st = stage();
    auto focused = st ? std::dynamic_pointer_cast<platform::TextField>(st->focus()) : nullptr;
    if (softKeyClosed || !focused || !focused->isInput()) {
        removeIt();
        return;
    }
    auto held = firstField_.lock();
    // Edits go back only to a field that still exists, is on the stage and isn't the overlay's
    // own.
    bool heldLive = held && held.get() != txt.get() && held->onStage();
    if (focused != txt) {
        // A window field has the focus: take it over, also when it is another field than
        // the one held so far (the mirror follows the focus, mask and all).
        firstField_ = focused;
        follow(*focused);
        txt->setText(focused->text());
        // With the focus on `txt`, the next step takes the write-back branch instead of copying
        // the field again.
        st->setFocus(txt);
        txt->setCaretIndex(codePoints(txt->text()));
    } else if (heldLive) {
        // Repeated each step, so a change of masking or limits in the held field reaches the
        // overlay.
        follow(*held);
        if (held->text() != txt->text()) held->setText(txt->text());
    }
    // A step with a focused input field restarts the whole countdown.
    removeCounter = kRemoveCounter;
}

void TextDisplay::removeIt() {
    // From 10, eleven calls bring the counter to -1 and the twelfth removes the overlay.
    if (removeCounter < 0) forceremoveIt();
    else --removeCounter;
}

void TextDisplay::forceremoveIt() {
    // The record goes first, so no further step is queued for a detached overlay. The focus is
    // dropped only if `txt` has it, leaving another field's focus alone.
    kit().removethread(self(), kStep);
    if (xx) xx->setOnClick({});
    if (platform::Stage* st = stage(); st && st->focus() == txt) st->setFocus(nullptr);
    removeFromParent();
}

bool TextDisplay::invoke(std::string_view name, const platform::Value& args) {
    if (name == kStep) frame();
    else if (name == "initIt") initIt();
    else if (name == "removeIt") removeIt();
    else if (name == "forceremoveIt") forceremoveIt();
    else if (name == "softKeyCloseFunc") softKeyCloseFunc();
    else if (name == "reArrangeItems") reArrangeItems();
    else return Window::invoke(name, args);
    return true;
}

std::shared_ptr<TextDisplay> TextDisplay::open(WindowKit& kit) {
    if (!kit.android()) return nullptr;
    Scene& scene = kit.scene();
    auto& textd = scene.windows.textd;
    // A `textd` that is set but off the scene doesn't block a new overlay; it is replaced.
    if (textd && scene.contains(textd.window())) return nullptr;
    auto t = create(kit);
    textd.set(t);
    scene.addChild(t);
    t->initIt();
    return t;
}

}  // namespace app
