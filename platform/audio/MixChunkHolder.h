#pragma once

#include <SDL_mixer.h>

namespace audio {

/// Owns one SDL_mixer chunk; shared by a sound and the channels that play it, so the samples
/// outlive every playback.
struct MixChunkHolder {
    explicit MixChunkHolder(Mix_Chunk* c) : chunk(c) {}
    ~MixChunkHolder() { Mix_FreeChunk(chunk); }
    MixChunkHolder(const MixChunkHolder&) = delete;
    MixChunkHolder& operator=(const MixChunkHolder&) = delete;

    Mix_Chunk* chunk;
};

} // namespace audio
