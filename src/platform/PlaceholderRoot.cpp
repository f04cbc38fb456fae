// The default root: a dark green background over the whole stage and the 1088 x 640
// design area centred on it. Weak, so the application's own buildRoot replaces it.
#include <memory>

#include "platform/RootBuilder.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"

namespace platform {

namespace {

constexpr double kDesignWidth = 1088;
constexpr double kDesignHeight = 640;

// Runs once when the root is built and again on each resize. The clear comes first because the
// background is drawn anew at the current stage size; the design shape keeps its drawing and is
// only moved.
void layout(Stage& stage, Shape& background, Shape& design) {
    background.graphics().clear();
    background.graphics().beginFill(0x0B3D1E);
    background.graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    background.graphics().endFill();
    // A 1280 x 720 stage puts the design area at (96, 40). On a smaller stage the offset turns
    // negative, so the area is cut equally on both sides: a width of 1000 gives -44.
    design.setPosition((stage.stageWidth() - kDesignWidth) / 2, (stage.stageHeight() - kDesignHeight) / 2);
}

}  // namespace

__attribute__((weak)) void buildRoot(Runtime& runtime, const Settings&) {
    Stage& stage = runtime.stage();
    auto root = std::make_shared<Sprite>();
    root->setName("root");
    auto background = std::make_shared<Shape>();
    auto design = std::make_shared<Shape>();
    design->graphics().lineStyle(2, 0x2E7D4F);
    design->graphics().beginFill(0x145A32);
    design->graphics().drawRoundRect(0, 0, kDesignWidth, kDesignHeight, 24);
    design->graphics().endFill();
    root->addChild(background);
    root->addChild(design);
    stage.addChild(root);
    layout(stage, *background, *design);
    // The listener holds weak pointers so that it does not keep the shapes alive; once either is
    // gone, a resize does nothing.
    std::weak_ptr<Shape> bg = background, ds = design;
    stage.addEventListener(events::kResize, [&stage, bg, ds](Event&) {
        auto b = bg.lock();
        auto d = ds.lock();
        if (b && d) layout(stage, *b, *d);
    });
}

}  // namespace platform
