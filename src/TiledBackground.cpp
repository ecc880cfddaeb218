/*
 * Cuts two tile regions out of a background picture with one shared XML descriptor, covers the
 * stage with them and tints them by colour. Loading a set replaces the tiles and starts them at
 * progress 0, while later calls change only their colour. Each new colour change first stops the
 * one before it, and the tile layer is flattened again shortly after the colour settles. Tweens
 * and delayed calls run on the shared juggler and call back into this object, so they must not
 * outlive it. Nothing can be loaded until the sprites have been built.
 */
#include "TiledBackground.h"

#include "API/Config.h"
#include "BackgroundTint.h"
#include "platform/display/DisplayHost.h"

#include <pugixml.hpp>

#include <stdexcept>

TiledBackground::TiledBackground(const std::string& descriptorXml, Environment environment)
    : mEnvironment(std::move(environment)), mBackgroundXML(std::make_shared<pugi::xml_document>())
{
    // The parsed document is kept as a member because each background load cuts its new atlas from
    // the same root element.
    const pugi::xml_parse_result parsed = mBackgroundXML->load_buffer(descriptorXml.data(), descriptorXml.size());
    if (!parsed)
        throw std::invalid_argument(BAD_DESCRIPTOR + parsed.description());
    if (std::string(mBackgroundXML->document_element().name()) != "TextureAtlas")
        throw std::invalid_argument(BAD_DESCRIPTOR + "the root element is not TextureAtlas");
}

// The tween's callbacks capture this object, so the tween has to be cancelled before the members
// go.
TiledBackground::~TiledBackground() { stopColorChanges(); }

void TiledBackground::build()
{
    if (mBackground)
        return;
    mBackground = std::make_shared<display::Sprite>();
    mBackgroundImg = std::make_shared<display::Sprite>();
    mBackground->addChild(mBackgroundImg);
}

void TiledBackground::loadBackgroundSet(const std::string& setID)
{
    if (!mBackgroundImg || setID == mActiveBackgroundSet)
        return;
    const BackgroundRecord* record = Config::backgroundData(setID);
    if (!record)
        return;
    const display::TexturePtr picture = mEnvironment.texture(record->atlas);
    // Thrown before any state is touched, so a missing picture leaves the present background as it
    // was.
    if (!picture)
        throw std::runtime_error("Background picture not loaded: " + record->atlas);

    // The id is set before the tiles are tinted because setBackgroundColor finds the record, and
    // with it the colours, through this id.
    mActiveBackgroundSet = setID;
    stopColorChanges();
    unbake();
    releaseTiles();
    // The picture stays with the asset manager; only the regions cut from it are new.
    mBackgroundAtlas = std::make_shared<display::TextureAtlas>(picture, mBackgroundXML->document_element());

    // A doubled background lays tiles over twice the stage in both directions and is then shown at
    // half scale, so it covers the same area with finer tiles. On a 640 x 960 stage with 128 x 128
    // steps, a plain set has 5 x 8 tiles and a doubled one 10 x 15.
    const bool doubled = record->double_.value_or(false);
    const float areaWidth = static_cast<float>(mEnvironment.stageWidth()) * (doubled ? 2.0f : 1.0f);
    const float areaHeight = static_cast<float>(mEnvironment.stageHeight()) * (doubled ? 2.0f : 1.0f);
    const auto stepX = static_cast<float>(record->width);
    const auto stepY = static_cast<float>(record->height);
    // Layer 1 goes in first, because children are drawn in the order they were added and layer 2
    // has to lie on top.
    placeTiles(mBackgroundAtlas->getTexture(LAYER1_REGION), true, areaWidth, areaHeight, stepX, stepY);
    placeTiles(mBackgroundAtlas->getTexture(LAYER2_REGION), false, areaWidth, areaHeight, stepX, stepY);

    setBackgroundColor(0);
    mBackgroundImg->setScale(doubled ? 0.5f : 1.0f);
}

void TiledBackground::placeTiles(const display::TexturePtr& region, bool layer1, float areaWidth, float areaHeight,
                                 float stepX, float stepY)
{
    if (!region)
        throw std::runtime_error(std::string("Background region missing: ") + (layer1 ? LAYER1_REGION : LAYER2_REGION));
    // A step of zero or less would keep the loops below from ever ending, so such a record gets no
    // tiles.
    if (stepX <= 0 || stepY <= 0)
        return;
    auto& list = layer1 ? mBackgroundTiles : mBackgroundTilesLayer2;
    // The last row and column may hang over the edge: an area 960 high with a step of 128 needs 8
    // rows, the last one starting at 896.
    for (float y = 0; y < areaHeight; y += stepY) {
        for (float x = 0; x < areaWidth; x += stepX) {
            auto tile = std::make_shared<display::Image>(region);
            tile->setPosition(x, y);
            tile->setSmoothing(display::TextureSmoothing::None);
            // Layer 1 is opaque, so blending it shows the same as copying it, and both layers
            // blending alike lets them share one draw call.
            tile->setBlendMode(display::BlendMode::Normal);
            mBackgroundImg->addChild(tile);
            list.push_back(std::move(tile));
        }
    }
}

void TiledBackground::releaseTiles()
{
    for (const auto& tile : mBackgroundTiles)
        tile->dispose();
    for (const auto& tile : mBackgroundTilesLayer2)
        tile->dispose();
    mBackgroundTiles.clear();
    mBackgroundTilesLayer2.clear();
    mBackgroundImg->removeChildren(0, -1, true);
}

void TiledBackground::setBackgroundColor(double percent)
{
    const BackgroundRecord* record = Config::backgroundData(mActiveBackgroundSet);
    if (!record)
        return;
    setToBackgroundColor(BackgroundTint::at(record->sColor, record->eColor, percent));
}

void TiledBackground::setToBackgroundColor(std::uint32_t newColor)
{
    if (!Config::backgroundData(mActiveBackgroundSet))
        return;
    // Without this, a running tween would overwrite the new colour on its next step, and a pending
    // restore would do so later.
    stopColorChanges();
    applyColor(newColor);
    scheduleRebake();
}

void TiledBackground::applyColor(std::uint32_t color)
{
    const BackgroundRecord* record = Config::backgroundData(mActiveBackgroundSet);
    for (const auto& tile : mBackgroundTiles)
        tile->setColor(color);
    // The second layer takes the flat colour only when the record's img2 is set.
    if (record && record->img2)
        for (const auto& tile : mBackgroundTilesLayer2)
            tile->setColor(color);
}

void TiledBackground::animateToBackgroundColor(double percent, double time)
{
    const BackgroundRecord* record = Config::backgroundData(mActiveBackgroundSet);
    if (!record || mBackgroundTiles.empty())
        return;
    const std::uint32_t target = BackgroundTint::at(record->sColor, record->eColor, percent);
    stopColorChanges();
    if (mEnvironment.lowMemory()) {
        setToBackgroundColor(target);
        return;
    }
    unbake();
    // Starting from the colour now on the tiles lets an animation that interrupts another go on
    // from where that one stopped.
    mStartColor = mBackgroundTiles.front()->color();
    mFinalColor = target;
    mBackgroundColorProgress = 0;
    auto tween = std::make_shared<animation::Tween>(mBackgroundImg, time, animation::Easing::LINEAR);
    tween->animate([this] { return mBackgroundColorProgress; }, [this](double p) { setBackgroundColorProgress(p); }, 1)
        .onComplete([this] {
            // Cleared before the re-bake is scheduled, since bake is skipped as long as a tween is
            // set.
            mBackgroundTween.reset();
            scheduleRebake();
        });
    mBackgroundTween = tween;
    display::DisplayHost::sharedJuggler().add(tween);
}

void TiledBackground::flashBackgroundColor(std::uint32_t desiredColor, double time, int repeatCount, bool reverse)
{
    if (!Config::backgroundData(mActiveBackgroundSet) || mBackgroundTiles.empty())
        return;
    const std::uint32_t restore = mBackgroundTiles.front()->color();
    stopColorChanges();
    if (mEnvironment.lowMemory()) {
        // This has to come before mRestoreCall is assigned: it runs stopColorChanges, which would
        // otherwise cancel the new restore at once.
        setToBackgroundColor(desiredColor);
        // Any later colour change or background load cancels this restore (stopColorChanges).
        mRestoreCall = mCalls.add(display::DisplayHost::sharedJuggler().delayCall(
            [this, restore] {
                // Dropped first so that stopColorChanges, reached through the next call, does not
                // cancel the call that is just running.
                mRestoreCall.reset();
                setToBackgroundColor(restore);
            },
            time));
        return;
    }
    unbake();
    mStartColor = restore;
    mFinalColor = desiredColor;
    mBackgroundColorProgress = 0;
    auto tween = std::make_shared<animation::Tween>(mBackgroundImg, time, animation::Easing::LINEAR);
    // At least one run is made even for a count of 0 or less. With a count of 4 and reverse on,
    // the colour goes out, back, out and back, each run lasting `time` seconds.
    tween->animate([this] { return mBackgroundColorProgress; }, [this](double p) { setBackgroundColorProgress(p); }, 1)
        .setRepeatCount(std::max(1, repeatCount))
        .setReverse(reverse)
        .onComplete([this, restore] {
            mBackgroundTween.reset();
            // Puts the earlier colour back whichever end the last run stopped at, and schedules
            // the re-bake.
            setToBackgroundColor(restore);
        });
    mBackgroundTween = tween;
    display::DisplayHost::sharedJuggler().add(tween);
}

void TiledBackground::setBackgroundColorProgress(double progress)
{
    mBackgroundColorProgress = progress;
    const std::uint32_t color = BackgroundTint::at(mStartColor, mFinalColor, progress);
    for (const auto& tile : mBackgroundTiles)
        tile->setColor(color);
    if (!mBackgroundTilesLayer2.empty()) {
        const std::uint32_t color2 = BackgroundTint::layer2At(mStartColor, mFinalColor, progress);
        for (const auto& tile : mBackgroundTilesLayer2)
            tile->setColor(color2);
    }
}

// Leaves the tiles in whatever colour they have reached. Re-bakes already scheduled are not
// cancelled here; they check for a tween themselves.
void TiledBackground::stopColorChanges()
{
    if (mBackgroundTween) {
        mBackgroundTween->cancel();
        mBackgroundTween.reset();
    }
    if (mRestoreCall) {
        mRestoreCall->cancel();
        mRestoreCall.reset();
    }
}

void TiledBackground::scheduleRebake()
{
    mCalls.add(display::DisplayHost::sharedJuggler().delayCall(
        [this] {
            // A re-bake may come due while a newer animation runs: with a colour set at 0 s and an
            // animation started at 0.05 s, the call at 0.1 s does nothing, and the end of the
            // animation schedules its own.
            if (!mBackgroundTween)
                bake();
        },
        REBAKE_DELAY));
}

void TiledBackground::bake()
{
    if (!mBackgroundImg)
        return;
    // Unflattened first so that the batch is built anew from the present tile colours.
    mBackgroundImg->unflatten();
    mBackgroundImg->flatten();
}

void TiledBackground::unbake()
{
    if (mBackgroundImg)
        mBackgroundImg->unflatten();
}
