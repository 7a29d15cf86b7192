#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <utility>

namespace engine {

/// The run's one generator. It gives the same numbers for a seed on every platform, which the
/// standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : bits_(seed) {}

    /// Stirs a value into the state, keeping what the seed has contributed.
    void mix(std::uint64_t value) { bits_.seed(bits_() ^ value); }

    /// From `low` to `high`, both included.
    int whole(int low, int high) {
        return low + static_cast<int>(bits_() % static_cast<std::uint64_t>(high - low + 1));
    }
    double real(double low, double high) {
        return low + (high - low) * static_cast<double>(bits_() >> 11) * 0x1p-53;
    }
    bool coin() { return whole(0, 1) == 1; }

    template <class T>
    T choose(std::initializer_list<T> choices) {
        return choices.begin()[whole(0, static_cast<int>(choices.size()) - 1)];
    }

    template <class List>
    void shuffle(List& list) {
        for (int last = static_cast<int>(std::size(list)) - 1; last > 0; --last) {
            std::swap(list[last], list[whole(0, last)]);
        }
    }

private:
    std::mt19937_64 bits_;
};

}  // namespace engine
