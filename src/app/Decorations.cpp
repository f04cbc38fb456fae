/*
 * Builds four small animated or clickable display objects entirely from drawing commands. Each
 * create function draws the shapes, then registers a listener on the object itself, so that frame
 * events or clicks drive it with no help from its owner. The spinners change a rotation, while the
 * drip and the check box keep their state as the current frame of a clip.
 */
#include "app/Decorations.h"

#include <cmath>
#include <random>

#include "app/ui/Theme.h"
#include "platform/display/Shape.h"

namespace app {

using platform::Event;
namespace events = platform::events;

std::shared_ptr<Spinner> Spinner::create(double radius) {
    auto s = std::make_shared<Spinner>();
    s->setName("rotating_load_163");
    auto& g = s->graphics();
    // Twelve dots fading round the circle.
    for (int i = 0; i < 12; ++i) {
        double a = i * 3.14159265358979 / 6;
        // Opacity climbs from 0.25 at the first dot to 1.0 at the twelfth; i = 5 gives about 0.59.
        g.beginFill(ui::theme::kSpinner, 0.25 + 0.75 * i / 11.0);
        g.drawCircle(radius * std::cos(a), radius * std::sin(a), radius / 6);
        g.endFill();
    }
    // The listener captures a raw pointer because the object holds the listener; a shared pointer
    // there would make the object own itself and never be freed.
    Spinner* self = s.get();
    s->addEventListener(events::kEnterFrame, [self](Event&) { self->setRotation(self->rotation() + kDegreesPerFrame); });
    return s;
}

std::shared_ptr<ChipSpinner> ChipSpinner::create(double radius) {
    auto s = std::make_shared<ChipSpinner>();
    s->setName("chipMovieGraph_136");
    s->chip_ = std::make_shared<platform::Sprite>();
    s->chip_->setName("chip");
    auto& g = s->chip_->graphics();
    g.beginFill(0xB3261E);
    g.drawCircle(0, 0, radius);
    g.endFill();
    g.beginFill(0xFFFFFF);
    for (int i = 0; i < 6; ++i) {
        double a = i * 3.14159265358979 / 3;
        g.drawCircle(radius * 0.8 * std::cos(a), radius * 0.8 * std::sin(a), radius / 7);
    }
    g.endFill();
    s->addChild(s->chip_);
    // Only the child turns, so the outer sprite's own rotation stays free for the layout. `chip_`
    // keeps the child alive for the listener.
    platform::Sprite* chip = s->chip_.get();
    s->addEventListener(events::kEnterFrame, [chip](Event&) { chip->setRotation(chip->rotation() + kDegreesPerFrame); });
    return s;
}

std::shared_ptr<Drip> Drip::create(Pick pick) {
    auto d = std::make_shared<Drip>();
    d->setName("picatura_11");
    if (!pick) {
        // The engine is shared because the lambda's call operator is const and could not advance
        // an engine held by value; copies of `pick` also draw from one sequence.
        auto engine = std::make_shared<std::minstd_rand>(std::random_device{}());
        pick = [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
    }
    d->pick_ = std::move(pick);
    // A drop that falls and fades over the frames.
    for (int f = 1; f <= kFrames; ++f) {
        // Each frame has its own shape: frame 1 is opaque at y = 2, frame 31 has about 0.03
        // opacity at y = 62.
        auto drop = std::make_shared<platform::Shape>();
        drop->graphics().beginFill(0x9BD3FF, 1.0 - (f - 1) / double(kFrames));
        drop->graphics().drawEllipse(-3, f * 2.0, 6, 9);
        drop->graphics().endFill();
        d->addFrame({drop});
    }
    Drip* self = d.get();
    d->addEventListener(events::kEnterFrame, [self](Event&) { self->advance(); });
    return d;
}

void Drip::advance() {
    // The random jump waits for the first frame event and happens once. It excludes frame 1, which
    // is reached later by wrapping round from frame 31.
    if (!started_) {
        started_ = true;
        gotoAndStop(pick_(2, kFrames));
        return;
    }
    gotoAndStop(currentFrame() >= totalFrames() ? 1 : currentFrame() + 1);
}

std::shared_ptr<CheckBox> CheckBox::create(double size) {
    auto c = std::make_shared<CheckBox>();
    c->setName("ccheckbox_45");
    auto box = [size](bool tick) {
        auto s = std::make_shared<platform::Shape>();
        auto& g = s->graphics();
        g.lineStyle(2, ui::theme::kFieldBorder);
        g.beginFill(ui::theme::kFieldBackground);
        g.drawRoundRect(0, 0, size, size, 6);
        g.endFill();
        if (tick) {
            g.lineStyle(4, 0x1E7A3C);
            g.moveTo(size * 0.2, size * 0.5);
            g.lineTo(size * 0.42, size * 0.75);
            g.lineTo(size * 0.8, size * 0.25);
        }
        return s;
    };
    // The order matters: checked() reads frame 2 as ticked, so the empty box must be added first.
    c->addFrame({box(false)});
    c->addFrame({box(true)});
    CheckBox* self = c.get();
    c->addEventListener(events::kClick, [self](Event&) { self->gotoAndStop(self->currentFrame() == 1 ? 2 : 1); });
    return c;
}

}  // namespace app
