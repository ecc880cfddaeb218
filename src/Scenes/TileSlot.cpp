/*
 * Keeps a halo picture and the tween that pulses it as a pair: `createHalo` makes both,
 * `destroyHalo` drops both, and `dispose` goes through the latter.
 */
#include "Scenes/TileSlot.h"

#include "Scenes/LevelAssets.h"
#include "Scenes/LevelRandom.h"

#include "platform/display/DisplayHost.h"

TileSlot::TileSlot() { setTouchable(false); }

display::ImagePtr TileSlot::createHalo(float gameScale)
{
    destroyHalo();
    auto halo = std::make_shared<display::Image>(LevelAssets::gameTexture("HintHighlight"));
    // The pivot in the middle makes the halo shrink around its centre.
    halo->setPivotX(halo->width() / 2);
    halo->setPivotY(halo->height() / 2);
    // Computed from the slot's own position, so the halo belongs in the same container as the
    // slot, not inside it.
    halo->setPosition(x() + width() / 2, y() + height() / 2);
    halo->setScale(gameScale);
    halo->setTouchable(false);

    // The random part gives neighbouring halos different speeds, so they do not pulse in step.
    auto tween = std::make_shared<animation::Tween>(halo, 1.0 + LevelRandom::unit());
    display::Image* target = halo.get();
    tween->animate([target] { return target->alpha(); },
                   [target](double v) { target->setAlpha(static_cast<float>(v)); }, 0.8);
    tween->animate([target] { return target->scaleX(); },
                   [target](double v) { target->setScaleX(static_cast<float>(v)); }, 0.9 * gameScale);
    tween->animate([target] { return target->scaleY(); },
                   [target](double v) { target->setScaleY(static_cast<float>(v)); }, 0.9 * gameScale);
    tween->setRepeatCount(0).setReverse(true);
    display::DisplayHost::sharedJuggler().add(tween);

    mHaloImage = halo;
    mHaloTween = tween;
    return halo;
}

void TileSlot::destroyHalo()
{
    if (mHaloImage) {
        mHaloImage->removeFromParent(true);
        mHaloImage.reset();
    }
    if (mHaloTween) {
        display::DisplayHost::sharedJuggler().remove(mHaloTween.get());
        mHaloTween->cancel();
        mHaloTween.reset();
    }
}

void TileSlot::dispose()
{
    // The slot never adds the halo as its own child, so it is dropped here explicitly.
    destroyHalo();
    display::Sprite::dispose();
}
