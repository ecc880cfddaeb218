/*
 * Looks pictures up in the asset manager that `TalvoroGame::assets()` gives, asked for anew on
 * each call. `require` and `requireAny` turn an empty result into an exception.
 */
#include "Pictures.h"

#include "TalvoroGame.h"

#include "platform/assets/AssetManager.h"

#include <stdexcept>

namespace Pictures {

display::TexturePtr find(const std::string& atlas, const std::string& name)
{
    const assets::AssetManager* manager = TalvoroGame::assets();
    return manager ? manager->findPicture(atlas, name) : nullptr;
}

display::TexturePtr require(const std::string& atlas, const std::string& name)
{
    if (display::TexturePtr found = find(atlas, name))
        return found;
    throw std::out_of_range(MISSING_PICTURE + atlas + "/" + name);
}

display::TexturePtr requireAny(const std::string& name)
{
    const assets::AssetManager* manager = TalvoroGame::assets();
    // The search is not tied to an atlas, so the error below names the picture alone.
    if (display::TexturePtr found = manager ? manager->findTexture(name) : nullptr)
        return found;
    throw std::out_of_range(MISSING_PICTURE + name);
}

} // namespace Pictures
