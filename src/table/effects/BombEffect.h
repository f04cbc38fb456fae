// `boomClass`: a bomb thrown at a seat. The bomb flies from the thrower's panel to the target's,
// turning as it goes, while its fuse burns; on the flame's last frame (`breakIt2`) the target
// panel is drawn into a picture and cut into eight masked, bloodied pieces that drift apart and
// slow down, hold still, fade out, and then the panel shows again.
#pragma once

#include <array>
#include <memory>

#include "table/effects/BombClip.h"
#include "table/effects/BombThrow.h"
#include "table/effects/ThrownEffect.h"

namespace table::effects {

class BombEffect final : public ThrownEffect {
public:
    // The pieces' speeds are drawn from `random` now, the sparks' turns and frames as they go.
    static std::shared_ptr<BombEffect> create(app::WindowKit& kit, RandomFraction random);

    // Starts the flight from the thrower's panel to the target's; the effect must be on the stage.
    void breakIt(const seats::SeatPanelPtr& target, const seats::SeatPanelPtr& thrower);
    // The burst: the pieces in place of the target panel, which is hidden until they are gone.
    void breakIt2();

    const BombThrow& state() const { return state_; }

    std::weak_ptr<seats::SeatPanel> clip;  // the target panel
    std::shared_ptr<BombClip> bomba;       // null once it burst
    std::array<platform::SpritePtr, kPieceCount> pieces{};  // `clip1` ... `clip8`, null until the burst

private:
    BombEffect(app::WindowKit& kit, RandomFraction random);
    void frame() override;
    void movePieces();
    void panelBack();

    RandomFraction random_;
    BombThrow state_;
};

}  // namespace table::effects
