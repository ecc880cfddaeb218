#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace baker {

/// A mono sound of float samples in -1..1.
struct Clip {
    int sampleRate = 44100;
    std::vector<float> samples;
};

/// The names of the synthesised effects.
const std::vector<std::string>& effectNames();
/// The names of the music loops.
const std::vector<std::string>& musicNames();

/// Synthesises the effect of that name, peak-normalised to about -1 dBFS. Throws for an unknown
/// name.
Clip synthesiseEffect(const std::string& name);
/// Composes the music loop of that name: its last sample runs on into its first, so it repeats
/// without a seam. Throws for an unknown name.
Clip composeMusic(const std::string& name);

/// Encodes the clip as Ogg Vorbis at the given quality (-0.1..1). The stream serial is fixed by
/// the caller, so the same clip always gives the same bytes.
std::vector<unsigned char> encodeOggVorbis(const Clip& clip, float quality, uint32_t serial);

/// Scales the clip so that its largest sample is `peak`.
void normalise(Clip& clip, float peak);

} // namespace baker
