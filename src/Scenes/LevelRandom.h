#pragma once

#include <random>

/// The one random source of the level screen: tile order, kick directions, corner speeds, halo
/// pulse rates. Tests seed it to make a level's draws repeatable.
class LevelRandom {
public:
    LevelRandom() = delete;

    /// A number drawn uniformly from [0, 1).
    static double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }
    /// The engine itself (for shuffles).
    static std::mt19937& engine()
    {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }
    /// Restarts the sequence from a seed.
    static void seed(unsigned value) { engine().seed(value); }
};
