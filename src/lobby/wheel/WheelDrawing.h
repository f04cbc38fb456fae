// The drawings of the bonus wheel, in the house theme: the disc with its twelve coloured
// sectors, their prizes written along the radius and the pegs between them, drawn once into a
// picture that the window turns; the fixed frame around it with its lights; the pointer at the
// top; and the spin button, a gold hub in the middle whose tap area is the whole disc, with a
// ready and a spinning face. Each sector is drawn where the wheel's angle shows it under the
// pointer: sector N sits under the pointer while the wheel's rotation lies in N's span.
#pragma once

#include <memory>

#include "app/ui/Button.h"
#include "platform/display/DisplayObjectContainer.h"

namespace lobby::wheel {

inline constexpr double kDiscRadius = 220;   // the sectors
inline constexpr double kFrameRadius = 252;  // the outer edge of the fixed frame
inline constexpr double kHubRadius = 54;

// The disc, centred on 0, 0, as a sprite of drawings and labels (to be drawn into a picture).
platform::SpritePtr makeDisc();
// The disc drawn into a picture `scale` pixels a unit, shown at its size in units and centred
// on 0, 0: a bitmap inside the returned sprite.
platform::SpritePtr makeDiscPicture(double scale);
// The fixed frame with its lights, beneath the disc, centred on 0, 0; takes no taps.
platform::SpritePtr makeFrame();
// The pointer above the disc at its top, the wheel's centre at 0, 0; takes no taps.
platform::SpritePtr makePointer();

// `but`: a round button as large as the disc; its face is the hub.
class SpinButton : public app::ui::Button {
public:
    static std::shared_ptr<SpinButton> create(Handler onClick);
    // The spinning face: the hub darkened, its arrow gone.
    void setSpinning(bool on);
    bool spinning() const { return spinning_; }

protected:
    SpinButton();
    void drawFace(platform::Graphics& g, bool pressed) const override;

private:
    bool spinning_ = false;
};

}  // namespace lobby::wheel
