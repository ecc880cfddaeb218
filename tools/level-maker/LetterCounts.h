#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace levelmaker {

/// A multiset of the letters a to z.
struct LetterCounts {
    /// How many of each letter, a first.
    std::array<std::uint8_t, 26> count{};

    /// Adds every letter of a lower-case word.
    void add(std::string_view word)
    {
        for (char c : word) {
            ++count[static_cast<unsigned>(c - 'a')];
        }
    }
    /// Adds one lower-case letter.
    void add(char c) { ++count[static_cast<unsigned>(c - 'a')]; }
    /// True when every letter of `other` is here at least as often.
    bool contains(const LetterCounts& other) const
    {
        for (unsigned i = 0; i < 26; ++i) {
            if (other.count[i] > count[i]) {
                return false;
            }
        }
        return true;
    }
    /// Removes the letters of `other`, which must be contained.
    void remove(const LetterCounts& other)
    {
        for (unsigned i = 0; i < 26; ++i) {
            count[i] = static_cast<std::uint8_t>(count[i] - other.count[i]);
        }
    }
    /// Adds the letters of `other`.
    void add(const LetterCounts& other)
    {
        for (unsigned i = 0; i < 26; ++i) {
            count[i] = static_cast<std::uint8_t>(count[i] + other.count[i]);
        }
    }
    /// One bit per letter present, a in bit 0.
    std::uint32_t mask() const
    {
        std::uint32_t m = 0;
        for (unsigned i = 0; i < 26; ++i) {
            if (count[i] != 0) {
                m |= 1u << i;
            }
        }
        return m;
    }
    /// The counts packed four bits a letter (a letter never occurs 16 times on one board).
    std::array<std::uint64_t, 2> key() const
    {
        std::array<std::uint64_t, 2> k{};
        for (unsigned i = 0; i < 26; ++i) {
            k[i / 16] |= static_cast<std::uint64_t>(count[i] & 15u) << (4 * (i % 16));
        }
        return k;
    }
    bool operator==(const LetterCounts&) const = default;
};

} // namespace levelmaker
