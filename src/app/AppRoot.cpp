/*
 * Builds the root of the display tree and keeps it running. After create has wired the background,
 * the scene and a plain advert object, start records the screen and scene sizes, fits the scene to
 * them, arms the timers and ends with the scene's first frame script. From then on the enter-frame
 * event runs deferred calls and tween steps, the 100 ms timer counts intervals down, and stage
 * resizes fit the scene again. The fitting struct carries the measurements and offsets from one
 * fit to the next.
 */
#include "app/AppRoot.h"

#include <exception>

#include "app/AdvertObject.h"
#include "app/MouseEventClass.h"
#include "app/NamedCall.h"
#include "app/Scene.h"
#include "app/ScreenFit.h"
#include "app/Timers.h"
#include "app/ui/Panel.h"
#include "platform/Log.h"
#include "platform/display/Stage.h"

namespace app {

namespace {

platform::DisplayObjectPtr standIn(const char* name) {
    auto node = std::make_shared<platform::Sprite>();
    node->setName(name);
    return node;
}

}  // namespace

// The scene takes a shared pointer to the root, which does not exist yet inside the constructor,
// so the children are made here. The background is added first and lies under the scene.
std::shared_ptr<AppRoot> AppRoot::create(AppEnvironment env) {
    std::shared_ptr<AppRoot> root(new AppRoot(env));
    root->backUI = ui::makeArea(kDesignWidth, kDesignHeight, 0x0b3d2e);
    root->backUI->setName("backUI");
    root->addChild(root->backUI);
    // The root took its own copy of env above; this is the last use of the parameter, so it can be
    // moved.
    root->scena_ = std::make_shared<Scene>(std::move(env), root, root->config_);
    root->scena_->buildLayout();
    root->addChild(root->scena_);
    // A plain advert object stands in until the online services give theirs.
    auto advert = std::make_shared<AdvertObject>();
    advert->setName("lll");
    root->setAdvertObject(advert);
    return root;
}

// config_ is read through env_, so env_ must stay declared before config_ in the class: members
// are initialised in declaration order.
AppRoot::AppRoot(AppEnvironment env) : env_(std::move(env)), config_(AppConfig::fromSettings(env_.settings)) {
    setName("appRoot");
}

// The old object leaves the tree before its pointer is replaced, so two advert objects never hang
// under the root through this call. Null is accepted and leaves none.
void AppRoot::setAdvertObject(std::shared_ptr<AdvertObject> advert) {
    if (lll) lll->removeFromParent();
    lll = std::move(advert);
    if (lll) addChild(lll);
}

// The timer callbacks and the resize listener capture a bare `this`, so they must be gone before
// the root is. An id of 0 means nothing was armed.
AppRoot::~AppRoot() {
    if (interval) env_.timers.cancel(interval);
    if (startState.startAction) env_.timers.cancel(startState.startAction);
    if (resizeSource_ && resizeListener_) resizeSource_->removeEventListener(resizeListener_);
}

// A second call does nothing. The root must already be on the stage: without one, no stage reaches
// the device service and no resize listener is added.
void AppRoot::start() {
    if (started_) return;
    started_ = true;
    takeTheScreen();
    timer_ = std::make_shared<Timers>(env_.timers);
    addChild(timer_);
    rememberTheSceneLayout();
    // The queues: the pass on every frame of the root, the tick every 100 ms.
    addEventListener(platform::events::kEnterFrame, [this](platform::Event&) { handlethread(); });
    interval = env_.timers.repeat(DeferredQueue::kTickMs, [this] { handleinterval(); });
    startFitting();
    if (lll) lll->setVisible(false);  // the advert object stays hidden
    resetStartAction();
    if (!pC) pC = standIn("pC");
    addChild(pC);
    // The loading overlay at once, the start action in 3000 ms.
    scena_->showLoading();
    startActionSoon(kStartActionMs);
    setUpBilling();
    startMouseUpRegistry();
    copyStoreLinks();
    // Then the scene's first frame script.
    scena_->firstFrame();
    platform::log::info("app", std::string("scene started, loading overlay ") +
                                   (scena_->windows.loading && scena_->windows.loading->onStage() ? "shown" : "hidden") +
                                   ", start action armed");
}

// The full-screen service gets the stage; the screen size is read once.
void AppRoot::takeTheScreen() {
    if (auto* st = stage()) env_.device.setFullScreenStage(st->self());
    auto screen = env_.device.screenSize();
    fitting.RealWidth = screen.width;
    fitting.RealHeight = screen.height;
    alignToStage();
}

// The scene as laid out, no device key, and the design size until fitting says otherwise.
void AppRoot::rememberTheSceneLayout() {
    // Measured before the first fit scales the scene. Every fit starts again from these numbers,
    // so scales do not multiply from one resize to the next.
    fitting.scenaw = scena_->width();
    fitting.scenah = scena_->height();
    fitting.scenax = scena_->x();
    fitting.scenay = scena_->y();
    startState.iHaveUniqueId = false;
    startState.UniqueId.clear();
    fitting.currentX = 0;
    fitting.currentY = 0;
    fitting.currentWidth = 960;
    fitting.currentHeight = 640;
}

// Fitting starts afresh, with the root's background hidden under the scene's, and follows
// every resize of the screen.
void AppRoot::startFitting() {
    fitting.nuMaiFacResize = false;
    fitting.offSetX = 0;
    fitting.offSetY = 0;
    backUI->setVisible(false);
    fitting.backUIx = backUI->x();
    fitting.backUIy = backUI->y();
    if (auto* st = stage()) {
        resizeSource_ = st;
        resizeListener_ = st->addEventListener(platform::events::kResize, [this](platform::Event&) {
            alignToStage();
            stageResized();
        });
    }
    // Called directly rather than through stageResized, which would also arm the start action with
    // its shorter period.
    ResizeStage();
}

void AppRoot::resetStartAction() {
    startState.startRetrys = 0;
    startState.STARTED = false;
    startState.gotLogin = false;
    startState.playId = "-1";
    startState.playName = "-1";
}

// The products and their default prices; vibration asked for once (a failure only means none).
void AppRoot::setUpBilling() {
    // The two arrays share one order: index 3 pairs the 250k product with EUR 4.49. Reordering one
    // means reordering the other.
    billing.pachet = config_.products;
    billing.productPrice = config_.defaultPrices;
    billing.storePublicKey = config_.storePublicKey;
    billing.storeInitialized = false;
    try {
        (void)env_.vibrator.supported();
    } catch (const std::exception& e) {
        platform::log::info("app", std::string("vibration unavailable: ") + e.what());
    }
}

// The mouse-up registry, traced for the debug accounts.
void AppRoot::startMouseUpRegistry() {
    mouseEvent = std::make_shared<MouseEventClass>();
    // Held weakly so the trace does not keep the scene alive; once the scene is gone, lines are
    // dropped.
    std::weak_ptr<Scene> scene = scena_;
    mouseEvent->setTrace([scene](const std::string& line) {
        auto s = scene.lock();
        if (s && s->isDebugAccount()) platform::log::debug("mouseEvent", line);
    });
    addChild(mouseEvent);
    mouseEvent->initIt();
}

void AppRoot::copyStoreLinks() {
    storeLinks.PLAY_APP_ID = config_.PLAY_APP_ID;
    storeLinks.PLAY_STORE_BASE_URI = config_.PLAY_STORE_BASE_URI;
    storeLinks.PLAY_REVIEW = config_.PLAY_REVIEW;
    storeLinks.APPLE_APP_ID = config_.APPLE_APP_ID;
    storeLinks.APP_STORE_BASE_URI = config_.APP_STORE_BASE_URI;
}

// With a 960 by 640 design, a 1280 by 720 stage puts the root at (160, 40). A stage smaller than
// the design gives negative positions, which keep it centred.
void AppRoot::alignToStage() {
    // One stage unit is one pixel and the design area sits at the centre of the screen.
    if (auto* st = stage()) setPosition((st->stageWidth() - kDesignWidth) / 2, (st->stageHeight() - kDesignHeight) / 2);
}

// A frame that fails these checks is skipped whole: queued calls wait and tweens stand still.
// Deferred calls run before the tween step, so what they change is in place for it.
void AppRoot::handlethread() {
    if (!scena_ || !scena_->onStage() || !scena_->flags.activeWindow) return;
    queue_.runPass();
    scena_->onFrameActions();
}

void AppRoot::handleinterval() { queue_.tick(); }

// Does nothing in a debug build or once stopResize has been called.
void AppRoot::ResizeStage() {
    if (config_.debugBuild || fitting.nuMaiFacResize) return;
    ScreenFitInput in;
    in.RealWidth = fitting.RealWidth;
    in.RealHeight = fitting.RealHeight;
    in.scenaw = fitting.scenaw;
    in.scenah = fitting.scenah;
    in.scenax = fitting.scenax;
    in.scenay = fitting.scenay;
    in.backUIx = fitting.backUIx;
    in.backUIy = fitting.backUIy;
    if (auto* st = stage()) {
        auto shown = st->getBounds(nullptr);
        in.shownWidth = shown.width;
        in.shownHeight = shown.height;
    }
    in.offSetX = fitting.offSetX;
    in.offSetY = fitting.offSetY;
    auto out = fitScreen(in);

    fitting.resolutionX = out.resolutionX;
    fitting.resolutionY = out.resolutionY;
    // The width and its x are used as a pair: a result with backWidth set must have backX set too,
    // and likewise for the height and y below.
    if (out.backWidth) {
        backUI->setWidth(*out.backWidth);
        backUI->setX(*out.backX);
    }
    if (out.backHeight) {
        backUI->setHeight(*out.backHeight);
        backUI->setY(*out.backY);
    }
    // An empty result leaves the scene, the advert object and the current area as they were,
    // though the resolution and background above have already been updated.
    if (out.sceneWidth <= 0 || out.sceneHeight <= 0) return;
    scena_->setScale(out.scale);
    scena_->setPosition(out.sceneX, out.sceneY);
    // These offsets go back in as input to the next fit.
    fitting.offSetX = out.offSetX;
    fitting.offSetY = out.offSetY;
    // The advert object is a sibling of the scene, not its child, so it has to be given the same
    // position and scale by hand.
    if (lll) {
        lll->setPosition(out.sceneX, out.sceneY);
        lll->setScale(out.scale);
    }
    fitting.currentX = out.sceneX;
    fitting.currentY = out.sceneY;
    fitting.currentWidth = out.sceneWidth;
    fitting.currentHeight = out.sceneHeight;
}

// Until the start action has succeeded in setting STARTED, each resize restarts its wait: resizes
// at 0 and 500 ms put the first firing at 1300 ms. The 800 ms period then also replaces 3000 ms
// for the repeats.
void AppRoot::stageResized() {
    ResizeStage();
    if (!startState.STARTED) startActionSoon(kStartActionAfterResizeMs);
}

// Ends fitting and swaps the scene's background for the root's. The scene rearranges its items
// only when its own background was still on the stage, so a repeated call merely sets the flag
// again.
void AppRoot::stopResize() {
    fitting.nuMaiFacResize = true;
    auto sceneBack = scena_ ? scena_->backUI : nullptr;
    if (sceneBack && sceneBack->onStage()) {
        sceneBack->removeFromParent();
        scena_->reArrangeItems();
        backUI->setVisible(true);
    }
}

// The old timer is cancelled first so that only one start-action timer runs. It repeats until
// cancelled, not just once.
void AppRoot::startActionSoon(int periodMs) {
    if (startState.startAction) env_.timers.cancel(startState.startAction);
    startState.startAction = env_.timers.repeat(periodMs, [this] { startActionF(); });
}

void AppRoot::startActionF() {
    runContained("startActionF", [this] { scena_->links().startup().startActionF(); });
}

}  // namespace app
