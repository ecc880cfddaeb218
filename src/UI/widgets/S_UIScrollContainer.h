#pragma once

#include "UI/widgets/ScrollVelocityTracker.h"

#include "platform/animation/Tween.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

/// The game's touch-scrolled list and pager. It shows a larger content container, its
/// `viewPort`, through a clipped window inside four margins, moves the content on one or both
/// axes, and can make an axis stop only on whole pages.
///
/// Structure, bottom to top: the background image (only with a texture), the clip layer whose
/// clipping rectangle is the window, the wrapper at (−horizontal position, −vertical position),
/// and the `viewPort` at (left margin, top margin). Content goes into the `viewPort`; the
/// container's own child operations are forbidden.
///
/// A finger drags an axis once it has moved 0.04 inch along it; the content then follows with
/// elastic edges, and the release snaps back from beyond a limit, glides on with friction, or
/// settles on the nearest page. `isDragging` stays true from the start of a drag until scrolling
/// has settled, so owners of tappable content ignore taps while it is true.
class S_UIScrollContainer : public display::Sprite {
public:
    static inline const std::string SCROLL_POLICY_ON = "on";
    static inline const std::string SCROLL_POLICY_OFF = "off";
    static inline const std::string SCROLL_POLICY_AUTO = "auto";

    /// Inches the finger must travel along an axis before that axis drags.
    static constexpr double MINIMUM_DRAG_DISTANCE = 0.04;
    /// Seconds of the glide to a page after a release on a paged axis.
    static constexpr double PAGE_THROW_DURATION = 0.5;

    /// Thrown (std::logic_error) by the container's own child operations.
    static inline const std::string ADD_CHILD_FORBIDDEN = "Use of addChild Forbidden. Add to viewPort object instead!";
    static inline const std::string ADD_CHILD_AT_FORBIDDEN =
        "Use of addChildAt Forbidden. Add to viewPort object instead!";
    static inline const std::string REMOVE_CHILD_FORBIDDEN =
        "Use of removeChild Forbidden. Add to viewPort object instead!";
    static inline const std::string REMOVE_CHILD_AT_FORBIDDEN =
        "Use of removeChildAt Forbidden. Add to viewPort object instead!";
    /// Thrown (std::invalid_argument) for a horizontal position that is not a number.
    static inline const std::string HORIZONTAL_NAN_ERROR = "horizontalScrollPosition cannot be NaN.";
    /// Thrown (std::invalid_argument) for a vertical position that is not a number.
    static inline const std::string VERTICAL_NAN_ERROR = "vericalScrollPosition cannot be NaN.";

    /// The four margins around the window, kept for the container's life.
    struct Margins {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };

    /// A container on `backgroundTexture` (its size is then the texture's and `width` and
    /// `height` are ignored) or, without a texture, of `width` × `height`.
    S_UIScrollContainer(display::TexturePtr backgroundTexture, float width, float height, Margins margins);
    ~S_UIScrollContainer() override;

    // --- Content and size ------------------------------------------------------------------

    /// The content container.
    const display::SpritePtr& viewPort() const { return mViewPort; }
    /// Replaces the content container (the old one is taken out, not disposed) and recomputes
    /// the limits.
    void setViewPort(display::SpritePtr viewPort);
    /// The container's width: the background's, or the width given.
    float actualWidth() const { return mActualWidth; }
    /// The container's height.
    float actualHeight() const { return mActualHeight; }
    /// The margins.
    const Margins& margins() const { return mMargins; }

    // --- Positions and limits --------------------------------------------------------------

    /// How far the content is scrolled across.
    double horizontalScrollPosition() const { return mHorizontalScrollPosition; }
    /// Moves the content (rounded to a whole number, halves upward, with pixel snapping); also
    /// outside the limits. Throws std::invalid_argument (`HORIZONTAL_NAN_ERROR`) for NaN.
    void setHorizontalScrollPosition(double value);
    /// How far the content is scrolled down.
    double verticalScrollPosition() const { return mVerticalScrollPosition; }
    /// Moves the content down. Throws std::invalid_argument (`VERTICAL_NAN_ERROR`) for NaN.
    void setVerticalScrollPosition(double value);
    double minHorizontalScrollPosition() const { return mMinHorizontalScrollPosition; }
    double maxHorizontalScrollPosition() const { return mMaxHorizontalScrollPosition; }
    double minVerticalScrollPosition() const { return mMinVerticalScrollPosition; }
    double maxVerticalScrollPosition() const { return mMaxVerticalScrollPosition; }
    /// Recomputes the page offsets and the limits from the content; on a paged axis the
    /// position then moves to its nearest page (not clamped; the page index stays). Owners call
    /// it after filling or emptying the `viewPort` and after setting policies and pages.
    void updateLimits();

    // --- Settings --------------------------------------------------------------------------

    /// "on" lets the axis scroll; "auto" only while its upper limit is above 0; "off" (default).
    const std::string& horizontalScrollPolicy() const { return mHorizontalScrollPolicy; }
    /// Sets the policy; the limits are not recomputed.
    void setHorizontalScrollPolicy(std::string policy) { mHorizontalScrollPolicy = std::move(policy); }
    const std::string& verticalScrollPolicy() const { return mVerticalScrollPolicy; }
    void setVerticalScrollPolicy(std::string policy) { mVerticalScrollPolicy = std::move(policy); }
    /// Whether positions and limits are whole numbers (default true).
    bool snapScrollPositionsToPixels() const { return mSnapScrollPositionsToPixels; }
    void setSnapScrollPositionsToPixels(bool value) { mSnapScrollPositionsToPixels = value; }
    /// Whether a release stops on a page (default false); the limits are not recomputed.
    bool snapToPages() const { return mSnapToPages; }
    void setSnapToPages(bool value) { mSnapToPages = value; }
    /// Page size of a paged horizontal axis; must be above 0 before the `viewPort` is filled.
    double pageWidth() const { return mPageWidth; }
    void setPageWidth(double value) { mPageWidth = value; }
    double pageHeight() const { return mPageHeight; }
    void setPageHeight(double value) { mPageHeight = value; }
    /// Extra scrollable length beyond the content across; recomputes the limits.
    double viewPortOffsetX() const { return mViewPortOffsetX; }
    void setViewPortOffsetX(double value);
    double viewPortOffsetY() const { return mViewPortOffsetY; }
    void setViewPortOffsetY(double value);
    /// Easing of every glide and snap (default "easeOut").
    const std::string& throwEase() const { return mThrowEase; }
    void setThrowEase(std::string ease) { mThrowEase = std::move(ease); }
    /// Seconds of the snap back to a limit (default 0.24).
    double elasticSnapDuration() const { return mElasticSnapDuration; }
    void setElasticSnapDuration(double seconds) { mElasticSnapDuration = seconds; }
    /// Share of the overshoot shown while dragging beyond a limit (default 0.33).
    double elasticity() const { return mElasticity; }
    void setElasticity(double value) { mElasticity = value; }
    /// Whether dragging and gliding may pass the limits (default true).
    bool hasElasticEdges() const { return mHasElasticEdges; }
    void setHasElasticEdges(bool value) { mHasElasticEdges = value; }

    // --- Pages and state -------------------------------------------------------------------

    /// The page last asked for across (set by `throwToPage`).
    int horizontalPageIndex() const { return mHorizontalPageIndex; }
    int verticalPageIndex() const { return mVerticalPageIndex; }
    /// Whether either axis is dragging, or still settling after a drag.
    bool isDragging() const { return mIsDraggingHorizontally || mIsDraggingVertically; }

    // --- Callbacks (none by default) --------------------------------------------------------

    /// A drag starts across.
    void setHorizontalScrollStartFunc(std::function<void()> f) { mHorizontalScrollStartFunc = std::move(f); }
    /// A drag starts down.
    void setVericalScrollStartFunc(std::function<void()> f) { mVericalScrollStartFunc = std::move(f); }
    /// `throwTo` got a horizontal target, equal to the position or not.
    void setHorizontalAutoScrollTweenStartFunc(std::function<void()> f);
    /// `throwTo` got a vertical target.
    void setVericalAutoScrollTweenStartFunc(std::function<void()> f);
    /// Scrolling across has finished inside the limits while the other axis is idle.
    void setHorizontalAutoScrollTweenCompleteFunc(std::function<void()> f);
    /// Scrolling down has finished inside the limits while the other axis is idle.
    void setVericalAutoScrollTweenCompleteFunc(std::function<void()> f);

    // --- Moving ----------------------------------------------------------------------------

    /// Glides each axis that has a target there in `duration` seconds with `throwEase`.
    void throwTo(std::optional<double> targetHorizontalScrollPosition = std::nullopt,
                 std::optional<double> targetVerticalScrollPosition = std::nullopt, double duration = 0.5);
    /// Moves to a page on each axis whose index is not -1 (clamped into the limits; the index
    /// is stored without its fraction). A duration of 0 or less jumps without any callback.
    void throwToPage(double targetHorizontalPageIndex = -1, double targetVerticalPageIndex = -1, double duration = 0.5);
    /// Ends scrolling across: snaps back into the limits, or reports completion.
    void finishScrollingHorizontally();
    /// Ends scrolling down.
    void finishScrollingVertically();

    // --- Content visibility and teardown ----------------------------------------------------

    /// Hides every item of the `viewPort` that is not wholly inside the window (across when the
    /// horizontal policy is "on", else down when the vertical one is).
    void hideOffscreenContent();
    /// Shows every item of the `viewPort`.
    void displayOffscreenContent();
    /// Removes and disposes every item of the `viewPort`, then recomputes the limits.
    void clearViewportChildren();
    /// Stops listening and gliding, disposes the content and the structure, then itself.
    void dispose() override;

    /// Forbidden: throws std::logic_error (`ADD_CHILD_FORBIDDEN`).
    void addChild(const display::DisplayObjectPtr& child) override;
    /// Forbidden: throws std::logic_error (`ADD_CHILD_AT_FORBIDDEN`).
    void addChildAt(const display::DisplayObjectPtr& child, int index) override;
    /// Forbidden: throws std::logic_error (`REMOVE_CHILD_FORBIDDEN`).
    void removeChild(const display::DisplayObjectPtr& child, bool dispose = false) override;
    /// Forbidden: throws std::logic_error (`REMOVE_CHILD_AT_FORBIDDEN`).
    display::DisplayObjectPtr removeChildAt(int index, bool dispose = false) override;

private:
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void stopHorizontalGlide();
    void stopVerticalGlide();
    animation::TweenPtr startGlide(double target, double duration, bool horizontal);
    void glideHorizontally(double target, double duration);
    void glideVertically(double target, double duration);
    double windowWidth() const { return mActualWidth - mMargins.left - mMargins.right; }
    double windowHeight() const { return mActualHeight - mMargins.top - mMargins.bottom; }

    // Dragging and throwing (S_UIScrollContainerDragging.cpp).
    void onAddedToStage();
    void onRemovedFromStage();
    void onTouch(const display::TouchEvent& event);
    void onStageTouch(const display::TouchEvent& event);
    void onFrame();
    void release();
    void stopTracking();
    void stopListening();
    double unitsPerInch() const;
    void updateHorizontalScrollFromTouchPosition();
    void updateVerticalScrollFromTouchPosition();
    void throwHorizontally(double velocity);
    void throwVertically(double velocity);

    display::ImagePtr mBackground;
    display::SpritePtr mClipLayer;
    display::SpritePtr mViewPortWrapper;
    display::SpritePtr mViewPort;
    float mActualWidth = 0;
    float mActualHeight = 0;
    Margins mMargins;

    double mHorizontalScrollPosition = 0;
    double mVerticalScrollPosition = 0;
    double mMinHorizontalScrollPosition = 0;
    double mMaxHorizontalScrollPosition = 0;
    double mMinVerticalScrollPosition = 0;
    double mMaxVerticalScrollPosition = 0;
    double mPageOffsetX = 0;
    double mPageOffsetY = 0;
    int mHorizontalPageIndex = 0;
    int mVerticalPageIndex = 0;
    animation::TweenPtr mHorizontalGlide;
    animation::TweenPtr mVerticalGlide;
    bool mIsDraggingHorizontally = false;
    bool mIsDraggingVertically = false;

    std::string mHorizontalScrollPolicy = SCROLL_POLICY_OFF;
    std::string mVerticalScrollPolicy = SCROLL_POLICY_OFF;
    bool mSnapScrollPositionsToPixels = true;
    bool mSnapToPages = false;
    double mPageWidth = 0;
    double mPageHeight = 0;
    double mViewPortOffsetX = 0;
    double mViewPortOffsetY = 0;
    std::string mThrowEase = "easeOut";
    double mElasticSnapDuration = 0.24;
    double mElasticity = 0.33;
    bool mHasElasticEdges = true;

    std::function<void()> mHorizontalScrollStartFunc;
    std::function<void()> mVericalScrollStartFunc;
    std::function<void()> mHorizontalAutoScrollTweenStartFunc;
    std::function<void()> mVericalAutoScrollTweenStartFunc;
    std::function<void()> mHorizontalAutoScrollTweenCompleteFunc;
    std::function<void()> mVericalAutoScrollTweenCompleteFunc;

    // Touch state.
    int mTouchPointID = -1;
    double mStartTouchX = 0;
    double mStartTouchY = 0;
    double mStartHorizontalScrollPosition = 0;
    double mStartVerticalScrollPosition = 0;
    double mCurrentTouchX = 0;
    double mCurrentTouchY = 0;
    ScrollVelocityTracker mVelocity;
    display::ListenerId mTouchListener = 0;
    display::ListenerId mFrameListener = 0;
    display::ListenerId mStageTouchListener = 0;
    std::weak_ptr<display::DisplayObject> mListeningStage;
};
