#include "app/ui/Blocker.h"

#include "app/ui/Theme.h"

namespace app::ui {

platform::SpritePtr makeBlocker(double width, double height, double alpha) {
    auto s = std::make_shared<platform::Sprite>();
    s->graphics().beginFill(theme::kBlocker, alpha);
    s->graphics().drawRect(0, 0, width, height);
    s->graphics().endFill();
    // Taps stop here; children (if any) are part of the blocker.
    s->setMouseChildren(false);
    for (const char* type : {platform::events::kMouseDown, platform::events::kMouseUp, platform::events::kClick})
        s->addEventListener(type, [](platform::Event& e) { e.stopPropagation(); });
    return s;
}

}  // namespace app::ui
