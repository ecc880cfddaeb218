#pragma once

// Header only, for tests that link the game itself (talvoro_game).

#include "TalvoroGame.h"
#include "Utils/LocalStorage.h"

#include <filesystem>

namespace headless {

/// Starts the game's storage afresh on a file in `directory` (a temporary one), as a device of
/// no particular platform keeps it, and loads it (empty when the directory is new).
inline void openStorageIn(const std::filesystem::path& directory)
{
    LocalStorage::reset();
    LocalStorage::Environment environment;
    environment.platform = TalvoroGame::UNKNOWN;
    environment.documentsDirectory = directory;
    environment.applicationId = "talvoro";
    LocalStorage::initialize(environment);
    LocalStorage::loadData();
}

} // namespace headless
