#include "Scenes/LevelAssets.h"

#include "TalvoroGame.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"

display::TexturePtr LevelAssets::gameTexture(const std::string& name)
{
    assets::AssetManager* assets = TalvoroGame::assets();
    if (!assets)
        return nullptr;
    display::TextureAtlasPtr atlas = assets->getTextureAtlas("Game_Layer");
    return atlas ? atlas->getTexture(name) : nullptr;
}

void LevelAssets::playEffect(const std::string& id, double volume)
{
    SoundManager* sfx = TalvoroGame::sfxManager();
    if (sfx && sfx->soundIsAdded(id))
        sfx->playSound(id, volume);
}
