// The sound effects: short, soft voices made of swept sines, FM bells and filtered noise.

#include "Audio.h"
#include "SynthKit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace baker {

using namespace synth;

namespace {

constexpr int RATE = 44100;
constexpr float PEAK = 0.891f; // -1 dBFS

Clip blank(double seconds)
{
    // The voices add into these samples, so they must start at zero. The length set here is final:
    // a voice that would run past it is cut off, not given more room.
    Clip clip;
    clip.sampleRate = RATE;
    clip.samples.assign(static_cast<size_t>(seconds * RATE), 0.0f);
    return clip;
}

// A sine whose pitch glides exponentially from f0 to f1 over the clip, under an envelope.
void glide(Clip& clip, double start, double length, double f0, double f1, double attack, double decay, double gain)
{
    double phase = 0;
    long first = static_cast<long>(start * RATE);
    long count = static_cast<long>(length * RATE);
    for (long i = 0; i < count && first + i < static_cast<long>(clip.samples.size()); ++i) {
        double t = double(i) / RATE;
        // Equal times give equal pitch ratios, so 320 to 980 passes 560 halfway (320 * 1.75). Both
        // frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
        // The phase is summed sample by sample because the frequency keeps changing; computing it
        // as frequency times time would bend the pitch away from f.
        phase += TWO_PI * f / RATE;
        double env = pluckEnvelope(t, attack, decay);
        // A little second harmonic rounds the tone.
        double v = std::sin(phase) + 0.18 * std::sin(2 * phase);
        clip.samples[first + i] += static_cast<float>(gain * env * v);
    }
}

// A two-operator FM bell: bright at the strike, mellowing as the index decays.
void bell(Clip& clip, double start, double hz, double ratio, double index, double decay, double gain)
{
    long first = static_cast<long>(start * RATE);
    for (long i = 0; first + i < static_cast<long>(clip.samples.size()); ++i) {
        double t = double(i) / RATE;
        double env = pluckEnvelope(t, 0.002, decay);
        // Once the bell has died away the rest of the clip is skipped. The 10 ms condition stops a
        // still rising envelope at the strike from ending the bell before it sounds.
        if (env < 1e-4 && t > 0.01)
            break;
        // The index fades twice as fast as the decay constant: at t = decay it is down to e^-2,
        // about 0.14 of its start, which leaves nearly a plain sine in the tail.
        double mod = index * std::exp(-t / (decay * 0.5)) * std::sin(TWO_PI * hz * ratio * t);
        clip.samples[first + i] += static_cast<float>(gain * env * std::sin(TWO_PI * hz * t + mod));
    }
}

// Band-passed noise whose centre sweeps from f0 to f1, with a rise-and-fall envelope.
void whoosh(Clip& clip, double f0, double f1, uint32_t seed)
{
    Noise noise(seed);
    Biquad band(Biquad::Kind::BandPass, RATE);
    Biquad smooth(Biquad::Kind::LowPass, RATE);
    smooth.set(5000, 0.7);
    size_t n = clip.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double x = double(i) / n;
        // The band is retuned for each sample so the sweep has no steps; from 2400 to 380 it
        // passes about 955 halfway.
        band.set(f0 * std::pow(f1 / f0, x), 1.6);
        // The power of 0.7 moves the loudest point forward to about 37% of the clip, roughly 0.24
        // s of 0.65 s. Squaring the sine makes both ends swell and fade gently.
        double env = std::pow(std::sin(M_PI * std::pow(x, 0.7)), 2.0);
        clip.samples[i] += static_cast<float>(env * smooth.process(band.process(noise.next())));
    }
}

// A short resonant knock: noise through a narrow band, decaying fast (wood, clicks).
void knock(Clip& clip, double start, double hz, double decay, double gain, Noise& noise)
{
    Biquad band(Biquad::Kind::BandPass, RATE);
    band.set(hz, 9);
    long first = static_cast<long>(start * RATE);
    // Eight decay constants take the knock down to e^-8, about 0.0003 of its start, so stopping
    // there is not heard.
    long count = static_cast<long>(decay * 8 * RATE);
    for (long i = 0; i < count && first + i < static_cast<long>(clip.samples.size()); ++i) {
        double t = double(i) / RATE;
        // Noise feeds the filter only for the first 3 ms; after that the narrow band rings by
        // itself, which gives the knock its pitch.
        double excite = t < 0.003 ? noise.next() : 0.0;
        clip.samples[first + i] += static_cast<float>(gain * std::exp(-t / decay) * band.process(excite * 20));
    }
}

// Softens the very first and last milliseconds so no effect starts or ends with a click.
void fadeEdges(Clip& clip)
{
    // The fade in is at most 110 samples (about 2.5 ms) and the fade out 441 (10 ms). The limit of
    // a quarter of the clip keeps the two from overlapping in a very short one, and an empty clip
    // is left alone.
    size_t in = std::min<size_t>(clip.samples.size() / 4, RATE / 400);
    size_t out = std::min<size_t>(clip.samples.size() / 4, RATE / 100);
    for (size_t i = 0; i < in; ++i)
        clip.samples[i] *= float(i) / in;
    for (size_t i = 0; i < out; ++i)
        clip.samples[clip.samples.size() - 1 - i] *= float(i) / out;
}

// The one list of effects: a new entry here also shows up in effectNames. The table is built on
// first use, which C++ makes thread-safe, and each recipe fills a clip of its own, as the baker
// runs effects in parallel tasks.
const std::map<std::string, std::function<Clip()>>& recipes()
{
    static const std::map<std::string, std::function<Clip()>> table = {
        {"SFX_MenuSelect",
         [] {
             Clip c = blank(0.10);
             glide(c, 0, 0.10, 920, 620, 0.003, 0.028, 1.0);
             return c;
         }},
        {"SFX_Hint",
         [] {
             Clip c = blank(0.42);
             const double notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
             for (int i = 0; i < 4; ++i)
                 bell(c, i * 0.045, noteHz(notes[i]), 3.5, 1.6, 0.09, 0.5);
             return c;
         }},
        {"SFX_Transition_MoveLeft",
         [] {
             Clip c = blank(0.65);
             whoosh(c, 2400, 380, 11);
             return c;
         }},
        {"SFX_Transition_MoveRight",
         [] {
             Clip c = blank(0.65);
             whoosh(c, 380, 2400, 12);
             return c;
         }},
        {"SFX_Victory",
         [] {
             Clip c = blank(1.6);
             const double notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
             for (int i = 0; i < 4; ++i) {
                 double start = i * 0.13;
                 // The last note rings almost three times as long, and the low chord below enters
                 // with it at 3 * 0.13 = 0.39 s.
                 double decay = i == 3 ? 0.45 : 0.16;
                 bell(c, start, noteHz(notes[i]), 1.0, 1.2, decay, 0.45);
                 bell(c, start, noteHz(notes[i] + 12), 2.0, 0.6, decay * 0.6, 0.12);
             }
             for (double n : {60.0, 64.0, 67.0})
                 bell(c, 0.39, noteHz(n), 1.0, 0.8, 0.42, 0.18);
             return c;
         }},
        {"SFX_Incorrect",
         [] {
             Clip c = blank(0.55);
             glide(c, 0.0, 0.22, noteHz(55), noteHz(54), 0.005, 0.08, 0.8);
             // Starts 20 ms before the first tone's end and runs to exactly the clip's 0.55 s.
             // Note 48.5 lies a quarter tone above 48.
             glide(c, 0.2, 0.35, noteHz(50), noteHz(48.5), 0.005, 0.12, 0.8);
             return c;
         }},
        {"SFX_Placement",
         [] {
             Clip c = blank(0.18);
             Noise noise(21);
             knock(c, 0, 1900, 0.012, 1.0, noise);
             glide(c, 0, 0.18, 240, 150, 0.002, 0.035, 0.7);
             bell(c, 0.004, 2600, 2.0, 0.6, 0.03, 0.25);
             return c;
         }},
        {"SFX_PopOut",
         [] {
             Clip c = blank(0.2);
             glide(c, 0, 0.2, 320, 980, 0.002, 0.045, 1.0);
             Noise noise(31);
             knock(c, 0, 1200, 0.008, 0.6, noise);
             return c;
         }},
        {"SFX_Pickup",
         [] {
             Clip c = blank(0.15);
             glide(c, 0, 0.15, 420, 840, 0.012, 0.05, 1.0);
             return c;
         }},
        {"SFX_Drop",
         [] {
             Clip c = blank(0.2);
             glide(c, 0, 0.2, 620, 240, 0.004, 0.06, 1.0);
             return c;
         }},
        {"SFX_Shake",
         [] {
             Clip c = blank(0.65);
             Noise noise(41);
             for (int i = 0; i < 16; ++i) {
                 // Timing, pitch, decay and the knocks' own noise all draw from the one generator,
                 // so adding or reordering a draw alters the rest of the rattle.
                 double start = 0.02 + i * 0.036 + noise.unit() * 0.012;
                 double hz = 700 + noise.unit() * 900;
                 // Swells from 0.6 at the first knock to nearly 1.0 in the middle and back to 0.6
                 // at the sixteenth.
                 double gain = 0.6 + 0.4 * std::sin(M_PI * i / 15.0);
                 knock(c, start, hz, 0.01 + noise.unit() * 0.006, gain, noise);
             }
             return c;
         }},
    };
    return table;
}

} // namespace

const std::vector<std::string>& effectNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // The map is sorted, so the names come out in alphabetical order, and the baker writes the
        // effects to the pack in that order.
        for (const auto& [name, recipe] : recipes())
            list.push_back(name);
        return list;
    }();
    return names;
}

void normalise(Clip& clip, float peak)
{
    float largest = 0;
    for (float s : clip.samples)
        largest = std::max(largest, std::abs(s));
    // A silent clip stays as it is, which avoids a division by zero. Others are scaled up or down:
    // a largest sample of 0.5 with peak 0.891 gives a factor of 1.782.
    if (largest > 0) {
        for (float& s : clip.samples)
            s *= peak / largest;
    }
}

Clip synthesiseEffect(const std::string& name)
{
    auto it = recipes().find(name);
    if (it == recipes().end()) {
        throw std::runtime_error("no sound recipe for " + name);
    }
    Clip clip = it->second();
    // Fading comes before normalising, since it may lower the loudest sample. Because of the
    // scaling that follows, the gains in a recipe only set the balance between its voices.
    fadeEdges(clip);
    normalise(clip, PEAK);
    return clip;
}

} // namespace baker
