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
    std::uint32_t State() const { return m_State; }

private:
    std::uint32_t m_State = kInitialState;
};

// The one generator of the process: state 1 at start, never reseeded from the clock or reset.
RandomGenerator& ProgramRandomGenerator();
