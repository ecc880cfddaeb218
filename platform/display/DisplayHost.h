#pragma once

#include "platform/animation/Juggler.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace runtime {
class Application;
struct FingerEvent;
}

namespace display {

/// Connects the display list to the application runtime: it owns the stage, the renderer and
/// the shared animation clock; turns the runtime's finger events (window pixels) into touches
/// (stage units); sends "enterFrame" and advances the clock each frame; draws after the native
/// stage; and gets textures back after a GPU reset. The root is made by the factory once, at the
/// first frame after the host was made (like a GPU context arriving), then "root created" is
/// reported once. The stage fills the screen's width; stage units are screen pixels divided by
/// (pixel width / stage width) on both axes, and the screen is drawn where the application
/// places it in the window.
class DisplayHost {
public:
    /// Makes the root display object.
    using RootFactory = std::function<DisplayObjectPtr()>;

    /// A host on `app` with a stage of this logical size.
    DisplayHost(runtime::Application& app, float stageWidth, float stageHeight, RootFactory rootFactory);
    /// Stops listening to the application and disposes the stage.
    ~DisplayHost();
    DisplayHost(const DisplayHost&) = delete;
    DisplayHost& operator=(const DisplayHost&) = delete;

    /// Runs once the root exists (at once when it already does).
    void onRootCreated(std::function<void(DisplayObject& root)> listener);
    /// The root, or null before it is created.
    const DisplayObjectPtr& root() const { return mRoot; }
    /// The stage.
    Stage& stage() { return *mStage; }
    /// The shared animation clock: every tween and delayed call of the game runs on it.
    animation::Juggler& juggler() { return mJuggler; }
    /// The renderer.
    Renderer& renderer() { return mRenderer; }
    /// Lets frames reach the stage and the clock.
    void start();
    /// Stops frames: no "enterFrame", the clock stands still, touches still arrive.
    void stop();
    /// Whether it runs.
    bool isStarted() const { return mStarted; }
    /// Whether nothing is scheduled: no animation on the shared clock and no "enterFrame"
    /// listener on the stage (or frames are stopped). The runtime then waits for input.
    bool isIdle() const;
    /// Whether the application runs on the virtual clock (a headless run): work spread over
    /// frames must then be measured in frames, never in the machine's time.
    bool hasVirtualClock() const;
    /// How far (window pixels) corners may have moved since the frame last drawn while the next
    /// one is still left undrawn: tiles drifting at rest move by far less than a pixel a frame,
    /// and a quarter pixel is never seen.
    static constexpr float SUBPIXEL = 0.25f;

    /// Screen pixels per stage unit.
    float contentScaleFactor() const;
    /// Converts a screen pixel position to the stage.
    Point toStage(float pixelX, float pixelY) const;

    /// The clock of the live host; without one (unit tests on the null renderer) a standalone
    /// clock that the test advances by hand.
    static animation::Juggler& sharedJuggler();
    /// The live host, or null.
    static DisplayHost* current() { return sCurrent; }

private:
    void frame(double dt);
    void finger(const runtime::FingerEvent& event);
    void draw(SDL_Renderer* target);
    /// Whether the next frame must be drawn: something changed since the last one drawn, and
    /// that change shows (see `SUBPIXEL`). Batches the frame to find out; `draw` then uses it.
    bool redrawWanted();
    /// Stage units to window pixels, as drawn now.
    Matrix toWindow() const;

    runtime::Application& mApp;
    animation::Juggler mJuggler;
    std::shared_ptr<Stage> mStage;
    Renderer mRenderer;
    RootFactory mRootFactory;
    DisplayObjectPtr mRoot;
    std::vector<std::function<void(DisplayObject&)>> mRootListeners;
    std::vector<std::uint64_t> mListenerIds;
    bool mStarted = true;
    double mClock = 0;
    // The change mark's count when the last frame was drawn (or found to look the same).
    std::uint64_t mDrawnChanges = ~std::uint64_t{0};
    // A frame batched by `redrawWanted` and not drawn yet: the change mark's count and the
    // transform it was batched at.
    struct Prepared {
        std::uint64_t changes;
        Matrix transform;
        FrameChange change;
    };
    std::optional<Prepared> mPrepared;

    static inline DisplayHost* sCurrent = nullptr;
};

} // namespace display
