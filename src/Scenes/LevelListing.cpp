/*
 * Stacks a level button's pictures: the state picture as the base that sets its size, and at most
 * one highlight over it.
 */
#include "Scenes/LevelListing.h"

#include "Dialogs/DialogArt.h"

LevelListing::LevelListing(display::TexturePtr statePicture, std::string state)
    : mBase(std::make_shared<display::Image>(std::move(statePicture))), mState(std::move(state))
{
    addChild(mBase);
}

void LevelListing::showHighlight()
{
    if (mHighlight)
        return;
    mHighlight = std::make_shared<display::Image>(DialogArt::picture("levelHighlight", "Game_Layer"));
    // Touches pass through to the base beneath.
    mHighlight->setTouchable(false);
    mHighlight->setPosition((mBase->width() - mHighlight->width()) * 0.5f,
                            (mBase->height() - mHighlight->height()) * 0.5f);
    addChild(mHighlight);
}
