// `bowClass`: a bow thrown at a seat. The bow appears at the thrower's panel turned towards the
// target, shoots its arrow at its 50th frame (`addArrow`) and goes at its 100th; the arrow flies
// to the target panel without turning and, once there, plays its landing frames and goes.
#pragma once

#include <memory>
#include <optional>

#include "table/effects/BowClips.h"
#include "table/effects/BowShot.h"
#include "table/effects/ThrownEffect.h"

namespace table::effects {

class BowEffect final : public ThrownEffect {
public:
    static std::shared_ptr<BowEffect> create(app::WindowKit& kit);

    // Panels by spot: 0 to 7 for `u0` to `u7`, kOwnPanel for `u`; the pair picks the bow's turn.
    void breakIt(const seats::SeatPanelPtr& target, int targetSpot, const seats::SeatPanelPtr& thrower,
                 int throwerSpot);
    // The arrow at the bow, with the bow's turn, on its way to the target panel.
    void addArrow();

    const std::optional<BowShot>& shot() const { return shot_; }

    std::weak_ptr<seats::SeatPanel> clip;  // the target panel
    std::shared_ptr<BowClip> bomba;        // null once it is gone
    std::shared_ptr<ArrowClip> arrow;      // null before it is shot and once it is gone

private:
    explicit BowEffect(app::WindowKit& kit) : ThrownEffect(kit) {}
    void frame() override;
    void arrowLanded();

    std::optional<BowShot> shot_;
};

}  // namespace table::effects
