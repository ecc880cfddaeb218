#pragma once

#include <cstdint>

namespace levelmaker {

/// A small generator whose sequence is the same on every platform and standard library
/// (SplitMix64), so a seed always gives the same levels.
class Random {
public:
    /// Starts the sequence of this seed.
    explicit Random(std::uint64_t seed) : mState(seed) {}

    /// The next 64 random bits.
    std::uint64_t next()
    {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A number from 0 to n - 1 (n > 0).
    std::uint64_t below(std::uint64_t n) { return next() % n; }

    /// Shuffles a random-access range (Fisher-Yates).
    template <class Range>
    void shuffle(Range& range)
    {
        for (auto i = range.size(); i > 1; --i) {
            auto j = below(i);
            std::swap(range[i - 1], range[j]);
        }
    }

private:
    std::uint64_t mState;
};

} // namespace levelmaker
