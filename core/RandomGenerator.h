#pragma once

#include <cstdint>

// The program's 15-bit linear congruential generator (the C runtime's rand/srand of the
// original platform). Its exact sequence and its largest value 32767 enter the placement
// arithmetic, so no other generator may stand in for it.
class RandomGenerator {
public:
    static constexpr std::uint32_t kInitialState = 1;
    static constexpr std::uint32_t kMultiplier = 214013;
    static constexpr std::uint32_t kIncrement = 2531011;
    static constexpr int kMaxValue = 32767;

    int Next() {
        m_State = m_State * kMultiplier + kIncrement;
        return static_cast<int>((m_State >> 16) & 0x7FFF);
    }
    void Seed(std::uint32_t s) { m_State = s; }

    // The value a state gives when it is the state after a draw.
    static int ValueOf(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }

    // Multiplier and increment that advance a state by n draws at once, so that any draw's
    // state is reached without the draws before it.
    struct Jump {
        std::uint32_t multiplier;
        std::uint32_t increment;
        constexpr std::uint32_t From(std::uint32_t state) const { return state * multiplier + increment; }
    };
    static constexpr Jump JumpOf(std::uint64_t n) {
        // Square-and-multiply on the affine map state -> a * state + c: `power` advances by 2^i draws.
        Jump jump{1, 0};
        Jump power{kMultiplier, kIncrement};
        for (; n != 0; n >>= 1) {
            if (n & 1) jump = {jump.multiplier * power.multiplier, jump.increment * power.multiplier + power.increment};
            power = {power.multiplier * power.multiplier, power.increment * power.multiplier + power.increment};
        }
        return jump;
    }
    std::uint32_t State() const { return m_State; }

private:
    std::uint32_t m_State = kInitialState;
};

// The one generator of the process: state 1 at start, never reseeded from the clock or reset.
RandomGenerator& ProgramRandomGenerator();
