#pragma once

#include "Scenes/BoardContactListener.h"
#include "Scenes/CustomImage.h"
#include "Scenes/GravityEmitter.h"

#include "platform/animation/Tween.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameScene;

/// One letter of a level's first solution grid, as the level screen reads it.
struct LetterRecord {
    /// The cell's character in lower case.
    std::string letter;
    /// Column, from 0.
    unsigned x = 0;
    /// Row, from 0.
    unsigned y = 0;
    /// A given letter (upper case in the grid): a fixed gold tile.
    bool locked = false;
    /// Letter id: "1", "2", ... in row-major order of the cells.
    std::string id;
};

/// One letter tile of the level screen: a tinted tile picture with its letter. While it floats
/// free it carries a soft body (a main circle held to four corner circles by springs, whose
/// movements squash the picture) and a repulsion emitter that pushes the other free tiles away.
/// The player picks it up, carries it and releases it with the finger's speed; the level screen
/// sends a released tile into a slot, places, ejects, locks, kicks and blinks it.
///
/// The tile's origin is the picture's centre; it lives in one of the level's two lower layers,
/// which sit at (0, 0), so its position is a stage position. A tile never destroys bodies or
/// joints itself: it hands them to the level screen's deletion queues.
///
/// States: free (bodies from shortly after load), picked up (no bodies), in flight (bodies and a
/// target joint), placed (no bodies), locked (no bodies, no touches; also placed after a win).
class Letter : public display::Sprite {
public:
    static constexpr float PhysicsFriction = 0.94f;
    static constexpr float PhysicsRestitution = 0.4f;
    static constexpr float PhysicsDensity = 2;
    static constexpr float PhysicsDampening = 0.98f;
    static constexpr float PhysicsAngularDampening = 1;
    static constexpr float PhysicsCornerFriction = 0.2f;
    static constexpr float PhysicsCornerDampening = 0.4f;
    static constexpr double PhysicsDetractorForce = -40;
    static constexpr double PhysicsDetractorMaxForce = -380;
    static constexpr std::uint32_t TileColorFree = 0x179FFC;
    static constexpr std::uint32_t TileColorPlaced = 0xFF06E2;
    static constexpr std::uint32_t TileColorLocked = 0xFFC612;
    static constexpr std::uint32_t TileColorError = 0xCC0000;
    static constexpr float DEFAULT_SCALE = 1;
    static constexpr float PICKED_UP_SCALE = 1.28f;
    /// Distance in pixels a finger must move a placed tile before it comes off its slot.
    static constexpr float DETACH_DISTANCE = 60;

    /// A tile of `gameScene` (which owns it) for a letter record at layout scale `gameScale`.
    Letter(GameScene* gameScene, LetterRecord letterData, float gameScale);

    // --- Soft body -----------------------------------------------------------------------------

    /// Builds the main body, the four corner bodies with their springs and (except on low-memory
    /// devices) the repulsion emitter and the squashing picture, at the tile's display position.
    /// Replaces bodies that exist. Nothing without a physics world.
    void createBody();
    /// Queues the bodies and springs for removal, retires the emitter and shows the picture's
    /// default corners; nothing without bodies.
    void destroyBody();
    /// Moves the tile; with a main body also the main body (the corners follow on their springs).
    void setPosition(float x, float y);

    /// Progress 0..1 of the tint from its start to its final colour.
    double colorProgress() const { return mColorProgress; }
    /// Stores the progress and tints the picture with the colour between start and final.
    void setColorProgress(double value);
    /// Tints the base picture (the overlay and the letter are never tinted).
    void setCurrentColor(std::uint32_t color);
    /// The base picture's tint.
    std::uint32_t currentColor() const;
    /// Tile scale on both axes; the letter gets `letterScale` when that is not 0 and the tile
    /// scale is 1, else 1. Nothing changes on a NOOK Color.
    void setCurrentScale(float scale, float letterScale = 0);

    // --- Under the level screen's rules -----------------------------------------------------------

    /// Puts the tile on its slot: no bodies, scale s, the placed tint (over 0.7 s with the
    /// placement sound and then a move into the board layer, or at once). Only when not placed.
    void placeTile(bool animate = true);
    /// Takes the tile off its slot: with `animate` the removal sound and the tint back to the
    /// free colour; with `buildBody` new bodies and a kick. Only when placed.
    void unplaceTile(bool buildBody = true, bool animate = true);
    /// Fixes the tile for good: gold, scale s, no bodies, no touches. Only when not locked, or
    /// always with `forceLock`.
    void lockTile(bool forceLock = false);
    /// Sends the tile to `target` (stage pixels) on a target joint; `callback` runs on arrival.
    /// Nothing when placed, locked, already in flight or without a main body.
    void guideToLocation(display::Point target, std::function<void()> callback);
    /// Ends the flight: the target joint is queued for removal, and with `fireCallback` the
    /// arrival callback runs. The callback is forgotten either way.
    void stopGuiding(bool fireCallback = true);
    /// Per stepped frame: the display follows the main body (floored to whole pixels) and the
    /// emitter with it; a flying tile that moved by less than a pixel has arrived.
    void updateLocation(double dt);
    /// A kick of 24 × total mass / 30 in a random direction; nothing without bodies.
    void shakenImpulse();
    /// The red blink of a wrong board (0.25 s towards the error colour, 4 passes, reversing),
    /// not started; when it ends the tint of the tile's state returns.
    animation::TweenPtr createErrorFlash();

    /// The touch listener: picks up, carries, detaches and releases the tile.
    void tileTouchHandler(display::TouchEvent& event);

    /// The level's world destroyed a joint along with a body: never touch it again.
    void forgetJoint(const b2Joint* joint);

    /// Stops the touch listener and the tweens, then disposes the pictures.
    void dispose() override;

    // --- State -------------------------------------------------------------------------------------

    const std::string& letterID() const { return mLetterID; }
    const LetterRecord& letterData() const { return mLetterData; }
    b2Body* body() const { return mBody; }
    const std::vector<b2Body*>& bodyVector() const { return mBodyVector; }
    const std::vector<b2Joint*>& distanceJoints() const { return mDistanceJoints; }
    const std::vector<b2Joint*>& guidingJoints() const { return mGuidingJoints; }
    const GravityEmitterPtr& gravitationObject() const { return mGravitationObject; }
    double totalMass() const { return mTotalMass; }
    bool isLocked() const { return mIsLocked; }
    bool isPlaced() const { return mIsPlaced; }
    bool isGuiding() const { return mIsGuiding; }
    const std::optional<display::Point>& guidingTarget() const { return mGuidingTarget; }
    /// Held by the finger.
    bool isPickedUp() const { return mEventListenersActive; }
    /// The moved flag: set by every accepted move, cleared when a picked-up tile is released.
    bool isMoving() const { return mIsMoving; }
    const CustomImagePtr& letterImage() const { return mLetterImg; }
    const CustomImagePtr& letterImageOverlay() const { return mLetterImgOverlay; }
    const display::TextFieldPtr& letterText() const { return mLetterTextSprite; }
    /// The running placement or unplacement tint, or null.
    const animation::TweenPtr& colorTween() const { return mLetterImgColorTween; }

private:
    void tileTouchBeganHandler(const display::Touch& touch);
    void tileTouchMovedHandler(const display::Touch& touch);
    void tileTouchEndedHandler(const display::Touch& touch);
    display::Point clamp(display::Point touch) const;
    void setRestScale();
    void kick();
    void updateTileColor();
    void setTintChannels(std::uint32_t target);
    void stopColorTween();
    void startColorTween(std::uint32_t target, double time, bool placement);
    void placementSFX();
    void setTextures(const char* base, const char* overlay);
    void stopTouches();
    float baseWidth() const;
    float baseHeight() const;

    GameScene* mGameScene;
    LetterRecord mLetterData;
    std::string mLetterID;
    float mGameScale;

    CustomImagePtr mLetterImg;
    CustomImagePtr mLetterImgOverlay;
    display::TextFieldPtr mLetterTextSprite;

    double mColorProgress = 0;
    int rStart = 0, gStart = 0, bStart = 0;
    int rFinal = 0, gFinal = 0, bFinal = 0;
    animation::TweenPtr mLetterImgColorTween;
    animation::TweenPtr mErrorFlashTween;
    bool mPlayedSFX = false;

    b2BodyDef mBodyDef;
    b2CircleShape mMainShape;
    b2FixtureDef mFixDef;
    b2Body* mBody = nullptr;
    std::vector<b2Body*> mBodyVector;
    std::vector<b2Joint*> mDistanceJoints;
    GravityEmitterPtr mGravitationObject;
    double mTotalMass = 0;
    // The user data of the main circle and the four corners; fixtures point at them.
    std::array<FixtureRecord, 5> mFixtureRecords;

    bool mIsLocked = false;
    bool mIsPlaced = false;

    bool mEventListenersActive = false;
    bool mIsMoving = false;
    display::Point mTouchOffset;
    display::Point mLastPoint;
    display::Point mDetatchStart;
    bool mIsGuiding = false;
    // Where following the body last put the tile, and where a redraw was last asked for.
    float mFollowedX = 0;
    float mFollowedY = 0;
    float mMarkedX = 0;
    float mMarkedY = 0;
    std::optional<display::Point> mGuidingTarget;
    std::vector<b2Joint*> mGuidingJoints;
    std::function<void()> mGuidingCallback;
    // A touch whose beginning the tile ignored stays ignored to its end.
    std::optional<std::int64_t> mIgnoredTouch;
    display::ListenerId mTouchListener = 0;
};

/// Shared handle of a tile.
using LetterPtr = std::shared_ptr<Letter>;
