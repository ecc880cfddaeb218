// The music loops. Each is a short composition rendered into a wrapping buffer: notes that ring
// past the end of the loop land at its start, and the echo runs round the loop until it settles,
// so the track repeats without a seam and needs no fade.

#include "Audio.h"
#include "SynthKit.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace baker {

using namespace synth;

namespace {

// Pitch, envelopes and note positions are all worked out in seconds and turned into samples
// through this one rate, which compose() also stamps on the clip.
constexpr int RATE = 44100;

// tone() has one case per voice and no default, so a value added here stays silent until it gets a
// case there.
enum class Voice { ElectricPiano, Marimba, Pluck, Flute };

struct Song {
    double bpm;
    int bars;
    int key;                              // MIDI note of the tonic
    // The list repeats when the song has more bars than chords. Keep the bar count a multiple of
    // its length, as 28 bars over 4 chords are, so the loop ends on the last chord and returns to
    // the first. The second note of the first chord also decides whether the melody is minor.
    std::vector<std::vector<int>> chords; // per bar, offsets from the tonic (root first)
    Voice lead;
    Voice comp;
    uint32_t seed;
    double swing; // 0 straight, up to 0.2 for a lilt
};

// Renders one song and is then spent, because compose() moves the samples out. The parts add into
// mBuffer, so they mix whatever their order, but the shaker, the flute's breath and the pluck draw
// from the shared mNoise: reordering them changes the noise that later notes receive.
class Composer {
public:
    Composer(const Song& song)
        : mSong(song), mBeat(60.0 / song.bpm),
          mBuffer(static_cast<size_t>(song.bars * 4 * (60.0 / song.bpm) * RATE), true), mNoise(song.seed)
    {
    }

    Clip compose()
    {
        for (int bar = 0; bar < mSong.bars; ++bar) {
            const auto& chord = mSong.chords[bar % mSong.chords.size()];
            // Taken from the bar number rather than summed bar by bar, so rounding to whole
            // samples never builds up into drift.
            double t = bar * 4 * mBeat;
            pad(t, 4 * mBeat, chord);
            bass(t, chord[0]);
            comp(t, chord);
            percussion(t, bar);
        }
        melody();
        // The echo reads the finished mix, so it follows every part, and levelling comes last
        // because the echo adds to the samples.
        echo(0.75 * mBeat, 0.28);
        Clip clip;
        clip.sampleRate = RATE;
        clip.samples = std::move(mBuffer.samples());
        normalise(clip, 0.891f);
        return clip;
    }

private:
    long at(double seconds) const { return static_cast<long>(seconds * RATE); }

    void tone(Voice voice, double start, double length, double midi, double gain)
    {
        double hz = noteHz(midi);
        long first = at(start);
        // Renders 1.2 s beyond the nominal length so that the release can die away. The slowest
        // release used here, 0.3 s, is down to exp(-4), about 0.018, where the note is cut.
        long count = at(length + 1.2);
        switch (voice) {
        case Voice::ElectricPiano:
            for (long i = 0; i < count; ++i) {
                double t = double(i) / RATE;
                double env = pluckEnvelope(t, 0.004, 0.7) * release(t, length, 0.25);
                // The modulator runs at the note's own frequency and its depth fades over 0.4 s,
                // so the tone starts bright and mellows towards a plain sine.
                double mod = 1.1 * std::exp(-t / 0.4) * std::sin(TWO_PI * hz * t);
                mBuffer.add(first + i, gain * env * std::sin(TWO_PI * hz * t + mod));
            }
            break;
        case Voice::Marimba:
            for (long i = 0; i < count; ++i) {
                double t = double(i) / RATE;
                // No release here: the bar rings on by its own decay, and length affects just how
                // many samples are rendered.
                double env = pluckEnvelope(t, 0.002, 0.32);
                // Modulating at four times the pitch gives the strike its knock. The depth falls
                // from 2.2 to about 0.04 within 0.2 s, leaving nearly a pure sine.
                double mod = 2.2 * std::exp(-t / 0.05) * std::sin(TWO_PI * hz * 4 * t);
                mBuffer.add(first + i, gain * env * std::sin(TWO_PI * hz * t + mod));
            }
            break;
        case Voice::Flute:
            for (long i = 0; i < count; ++i) {
                double t = double(i) / RATE;
                double env = std::min(1.0, t / 0.06) * release(t, length, 0.18);
                double vib = 0.004 * std::sin(TWO_PI * 5.2 * t) * std::min(1.0, t / 0.3);
                double ph = TWO_PI * hz * t * (1 + vib);
                // The breath already carries the envelope, which is why it is added outside the
                // bracket that env multiplies below.
                double breath = 0.03 * mNoise.next() * env;
                mBuffer.add(first + i,
                            gain * (env * (std::sin(ph) + 0.22 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph)) + breath));
            }
            break;
        case Voice::Pluck: {
            // Karplus-Strong: a burst of noise in a short delay line, averaged as it circulates.
            size_t period = static_cast<size_t>(RATE / hz);
            // The line length sets the pitch: 440 Hz gives 44100 / 440, cut to 100 samples. The
            // floor of two keeps the modulo and the neighbour read valid for very high notes.
            std::vector<double> line(std::max<size_t>(period, 2));
            for (double& v : line)
                v = mNoise.next();
            size_t pos = 0;
            double last = 0;
            for (long i = 0; i < count; ++i) {
                double t = double(i) / RATE;
                double v = line[pos];
                double next = line[(pos + 1) % line.size()];
                // The two weights add up to 0.992, so each trip round the line loses a little
                // energy. Averaging neighbours removes high frequencies fastest, which makes the
                // string grow duller as it fades.
                line[pos] = 0.496 * (v + next);
                pos = (pos + 1) % line.size();
                last = 0.5 * last + 0.5 * v; // soften the attack
                mBuffer.add(first + i, gain * last * release(t, length, 0.3));
            }
            break;
        }
        }
    }

    static double release(double t, double length, double time)
    {
        return t < length ? 1.0 : std::exp(-(t - length) / time);
    }

    void pad(double start, double length, const std::vector<int>& chord)
    {
        long first = at(start);
        long count = at(length);
        for (int offset : chord) {
            // Offsets of 5 and above drop an octave, which keeps the chords close together: {9,
            // 12, 16} becomes -3, 0, 4 and {0, 4, 7} becomes 0, 4, -5. With the chords in the
            // table, pad notes stay between -7 and +4 of the tonic.
            double hz = noteHz(mSong.key + offset - 12 + (offset < 5 ? 12 : 0));
            for (long i = 0; i < count; ++i) {
                double t = double(i) / RATE;
                // Cross-fades with the next bar's pad: rises over the first half-beat and falls
                // over the last, so bars join without a bump.
                double x = t / length;
                double env = std::min({1.0, x * 8, (1 - x) * 8});
                // The second partial is detuned by 0.3 percent, so it beats slowly against the
                // first, about 0.8 times a second at 262 Hz, and keeps the held chord moving.
                double v = std::sin(TWO_PI * hz * t) + 0.5 * std::sin(TWO_PI * hz * 1.003 * t + 1.0) +
                           0.25 * std::sin(TWO_PI * hz * 2.001 * t);
                mBuffer.add(first + i, 0.035 * env * v);
            }
        }
    }

    void bass(double start, int root)
    {
        double midi = mSong.key + root - 24;
        for (int beat : {0, 2}) {
            double s = start + beat * mBeat;
            long first = at(s);
            double hz = noteHz(midi + (beat == 2 && root % 2 ? 7 : 0));
            for (long i = 0; i < at(mBeat * 1.9); ++i) {
                double t = double(i) / RATE;
                // The last factor fades the note to zero over its final 0.05 s, since rendering
                // stops dead at 1.9 beats and would click otherwise.
                double env = pluckEnvelope(t, 0.01, 0.6) * std::min(1.0, (mBeat * 1.9 - t) * 20);
                mBuffer.add(first + i, 0.22 * env * (std::sin(TWO_PI * hz * t) + 0.3 * std::sin(TWO_PI * 2 * hz * t)));
            }
        }
    }

    void comp(double start, const std::vector<int>& chord)
    {
        // Off-beat chord stabs, gentle.
        for (int beat = 0; beat < 4; ++beat) {
            // Stabs are delayed by half the swing: at 0.08 they land 0.54 beats in, while the
            // shaker's off-beat lands at 0.58.
            double s = start + (beat + 0.5 + mSong.swing * 0.5) * mBeat;
            for (int offset : chord) {
                tone(mSong.comp, s, mBeat * 0.4, mSong.key + offset, 0.045);
            }
        }
    }

    void percussion(double start, int bar)
    {
        // A soft shaker on every eighth note and a felt kick on beats one and three.
        Biquad high(Biquad::Kind::HighPass, RATE);
        high.set(6500, 0.7);
        for (int eighth = 0; eighth < 8; ++eighth) {
            double swing = (eighth % 2) ? mSong.swing * mBeat : 0;
            long first = at(start + eighth * mBeat / 2 + swing);
            double accent = (eighth % 2) ? 0.6 : 1.0;
            for (long i = 0; i < at(0.06); ++i) {
                double t = double(i) / RATE;
                mBuffer.add(first + i, 0.05 * accent * std::exp(-t / 0.015) * high.process(mNoise.next()));
            }
        }
        for (int beat : {0, 2}) {
            // Every fourth bar leaves out its second kick, which marks the end of the phrase.
            if (bar % 4 == 3 && beat == 2)
                continue;
            long first = at(start + beat * mBeat);
            double phase = 0;
            for (long i = 0; i < at(0.25); ++i) {
                double t = double(i) / RATE;
                // The pitch slides from 110 Hz down to 50 Hz, so the phase is accumulated sample
                // by sample; computing it as frequency times t would bend the sweep.
                phase += TWO_PI * (50 + 60 * std::exp(-t / 0.03)) / RATE;
                mBuffer.add(first + i, 0.18 * std::exp(-t / 0.08) * std::sin(phase));
            }
        }
    }

    // A pentatonic line that favours chord tones on strong beats, in four-bar phrases where the
    // third phrase varies the first.
    void melody()
    {
        static const int major[] = {0, 2, 4, 7, 9, 12, 14, 16};
        static const int minor[] = {0, 3, 5, 7, 10, 12, 15, 17};
        const int* pentatonic = mSong.chords[0][1] == 3 ? minor : major;
        static const std::vector<std::vector<double>> rhythms = {
            {0, 1, 1.5, 2, 3}, {0, 0.5, 1, 2, 2.5, 3}, {0, 1.5, 2, 3}, {0, 1, 2}, {0, 0.5, 1.5, 2, 3, 3.5}};
        // The tune has its own generators, seeded from the song, so a change in how the voices use
        // mNoise leaves the notes alone.
        Noise choice(mSong.seed * 7 + 3);
        std::vector<std::vector<std::pair<double, int>>> phrases;
        int step = 3;
        int phraseCount = (mSong.bars + 3) / 4;
        for (int p = 0; p < phraseCount; ++p) {
            // Phrases 2, 6 and so on reuse the seed of phrase 0 and so repeat its rhythms and
            // moves. Because step carries over from the phrase before, the same moves can start
            // from another pitch, and that is the variation.
            int motif = (p % 4 == 2) ? 0 : p;
            std::vector<std::pair<double, int>> notes;
            Noise local(mSong.seed * 31 + static_cast<uint32_t>(motif) * 101);
            for (int b = 0; b < 4; ++b) {
                const auto& rhythm = rhythms[static_cast<size_t>(local.unit() * rhythms.size()) % rhythms.size()];
                for (double r : rhythm) {
                    // A random walk of -2 to +2 scale steps, clamped to the eight entries of the
                    // scale.
                    int move = static_cast<int>(local.unit() * 5) - 2;
                    step = std::clamp(step + move, 0, 7);
                    notes.push_back({b * 4 + r, pentatonic[step]});
                }
            }
            phrases.push_back(notes);
        }
        for (int p = 0; p < phraseCount; ++p) {
            // A resting phrase drops its notes from beat 8 on, which silences its last two bars.
            bool rest = p % 4 == 3 && choice.unit() < 0.5; // breathing room now and then
            for (const auto& [beat, offset] : phrases[static_cast<size_t>(p)]) {
                double bar = p * 4 + beat / 4;
                // phraseCount rounds up, so a song whose bars are not a multiple of four has a
                // part phrase at the end; notes past the last bar are skipped rather than wrapped
                // onto the opening.
                if (bar >= mSong.bars || (rest && beat >= 8))
                    continue;
                double swing = std::fmod(beat, 1.0) > 0.4 ? mSong.swing * mBeat : 0;
                double start = (p * 16 + beat) * mBeat + swing;
                tone(mSong.lead, start, mBeat * 0.8, mSong.key + 12 + offset, 0.16);
            }
        }
    }

    // A feedback echo run round the loop three times, so that it wraps as the notes do.
    void echo(double delay, double feedback)
    {
        auto& s = mBuffer.samples();
        size_t n = s.size();
        size_t d = static_cast<size_t>(delay * RATE);
        std::vector<float> dry = s;
        std::vector<float> wet(n, 0.0f);
        for (int pass = 0; pass < 3; ++pass) {
            for (size_t i = 0; i < n; ++i) {
                // Adding n first keeps the unsigned sum from going below zero; this needs a delay
                // no longer than the loop.
                size_t j = (i + n - d) % n;
                // On the first pass the opening d samples find wet still zero at the loop's end;
                // the next pass reads the filled tail there. Repeats shrink by 0.28 each, so after
                // the 0.6 mix they arrive at 0.168, then 0.047.
                wet[i] = static_cast<float>(feedback * (dry[j] + wet[j]));
            }
        }
        for (size_t i = 0; i < n; ++i)
            s[i] = dry[i] + 0.6f * wet[i];
    }

    Song mSong;
    double mBeat;
    Buffer mBuffer;
    Noise mNoise;
};

const std::map<std::string, Song>& songs()
{
    // Chords as offsets from the tonic: I vi IV V and friends.
    static const std::map<std::string, Song> table = {
        {"Music_Set1",
         {104,
          28,
          60,
          {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}},
          Voice::ElectricPiano,
          Voice::Pluck,
          101,
          0.08}},
        {"Music_Set2",
         {88, 24, 57, {{0, 3, 7}, {5, 8, 12}, {-2, 2, 5}, {3, 7, 10}}, Voice::Marimba, Voice::ElectricPiano, 202, 0.0}},
        {"Menu_Music",
         {96, 16, 67, {{0, 4, 7}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}}, Voice::Flute, Voice::Marimba, 303, 0.12}},
    };
    return table;
}

} // namespace

// Built once from the table, so a new song is listed automatically. The map sorts by name, which
// puts Menu_Music first.
const std::vector<std::string>& musicNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, song] : songs())
            list.push_back(name);
        return list;
    }();
    return names;
}

// Each call uses a new Composer, so the noise restarts from the song's seed. Throws
// std::runtime_error for a name not in the table.
Clip composeMusic(const std::string& name)
{
    auto it = songs().find(name);
    if (it == songs().end()) {
        throw std::runtime_error("no music recipe for " + name);
    }
    return Composer(it->second).compose();
}

} // namespace baker
