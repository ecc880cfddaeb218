#pragma once

// Small building blocks of the synthesiser: a seeded noise source, a biquad filter and a buffer
// that can wrap notes around its end (for loops). Only the audio files include this.

#include <cmath>
#include <cstdint>
#include <vector>

namespace baker::synth {

constexpr double TWO_PI = 6.283185307179586;

/// Frequency of a MIDI note number.
inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// Fixed-seed white noise in -1..1 (xorshift), the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed ? seed : 1) {}
    float next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>((mState & 0xFFFFFF) / double(0x800000) - 1.0);
    }
    double unit() { return (next() + 1.0) / 2.0; }

private:
    uint32_t mState;
};

/// A biquad (RBJ cookbook) whose centre can move per sample.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double rate) : mKind(kind), mRate(rate) {}
    void set(double hz, double q)
    {
        double w = TWO_PI * hz / mRate;
        double c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
        double a0 = 1 + alpha;
        switch (mKind) {
        case Kind::LowPass:
            mB0 = (1 - c) / 2;
            mB1 = 1 - c;
            mB2 = (1 - c) / 2;
            break;
        case Kind::HighPass:
            mB0 = (1 + c) / 2;
            mB1 = -(1 + c);
            mB2 = (1 + c) / 2;
            break;
        case Kind::BandPass:
            mB0 = alpha;
            mB1 = 0;
            mB2 = -alpha;
            break;
        }
        mB0 /= a0;
        mB1 /= a0;
        mB2 /= a0;
        mA1 = -2 * c / a0;
        mA2 = (1 - alpha) / a0;
    }
    double process(double x)
    {
        double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return y;
    }

private:
    Kind mKind;
    double mRate;
    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

/// A sample buffer; in wrap mode anything written past the end lands at the start, so a loop's
/// ringing tails flow into its beginning.
class Buffer {
public:
    Buffer(size_t length, bool wrap) : mSamples(length, 0.0f), mWrap(wrap) {}
    void add(long index, double value)
    {
        long n = static_cast<long>(mSamples.size());
        if (mWrap) {
            index = ((index % n) + n) % n;
        } else if (index < 0 || index >= n) {
            return;
        }
        mSamples[static_cast<size_t>(index)] += static_cast<float>(value);
    }
    size_t size() const { return mSamples.size(); }
    std::vector<float>& samples() { return mSamples; }

private:
    std::vector<float> mSamples;
    bool mWrap;
};

/// Attack-then-exponential-decay envelope at time t (seconds).
inline double pluckEnvelope(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

} // namespace baker::synth
