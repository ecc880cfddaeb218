#include "platform/display/DisplayHost.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/FingerEvent.h"
#include "platform/runtime/Trace.h"

namespace display {

DisplayHost::DisplayHost(runtime::Application& app, float stageWidth, float stageHeight, RootFactory rootFactory)
    : mApp(app), mStage(std::make_shared<Stage>(stageWidth, stageHeight)), mRenderer(app.renderer()),
      mRootFactory(std::move(rootFactory))
{
    sCurrent = this;
    mListenerIds.push_back(mApp.onFrame([this](double dt) { frame(dt); }));
    mListenerIds.push_back(mApp.onFinger([this](const runtime::FingerEvent& event) { finger(event); }));
    // Losing focus ends every touch: the finger that was down will never be seen going up.
    mListenerIds.push_back(mApp.onDeactivate([this] { mStage->touchProcessor().cancelAll(); }));
    mListenerIds.push_back(mApp.onRenderReset([this] { mRenderer.handleDeviceReset(); }));
    mApp.setDrawHandler([this](SDL_Renderer* target) { draw(target); });
    mApp.setRedrawQuery([this] { return redrawWanted(); });
    mApp.setIdleQuery([this] { return isIdle(); });
}

DisplayHost::~DisplayHost()
{
    for (std::uint64_t id : mListenerIds)
        mApp.removeListener(id);
    mApp.setDrawHandler({});
    mApp.setRedrawQuery({});
    mApp.setIdleQuery({});
    mJuggler.purge();
    mStage->dispose();
    if (sCurrent == this)
        sCurrent = nullptr;
}

void DisplayHost::onRootCreated(std::function<void(DisplayObject& root)> listener)
{
    if (mRoot)
        listener(*mRoot);
    else
        mRootListeners.push_back(std::move(listener));
}

void DisplayHost::start()
{
    if (!mStarted)
        ChangeMark::raise();
    mStarted = true;
}

bool DisplayHost::isIdle() const
{
    // Before the root exists the next frame makes it.
    if (!mRoot)
        return false;
    return !mStarted || (mJuggler.size() == 0 && mStage->frameListenersHere() == 0);
}
bool DisplayHost::hasVirtualClock() const { return mApp.isHeadless(); }
void DisplayHost::stop() { mStarted = false; }

float DisplayHost::contentScaleFactor() const
{
    return mStage->stageWidth() > 0 ? static_cast<float>(mApp.pixelWidth()) / mStage->stageWidth() : 1.0f;
}

Point DisplayHost::toStage(float pixelX, float pixelY) const
{
    const float scale = contentScaleFactor();
    return {pixelX / scale, pixelY / scale};
}

animation::Juggler& DisplayHost::sharedJuggler()
{
    static animation::Juggler standalone;
    return sCurrent ? sCurrent->mJuggler : standalone;
}

void DisplayHost::frame(double dt)
{
    if (!mRoot && mRootFactory) {
        // The root arrives with the first frame, after the code that made the host has returned.
        const RootFactory factory = std::move(mRootFactory);
        mRootFactory = nullptr;
        mRoot = factory();
        if (mRoot) {
            mStage->addChildAt(mRoot, 0);
            const auto listeners = std::move(mRootListeners);
            mRootListeners.clear();
            for (const auto& listener : listeners)
                listener(*mRoot);
        }
    }
    if (!mStarted)
        return;
    mClock += dt;
    mStage->touchProcessor().setTime(mClock);
    mStage->advanceTime(dt);
    mJuggler.advanceTime(dt);
}

void DisplayHost::finger(const runtime::FingerEvent& event)
{
    TouchProcessor& touches = mStage->touchProcessor();
    const Point position = toStage(event.x, event.y);
    switch (event.phase) {
    case runtime::FingerEvent::Phase::Down:
        touches.began(event.id, position);
        break;
    case runtime::FingerEvent::Phase::Move:
        touches.moved(event.id, position);
        break;
    case runtime::FingerEvent::Phase::Up:
        touches.ended(event.id, position);
        break;
    case runtime::FingerEvent::Phase::Cancel:
        // A cancelled finger has no point of its own: it ends where it was last seen, so what
        // it was dragging is let go there, as by a release.
        touches.cancel(event.id);
        break;
    case runtime::FingerEvent::Phase::Hover:
        touches.hover(event.id, position);
        break;
    }
}

Matrix DisplayHost::toWindow() const
{
    // Stage units to screen pixels, then to where the screen stands in the window.
    const runtime::ScreenFit::Placement& screen = mApp.screenPlacement();
    const float scale = contentScaleFactor() * screen.scale;
    return Matrix{scale, 0, 0, scale, screen.x, screen.y};
}

bool DisplayHost::redrawWanted()
{
    if (ChangeMark::count() == mDrawnChanges)
        return false;
    const Matrix transform = toWindow();
    mRenderer.prepare(*mStage, transform);
    // Taken after batching: what batching itself moved (corners that follow bodies) is in it.
    const std::uint64_t changes = ChangeMark::count();
    const FrameChange change = mRenderer.changeSinceDrawn(SUBPIXEL);
    if (change.kind == FrameChange::Kind::None) {
        mPrepared.reset();
        mDrawnChanges = changes;
        return false;
    }
    mPrepared = Prepared{changes, transform, change};
    return true;
}

void DisplayHost::draw(SDL_Renderer* target)
{
    (void)target; // the renderer was made with the application's SDL renderer
    const Matrix transform = toWindow();
    // A window keeps its last frame on a canvas, so that a frame changing a small area (a clock
    // ticking) is drawn there only; the runtime's own splash is drawn under the display list,
    // so the canvas waits until it is gone.
    mRenderer.setKeepsCanvas(!mApp.isHeadless() && mApp.nativeStage().numChildren() == 0);
    if (mPrepared && mPrepared->changes == ChangeMark::count() && mPrepared->transform == transform) {
        const bool small = mPrepared->change.kind == FrameChange::Kind::Area;
        mRenderer.drawPrepared(small ? std::span<const Rectangle>(mPrepared->change.areas)
                                     : std::span<const Rectangle>());
    } else {
        mRenderer.render(*mStage, transform);
    }
    mPrepared.reset();
    // Taken after drawing: what drawing itself moved (corners that follow bodies) is drawn.
    mDrawnChanges = ChangeMark::count();
    if (runtime::Trace::enabled())
        runtime::Trace::line("Display: " + std::to_string(mRenderer.drawCalls()) + " draw calls, " +
                             std::to_string(mRenderer.quadCount()) + " quads");
}

} // namespace display
