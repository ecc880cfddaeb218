/*
 * Fetches pictures of the game atlas by name and plays registered effects through the game's sound
 * manager, which may be absent.
 */
#include "Scenes/LevelAssets.h"

#include "Pictures.h"
#include "TalvoroGame.h"
#include "Utils/SoundManager.h"

display::TexturePtr LevelAssets::gameTexture(const std::string& name)
{
    return Pictures::find(Pictures::GAME_ATLAS, name);
}

void LevelAssets::playEffect(const std::string& id, double volume)
{
    SoundManager* sfx = TalvoroGame::sfxManager();
    if (sfx && sfx->soundIsAdded(id))
        sfx->playSound(id, volume);
}
