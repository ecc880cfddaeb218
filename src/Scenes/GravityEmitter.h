#pragma once

#include <box2d/b2_math.h>

#include <functional>
#include <memory>
#include <string>

/// One repulsion (or attraction) field of the level's physics world. The level screen runs every
/// emitter in its repulsion tick: a tile's main body at distance d from `pos` gets
/// `maxForce` × (1 - ease(d / maxD)) along the line from the body to the centre, so a negative
/// `maxForce` pushes away. Each free tile owns one, which it moves along with itself.
class GravityEmitter {
public:
    /// A field of the tile `id` centred at (x, y) metres.
    GravityEmitter(std::string id, double x, double y, double force, double maxForce, double minD, double maxD,
                   bool locked, double timeLeft);

    /// Id of the tile that owns the field; that tile is never pushed by it.
    const std::string& id() const { return mID; }
    void setId(std::string value) { mID = std::move(value); }
    /// Centre in metres.
    const b2Vec2& pos() const { return mPos; }
    void setPos(const b2Vec2& value) { mPos = value; }
    float x() const { return mPos.x; }
    void setX(float value) { mPos.x = value; }
    float y() const { return mPos.y; }
    void setY(float value) { mPos.y = value; }
    /// 0 switches the field off; any other value lets it act.
    double force() const { return mForce; }
    void setForce(double value) { mForce = value; }
    /// Force at the centre.
    double maxForce() const { return mMaxForce; }
    void setMaxForce(double value) { mMaxForce = value; }
    /// Inner radius in metres: above 0, nearer bodies are skipped and distances count from it.
    double minD() const { return mMinD; }
    void setMinD(double value) { mMinD = value; }
    /// Reach in metres: 0 switches the field off, a negative reach gives no force.
    double maxD() const { return mMaxD; }
    void setMaxD(double value) { mMaxD = value; }
    /// While true, `timeLeft` does not run down.
    bool locked() const { return mLocked; }
    void setLocked(bool value) { mLocked = value; }
    /// Seconds of life left; the tick drops the field at 0 or below.
    double timeLeft() const { return mTimeLeft; }
    void setTimeLeft(double value) { mTimeLeft = value; }
    /// Called when the tick drops the field.
    const std::function<void()>& onComplete() const { return mOnComplete; }
    void setOnComplete(std::function<void()> value) { mOnComplete = std::move(value); }
    /// Name of the easing applied to the distance fraction.
    const std::string& equation() const { return mEquation; }
    void setEquation(std::string value) { mEquation = std::move(value); }

private:
    std::string mID;
    b2Vec2 mPos;
    double mForce = 0;
    double mMaxForce = 0;
    double mMinD = -1;
    double mMaxD = -1;
    bool mLocked = false;
    double mTimeLeft = 0;
    std::function<void()> mOnComplete;
    std::string mEquation = "linear";
};

/// Shared handle of an emitter (held by its tile and by the level's repulsion list).
using GravityEmitterPtr = std::shared_ptr<GravityEmitter>;
