/*
 * Runs a letter tile through its life: building and dropping the soft body, tinting, flying into a
 * slot, and being dragged by a finger. A null main body is the sign that the tile is not
 * simulated; createBody() sets it, destroyBody() clears it, and the other methods test it. While
 * it is set, physics leads and updateLocation() copies the result to the display; while it is
 * null, the touch handlers or the level screen place the tile directly. Scale and position have to
 * be settled before createBody(), which reads both. Tints run as tweens over one shared set of
 * colour channels.
 */
#include "Scenes/Letter.h"

#include "GameEasings.h"
#include "Scenes/GameScene.h"
#include "Scenes/LevelAssets.h"
#include "Scenes/LevelRandom.h"
#include "TalvoroGame.h"
#include "Utils/DeviceCapabilities.h"

#include "platform/display/DisplayHost.h"

#include <box2d/b2_distance_joint.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float PPM = GameScene::PIXELS_IN_A_METER;

// Corner geometry of a soft body, as fractions of the tile side W'.
constexpr float CORNER_DISTANCE = 0.49497f;
// At 45 degrees the corner distance gives 0.35 of the side on each axis; with this radius added
// that is 0.5, so the circles just touch the square's edges.
constexpr float CORNER_RADIUS = 0.15f;
constexpr float MAIN_RADIUS = 0.32f;
// Reach of a tile's repulsion: 1.08 times the diagonal of its square.
constexpr double EMITTER_REACH = 1.08;
constexpr double EMITTER_TIME = 0.5;
// Springs between the main body and the corners, and the pull into a slot.
constexpr float SPRING_HERTZ = 5;
// Damping ratios below 1 let a spring overshoot before it settles. The pull into a slot, at 0.45,
// swings more than the corners do.
constexpr float SPRING_DAMPING = 0.75f;
constexpr float GUIDE_HERTZ = 5;
constexpr float GUIDE_DAMPING = 0.45f;
constexpr double GUIDE_FORCE_PER_MASS = 25;
constexpr double KICK_PER_MASS = 24;
// Release speed: 10 pixels per second for every pixel of the finger's last step.
constexpr float RELEASE_SPEED = 10;
constexpr double TINT_TIME = 0.7;
// Compared with the tint's progress, not with seconds.
constexpr double PLACEMENT_SOUND_AT = 0.15;

// For example, channel(0x179FFC, 8) is 0x9F, or 159.
int channel(std::uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// A tile circle: density and restitution shared by all five, meeting the walls only.
b2FixtureDef circleFixture(const b2Shape* shape, float friction, std::uint16_t category, std::uint16_t mask,
                           const FixtureRecord* record)
{
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.density = Letter::PhysicsDensity;
    fixture.friction = friction;
    fixture.restitution = Letter::PhysicsRestitution;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    // The fixture keeps only the address, so the record has to outlive it.
    fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(record);
    return fixture;
}

} // namespace

// Sets up pictures, letter and body definitions only; createBody() makes the bodies later. The id
// is read from the member because the parameter has been moved from by then, which relies on
// mLetterData being declared before mLetterID.
Letter::Letter(GameScene* gameScene, LetterRecord letterData, float gameScale)
    : mGameScene(gameScene), mLetterData(std::move(letterData)), mLetterID(mLetterData.id), mGameScale(gameScale)
{
    const bool locked = mLetterData.locked;
    mIsLocked = locked;
    mLetterImg = std::make_shared<CustomImage>(LevelAssets::gameTexture(locked ? "locked_tile_base" : "tile_base"));
    mLetterImgOverlay =
        std::make_shared<CustomImage>(LevelAssets::gameTexture(locked ? "locked_tile_overlay" : "tile_overlay"));
    const float w = baseWidth();
    const float h = baseHeight();
    mLetterImg->setDefaultVertices();
    mLetterImg->setPosition(-w / 2, -h / 2);
    mLetterImgOverlay->setPosition(-w / 2, -h / 2);
    mLetterImgOverlay->setParentRef(mLetterImg);
    setCurrentColor(locked ? TileColorLocked : TileColorFree);

    mLetterTextSprite =
        std::make_shared<display::TextField>(w, h - 14, mLetterData.letter, "Quicksand", 122.0f, 0xFFFFFF);
    mLetterTextSprite->setHAlign(display::HAlign::Center);
    mLetterTextSprite->setVAlign(display::VAlign::Bottom);
    // This pivot puts the field's top left corner on the picture's. As the field is 14 shorter,
    // its lower edge ends 14 above the picture's and lifts the bottom-aligned letter.
    mLetterTextSprite->setPivotX(w / 2);
    mLetterTextSprite->setPivotY(h / 2);
    mLetterTextSprite->setTouchable(false);
    addChild(mLetterImg);
    addChild(mLetterImgOverlay);
    addChild(mLetterTextSprite);

    mBodyDef.type = b2_dynamicBody;
    mBodyDef.linearDamping = PhysicsDampening;
    // The main body never turns, so the spring anchors set in its frame stay at the square's
    // corners.
    mBodyDef.fixedRotation = true;
    mBodyDef.angularDamping = PhysicsAngularDampening;
    mMainShape.m_radius = MAIN_RADIUS * w / PPM;
    // Slot 0 is the main circle; slots 1 to 4 are the corners, named "0" to "3".
    mFixtureRecords[0] = {"LetterTile", mLetterID, "bod"};
    for (int k = 0; k < 4; ++k)
        mFixtureRecords[static_cast<std::size_t>(k) + 1] = {"LetterTile", mLetterID, std::to_string(k)};
    // The definition points at two members of this tile and is used again for each new main body,
    // so both must stay where they are.
    mFixDef = circleFixture(&mMainShape, PhysicsFriction, GameScene::LETTER_BODY, GameScene::LETTER_BODY_MASK,
                            &mFixtureRecords[0]);

    setScale(mGameScale);
    // A tile that starts locked gets no listener; the id stays 0, which stopTouches() takes as
    // none.
    if (!locked)
        mTouchListener = addEventListener(display::TouchEvent::TOUCH, [this](display::Event& event) {
            tileTouchHandler(static_cast<display::TouchEvent&>(event));
        });
}

// Both sizes are unscaled and fall to 0 when the picture has no texture.
float Letter::baseWidth() const { return mLetterImg->texture() ? mLetterImg->texture()->width() : 0; }
float Letter::baseHeight() const { return mLetterImg->texture() ? mLetterImg->texture()->height() : 0; }

// --- Soft body -----------------------------------------------------------------------------------

void Letter::createBody()
{
    b2World* world = mGameScene->physicsWorld();
    if (!world)
        return;
    // Old bodies are queued first, so the tile holds at most one set.
    if (mBody)
        destroyBody();

    const float px = x();
    const float py = y();
    mBodyDef.position.Set(px / PPM, py / PPM);
    mBody = world->CreateBody(&mBodyDef);
    mBody->CreateFixture(&mFixDef);
    mTotalMass += mBody->GetMass() / mGameScale;

    // The side of the soft square: the tile's displayed width now, times s. Taken from the
    // texture rather than the bounds, whose corners may still show the last squash.
    const float displayed = baseWidth() * scaleX();
    // With a texture 100 wide, tile scale 1 and s = 0.5, displayed is 100 and the soft square's
    // side is 50.
    const float side = displayed * mGameScale;
    const float d = CORNER_DISTANCE * side;
    const float r = CORNER_RADIUS * side;

    b2CircleShape cornerShape;
    cornerShape.m_radius = r / PPM;
    for (int k = 0; k < 4; ++k) {
        // The angles are 45, 135, 225 and 315 degrees, so the signs of (dx, dy) run (+,+), (-,+),
        // (-,-), (+,-).
        const double a = std::numbers::pi / 4 + k * std::numbers::pi / 2;
        const float dx = static_cast<float>(d * std::cos(a));
        const float dy = static_cast<float>(d * std::sin(a));
        b2BodyDef cornerDef;
        cornerDef.type = b2_dynamicBody;
        cornerDef.linearDamping = PhysicsCornerDampening;
        cornerDef.angularDamping = PhysicsAngularDampening;
        cornerDef.fixedRotation = true;
        // The start is cut to whole pixels while the spring's anchor keeps the exact offset, so a
        // corner may begin a fraction of a pixel off its rest point and be drawn in.
        cornerDef.position.Set(std::trunc(px + dx) / PPM, std::trunc(py + dy) / PPM);
        b2Body* corner = world->CreateBody(&cornerDef);
        const b2FixtureDef cornerFix =
            circleFixture(&cornerShape, PhysicsCornerFriction, GameScene::LETTER_CORNER, GameScene::LETTER_CORNER_MASK,
                          &mFixtureRecords[static_cast<std::size_t>(k) + 1]);
        corner->CreateFixture(&cornerFix);
        mTotalMass += corner->GetMass() / mGameScale;
        mBodyVector.push_back(corner);

        b2DistanceJointDef spring;
        spring.bodyA = mBody;
        spring.bodyB = corner;
        // With length 0 the spring pulls the corner's centre onto this point of the main body.
        spring.localAnchorA.Set(dx / PPM, dy / PPM);
        spring.localAnchorB.SetZero();
        spring.length = 0;
        spring.minLength = 0;
        spring.collideConnected = true;
        // The stiffness is worked out from the masses of both bodies, so their fixtures must exist
        // by now.
        b2LinearStiffness(spring.stiffness, spring.damping, SPRING_HERTZ, SPRING_DAMPING, mBody, corner);
        mDistanceJoints.push_back(world->CreateJoint(&spring));
    }

    // On low-memory devices the emitter stays null, which is why its users test it first.
    if (!TalvoroGame::getLowMemDevice()) {
        mLetterImg->setReferenceBodies(mLetterID, mBody, mBodyVector, PPM, mGameScale, r, displayed);
        // For a side of 60 pixels at 30 pixels per metre the reach is 1.414 × 1.08 × 60 / 30,
        // about 3.05 metres. The field starts locked, so its half second does not run down until
        // destroyBody() unlocks it.
        mGravitationObject = std::make_shared<GravityEmitter>(
            mLetterID, px / PPM, py / PPM, PhysicsDetractorForce, PhysicsDetractorMaxForce, 0,
            std::numbers::sqrt2 * EMITTER_REACH * side / PPM, true, EMITTER_TIME);
        mGravitationObject->setEquation(GameEasings::EASE_OUT_BACK_2);
        mGameScene->addGravitationalForce(mGravitationObject);
    }
}

void Letter::destroyBody()
{
    if (!mBody)
        return;
    // Box2D does not allow bodies or joints to be destroyed during a step, so they are only queued
    // here. The tile's own pointers are dropped at once and must not be used afterwards.
    for (auto it = mBodyVector.rbegin(); it != mBodyVector.rend(); ++it)
        mGameScene->markBodyForDeletion(*it);
    for (auto it = mDistanceJoints.rbegin(); it != mDistanceJoints.rend(); ++it)
        mGameScene->markJointForDeletion(*it);
    mGameScene->markBodyForDeletion(mBody);
    mBodyVector.clear();
    mDistanceJoints.clear();
    mBody = nullptr;

    // The level's list holds this emitter too, so letting go of the handle would not stop it. Zero
    // force and reach end its effect; unlocked with no time left, it is dropped by the next tick.
    if (mGravitationObject) {
        mGravitationObject->setForce(0);
        mGravitationObject->setMaxD(0);
        mGravitationObject->setLocked(false);
        mGravitationObject->setTimeLeft(0);
        mGravitationObject.reset();
    }
    mLetterImg->setUseDefaults(true);
}

void Letter::setPosition(float px, float py)
{
    // The base class is named because a plain call would come back to this method without end.
    display::Sprite::setPosition(px, py);
    if (mBody)
        mBody->SetTransform(b2Vec2(px / PPM, py / PPM), mBody->GetAngle());
}

void Letter::forgetJoint(const b2Joint* joint)
{
    // Only addresses are compared, so the joint may already be destroyed. It can be in either
    // list.
    for (std::vector<b2Joint*>* list : {&mDistanceJoints, &mGuidingJoints})
        list->erase(std::remove(list->begin(), list->end(), joint), list->end());
}

// --- Tint ------------------------------------------------------------------------------------------

void Letter::setCurrentColor(std::uint32_t color) { mLetterImg->setColor(color); }

std::uint32_t Letter::currentColor() const { return mLetterImg->color(); }

void Letter::setColorProgress(double value)
{
    mColorProgress = value;
    updateTileColor();
}

void Letter::updateTileColor()
{
    // Halfway from the free to the placed colour red is 23 + 232 × 0.5 = 139, green 82 and blue
    // 239. The mask wraps instead of limiting, so progress has to stay within 0..1.
    const auto mix = [this](int start, int final) {
        return static_cast<std::uint32_t>(static_cast<int>(start + (final - start) * mColorProgress)) & 0xFF;
    };
    setCurrentColor(mix(rStart, rFinal) << 16 | mix(gStart, gFinal) << 8 | mix(bStart, bFinal));
}

void Letter::setTintChannels(std::uint32_t target)
{
    // Starting from the tint now shown lets a new change take over from an interrupted one without
    // a jump.
    const std::uint32_t current = currentColor();
    rStart = channel(current, 16);
    gStart = channel(current, 8);
    bStart = channel(current, 0);
    rFinal = channel(target, 16);
    gFinal = channel(target, 8);
    bFinal = channel(target, 0);
}

void Letter::stopColorTween()
{
    if (!mLetterImgColorTween)
        return;
    display::DisplayHost::sharedJuggler().remove(mLetterImgColorTween.get());
    mLetterImgColorTween->cancel();
    mLetterImgColorTween.reset();
}

void Letter::startColorTween(std::uint32_t target, double time, bool placement)
{
    // The old tint goes first, since both would write the same progress. shared_from_this() below
    // also needs the tile to be held by a shared pointer already.
    stopColorTween();
    setTintChannels(target);
    mColorProgress = 0;
    // Arms the sound again for this placing.
    if (placement)
        mPlayedSFX = false;
    auto tween = std::make_shared<animation::Tween>(shared_from_this(), time);
    tween->animate([] { return 0.0; }, [this](double v) { setColorProgress(v); }, 1);
    if (placement)
        tween->onUpdate([this] { placementSFX(); });
    tween->onComplete([this, placement] {
        // Clears the handle so that colorTween() reads null once the tint has ended.
        mLetterImgColorTween.reset();
        if (placement)
            mGameScene->moveToBackground(std::static_pointer_cast<Letter>(shared_from_this()));
    });
    mLetterImgColorTween = tween;
    display::DisplayHost::sharedJuggler().add(tween);
}

void Letter::placementSFX()
{
    // Updates come in steps and may jump from 0.12 to 0.19, so the test is for reaching the mark,
    // and the flag keeps later updates silent.
    if (mColorProgress >= PLACEMENT_SOUND_AT && !mPlayedSFX) {
        mPlayedSFX = true;
        LevelAssets::playEffect("tile_placement", 0.65);
    }
}

animation::TweenPtr Letter::createErrorFlash()
{
    // A blink still running is withdrawn, so only the newest one drives the tint.
    if (mErrorFlashTween) {
        display::DisplayHost::sharedJuggler().remove(mErrorFlashTween.get());
        mErrorFlashTween->cancel();
    }
    setTintChannels(TileColorError);
    mColorProgress = 0;
    auto tween = std::make_shared<animation::Tween>(shared_from_this(), 0.25);
    tween->animate([] { return 0.0; }, [this](double v) { setColorProgress(v); }, 1);
    // Four passes of 0.25 s go to red, back, to red and back: one second in all, ending at the
    // starting tint.
    tween->setRepeatCount(4).setReverse(true);
    tween->onComplete([this] {
        mErrorFlashTween.reset();
        // Locked is tested first because a tile can be locked and placed at the same time.
        setCurrentColor(mIsLocked ? TileColorLocked : mIsPlaced ? TileColorPlaced : TileColorFree);
    });
    mErrorFlashTween = tween;
    return tween;
}

// --- Scale -----------------------------------------------------------------------------------------

void Letter::setCurrentScale(float scale, float letterScale)
{
    if (DeviceCapabilities::isNookColor())
        return;
    setScale(scale);
    // A scale of (1, 0.5) shrinks only the letter. At 1.28 the letter's own scale is 1 and it
    // grows with the tile.
    mLetterTextSprite->setScale(letterScale != 0 && scale == 1 ? letterScale : 1);
}

void Letter::setRestScale()
{
    // Low-memory devices scale the whole tile by s. Elsewhere the tile rests at 1 and createBody()
    // works s into the soft square instead.
    if (TalvoroGame::getLowMemDevice())
        setCurrentScale(mGameScale);
    else
        setCurrentScale(1, mGameScale);
}

// --- Operations of the level screen ---------------------------------------------------------------

void Letter::placeTile(bool animate)
{
    if (mIsPlaced)
        return;
    mIsPlaced = true;
    destroyBody();
    setCurrentScale(mGameScale);
    // A tint still running would overwrite the colour set below.
    stopColorTween();
    if (animate) {
        // Only this way ends with the move to the background; the immediate one leaves the tile in
        // its layer.
        startColorTween(TileColorPlaced, TINT_TIME, true);
    } else {
        setCurrentColor(TileColorPlaced);
    }
}

void Letter::unplaceTile(bool buildBody, bool animate)
{
    if (!mIsPlaced)
        return;
    mIsPlaced = false;
    if (animate)
        LevelAssets::playEffect("tile_remove", 0.75);
    // Must come before createBody(), which sizes the corners from the tile's scale. On low-memory
    // devices the scale s from the placing already is the rest scale.
    if (!TalvoroGame::getLowMemDevice())
        setCurrentScale(1, mGameScale);
    if (buildBody)
        createBody();
    stopColorTween();
    if (animate)
        startColorTween(TileColorFree, TINT_TIME, false);
    // Comes after the bodies are built, as a kick without a main body does nothing.
    if (buildBody)
        kick();
}

void Letter::lockTile(bool forceLock)
{
    if (mIsLocked && !forceLock)
        return;
    mIsLocked = true;
    stopTouches();
    destroyBody();
    // Stopped before the gold tint is set, or a running tint would paint over it.
    stopColorTween();
    setTextures("locked_tile_base", "locked_tile_overlay");
    setCurrentScale(mGameScale);
    setCurrentColor(TileColorLocked);
}

void Letter::setTextures(const char* base, const char* overlay)
{
    mLetterImgOverlay->setTexture(LevelAssets::gameTexture(overlay));
    mLetterImgOverlay->readjustSize();
    mLetterImg->setTexture(LevelAssets::gameTexture(base));
    // The tint is read before the resize and put back after it; the default corners are then set
    // for the new size.
    const std::uint32_t tint = currentColor();
    mLetterImg->readjustSize();
    mLetterImg->setColor(tint);
    mLetterImg->setDefaultVertices();
}

void Letter::kick()
{
    if (!mBody)
        return;
    // A unit() value of 0.25 gives a quarter turn.
    const double angle = LevelRandom::unit() * 2 * std::numbers::pi;
    const double magnitude = KICK_PER_MASS * mTotalMass / PPM;
    // The push acts on the main body's centre and wakes it; the corners are dragged along by their
    // springs, which makes the tile wobble.
    mBody->ApplyLinearImpulse(
        b2Vec2(static_cast<float>(magnitude * std::cos(angle)), static_cast<float>(magnitude * std::sin(angle))),
        mBody->GetWorldCenter(), true);
}

void Letter::shakenImpulse() { kick(); }

void Letter::guideToLocation(display::Point target, std::function<void()> callback)
{
    b2World* world = mGameScene->physicsWorld();
    // A refused call neither keeps nor runs the callback, so the caller cannot count on it.
    if (mIsPlaced || mIsLocked || mIsGuiding || !mBody || !world || !mGameScene->groundBody())
        return;
    mGuidingCallback = std::move(callback);

    b2MouseJointDef pull;
    pull.bodyA = mGameScene->groundBody();
    pull.bodyB = mBody;
    // A mouse joint grips the body at the point its definition names as target. Naming the body's
    // own position grips its centre; SetTarget() then moves the goal to the slot. With the slot
    // given here, the grip would lie there already and nothing would pull.
    pull.target = mBody->GetPosition();
    pull.collideConnected = true;
    pull.maxForce = static_cast<float>(GUIDE_FORCE_PER_MASS * mTotalMass);
    // The ground is static and has no mass, so the stiffness follows from the main body's mass
    // alone.
    b2LinearStiffness(pull.stiffness, pull.damping, GUIDE_HERTZ, GUIDE_DAMPING, pull.bodyA, pull.bodyB);
    auto* joint = static_cast<b2MouseJoint*>(world->CreateJoint(&pull));
    joint->SetTarget(b2Vec2(target.x / PPM, target.y / PPM));

    mGuidingJoints.push_back(joint);
    mGuidingTarget = target;
    // updateLocation() skips sleeping bodies, so a sleeping tile's flight would be neither
    // followed nor ended.
    mBody->SetAwake(true);
    mIsGuiding = true;
}

void Letter::stopGuiding(bool fireCallback)
{
    mIsGuiding = false;
    mGuidingTarget.reset();
    for (b2Joint* joint : mGuidingJoints)
        mGameScene->markJointForDeletion(joint);
    mGuidingJoints.clear();
    // The callback is taken out and the flight's state cleared before it runs, so it may place the
    // tile or start another flight.
    std::function<void()> callback = std::move(mGuidingCallback);
    mGuidingCallback = nullptr;
    if (fireCallback && callback)
        callback();
}

void Letter::updateLocation(double /*dt*/)
{
    // A tile without bodies, or one at rest, keeps its display position.
    if (!mBody || !mBody->IsEnabled() || !mBody->IsAwake())
        return;
    const b2Vec2 p = mBody->GetPosition();
    const float px = std::floor(PPM * p.x);
    const float py = std::floor(PPM * p.y);
    if (px != x() || py != y()) {
        // A crowded board keeps its loose tiles trembling across a pixel boundary for ever: a
        // step of one pixel back and forth waits for the next redraw, a longer move asks for one.
        if (x() != mFollowedX || y() != mFollowedY) {
            // moved by someone else since (a drag, a placing), which marked the move
            mMarkedX = x();
            mMarkedY = y();
        }
        // With the last request at x = 100, a step to 101 stays unmarked and 102 asks for a
        // redraw. The mark moves only with a request, so a slow drift adds up and is still shown.
        if (std::abs(px - mMarkedX) > 1 || std::abs(py - mMarkedY) > 1) {
            // The base method is used since the tile's own would write the floored position back
            // into the body and disturb the simulation.
            display::Sprite::setPosition(px, py);
            mMarkedX = px;
            mMarkedY = py;
            display::ChangeMark::raise();
        } else {
            setPositionUnmarked(px, py);
        }
        mFollowedX = px;
        mFollowedY = py;
        // The emitter gets the exact position in metres, not the floored one.
        if (mGravitationObject)
            mGravitationObject->setPos(p);
    } else if (mIsGuiding) {
        // Two frames in the same whole pixel on both axes, such as 100.2 and then 100.7, count as
        // arrival. The callback may drop the bodies, so the lines below do not use mBody.
        stopGuiding();
    }
    // The corners follow the soft body as it steps, not only when they are drawn, so a
    // wobble alone marks the display as changed.
    if (mLetterImg)
        mLetterImg->updateVertices();
    if (mLetterImgOverlay)
        mLetterImgOverlay->updateVertices();
}

// --- Touches -----------------------------------------------------------------------------------------

void Letter::tileTouchHandler(display::TouchEvent& event)
{
    const display::Touch* touch = event.getTouch(this);
    // In hint mode a tap places a hint; once the board matches, it stays as it is.
    if (!touch || mGameScene->hintMode() || mGameScene->gameOver())
        return;
    const display::TouchPhase phase = touch->phase();
    // Events of the ignored touch are swallowed until it ends.
    if (mIgnoredTouch) {
        if (*mIgnoredTouch == touch->id()) {
            if (phase == display::TouchPhase::Ended)
                mIgnoredTouch.reset();
            return;
        }
        // A different touch that begins replaces the note, so an end that was not seen here cannot
        // block the tile.
        if (phase == display::TouchPhase::Began)
            mIgnoredTouch.reset();
    }
    // In flight, or while a dialog is shown (a toast lets touches through to the tiles), a touch
    // that begins is ignored to its end.
    if (mIsGuiding || (phase == display::TouchPhase::Began && mGameScene->dialogShown())) {
        if (phase == display::TouchPhase::Began)
            mIgnoredTouch = touch->id();
        return;
    }
    switch (phase) {
    case display::TouchPhase::Began:
        tileTouchBeganHandler(*touch);
        break;
    case display::TouchPhase::Moved:
        tileTouchMovedHandler(*touch);
        break;
    case display::TouchPhase::Ended:
        tileTouchEndedHandler(*touch);
        break;
    default:
        break;
    }
}

void Letter::tileTouchBeganHandler(const display::Touch& touch)
{
    if (mIsLocked)
        return;
    // A touch that begins at exactly 0 on either axis is ignored to its end.
    if (touch.globalX() == 0 || touch.globalY() == 0) {
        mIgnoredTouch = touch.id();
        return;
    }
    const display::Point point{touch.globalX(), touch.globalY()};
    // Keeps the grabbed spot under the finger: a tile at (100, 200) touched at (110, 190) stores
    // (10, -10), and a finger at (150, 250) then puts it at (140, 260).
    mTouchOffset = {point.x - x(), point.y - y()};
    mLastPoint = {x(), y()};
    if (mIsPlaced) {
        // A placed tile only notes where the touch began; tileTouchMovedHandler() decides whether
        // it comes off.
        mDetatchStart = point;
        return;
    }
    mEventListenersActive = true;
    if (mBody) {
        mGameScene->bringLetterToTop(std::static_pointer_cast<Letter>(shared_from_this()));
        // A held tile has no bodies, so setPosition() moves just the picture and physics cannot
        // pull it from the finger.
        destroyBody();
    }
    LevelAssets::playEffect("tile_pickup", 0.75);
    setCurrentScale(PICKED_UP_SCALE);
}

void Letter::tileTouchMovedHandler(const display::Touch& touch)
{
    if (mIsLocked || touch.globalX() == 0 || touch.globalY() == 0)
        return;
    const display::Point point{touch.globalX(), touch.globalY()};
    // Keeps the finger's previous point, so the release speed reflects the last step and not the
    // whole drag.
    mLastPoint = {touch.previousGlobalX(), touch.previousGlobalY()};
    if (mIsPlaced) {
        if (std::hypot(point.x - mDetatchStart.x, point.y - mDetatchStart.y) > DETACH_DISTANCE) {
            const LetterPtr self = std::static_pointer_cast<Letter>(shared_from_this());
            mEventListenersActive = true;
            const display::Point to = clamp(point);
            setPosition(to.x, to.y);
            mGameScene->bringLetterToTop(self);
            mGameScene->clearPlacedLetter(mLetterID);
            // No bodies are built and no kick is given, because the finger now holds the tile.
            unplaceTile(false);
            mGameScene->updateBackground();
            // Set after unplaceTile(), which may put the tile back to its rest scale.
            setCurrentScale(PICKED_UP_SCALE);
        }
    } else if (GameScene::mShouldDraw) {
        // Moves that arrive while the flag is off are not shown; the release sets the final
        // position regardless.
        const display::Point to = clamp(point);
        setPosition(to.x, to.y);
    }
    mIsMoving = true;
}

void Letter::tileTouchEndedHandler(const display::Touch& touch)
{
    if (mIsLocked || mIsPlaced || (touch.globalX() == 0 && touch.globalY() == 0))
        return;
    const display::Point point{touch.globalX(), touch.globalY()};
    // Read before the flag is cleared, as the placement attempt at the end depends on it.
    const bool wasMoving = mIsMoving;
    if (mEventListenersActive) {
        mIsMoving = false;
        mEventListenersActive = false;
        const display::Point to = clamp(point);
        // The order matters: clamp() uses the picked-up scale, and createBody() needs the final
        // position and the rest scale.
        setPosition(to.x, to.y);
        setRestScale();
        createBody();
        if (mBody) {
            // A last step of 6 pixels gives 60 pixels per second, or 2 metres per second at 30
            // pixels per metre.
            const b2Vec2 v((point.x - mLastPoint.x) * RELEASE_SPEED / PPM,
                           (point.y - mLastPoint.y) * RELEASE_SPEED / PPM);
            mBody->SetLinearVelocity(v);
            // With unit() between 0 and 1 each corner gets 0.84 to 1.16 times the tile's speed, so
            // it leaves the finger wobbling.
            for (b2Body* corner : mBodyVector)
                corner->SetLinearVelocity(static_cast<float>(0.84 + 0.32 * LevelRandom::unit()) * v);
        }
    }
    // A tap without a move makes no attempt. It comes after createBody() because guideToLocation()
    // needs a main body, and it passes the finger's point, not the tile's centre.
    if (wasMoving)
        mGameScene->attemptLetterPlacement(std::static_pointer_cast<Letter>(shared_from_this()), point.x, point.y);
}

display::Point Letter::clamp(display::Point touch) const
{
    // Half the displayed size keeps the whole tile inside the area: with limits 0 and 320 and a
    // half width of 40, x stays within 40..280.
    const float hw = baseWidth() * scaleX() / 2;
    const float hh = baseHeight() * scaleY() / 2;
    return {std::min(mGameScene->maxX() - hw, std::max(mGameScene->minX() + hw, touch.x - mTouchOffset.x)),
            std::min(mGameScene->maxY() - hh, std::max(mGameScene->minY() + hh, touch.y - mTouchOffset.y))};
}

// --- Teardown --------------------------------------------------------------------------------------

void Letter::stopTouches()
{
    // Clearing the id makes a second call harmless, as when a locked tile is disposed.
    if (mTouchListener) {
        removeEventListener(mTouchListener);
        mTouchListener = 0;
    }
}

void Letter::dispose()
{
    stopTouches();
    // The tween callbacks hold a plain pointer to this tile, so both tweens must leave the juggler
    // before the pictures go.
    if (mErrorFlashTween) {
        display::DisplayHost::sharedJuggler().remove(mErrorFlashTween.get());
        mErrorFlashTween->cancel();
        mErrorFlashTween.reset();
    }
    stopColorTween();
    mLetterImg->dispose();
    display::Sprite::dispose();
}
