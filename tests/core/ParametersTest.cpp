#include "core/ParameterLimits.h"
#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RandomGeneratorTest, StartsAtOneAndFollowsTheRuntimeSequence) {
    RandomGenerator generator;
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(generator.Next(), expected);
    generator.Seed(41);
    RandomGenerator reseeded;
    reseeded.Seed(41);
    EXPECT_EQ(generator.Next(), reseeded.Next());
}

TEST(RandomGeneratorTest, JumpAdvancesAsManyDraws) {
    for (int n : {1, 2, 8, 13}) {
        RandomGenerator stepped;
        stepped.Seed(12345);
        for (int i = 0; i < n; ++i) stepped.Next();
        const RandomGenerator::Jump jump = RandomGenerator::JumpOf(n);
        EXPECT_EQ(12345u * jump.multiplier + jump.increment, stepped.State()) << n;
    }
}

TEST(SimulationParametersTest, DefaultsDescribeTheStandardSweep) {
    const SimulationParameters p;
    EXPECT_EQ(LatticePointCount(p), 4000000);
    EXPECT_EQ(HaloWidth(p.m_Nx), 100);
    EXPECT_EQ(PitchAlongX(p), 1);
    EXPECT_EQ(PitchAlongY(p), 1);
    EXPECT_EQ(CompositionCount(p), 51);
    EXPECT_EQ(CompositionOfStep(p, 0), 0.0);
    EXPECT_EQ(CompositionOfStep(p, 37), 37 * 0.01);
    SimulationParameters picture;
    picture.m_bDisplayImage = 1;
    EXPECT_EQ(CompositionCount(picture), 1);
    EXPECT_EQ(CompositionOfStep(picture, 0), 0.12);
}

TEST(SimulationParametersTest, HaloAndPitchFollowNx) {
    struct Case {
        int nx, halo, pitch;
    };
    for (const Case& c : {Case{10, 5, 80}, Case{11, 5, 72}, Case{50, 25, 16}, Case{100, 50, 8}, Case{101, 100, 7},
                          Case{400, 100, 2}, Case{401, 100, 1}, Case{2000, 100, 1}}) {
        SimulationParameters p;
        p.m_Nx = c.nx;
        EXPECT_EQ(HaloWidth(c.nx), c.halo) << c.nx;
        EXPECT_EQ(PitchAlongX(p), c.pitch) << c.nx;
    }
    SimulationParameters thin;
    thin.m_Nx = 2000;
    thin.m_Ny = 10;
    EXPECT_EQ(HaloWidth(thin.m_Nx), 100);  // from Nx alone, although Ny is only 10
    EXPECT_EQ(PitchAlongY(thin), 80);
}

struct Refusal {
    const char* name;
    void (*change)(SimulationParameters&);
    ParameterField field;
    const char* mentions;  // the value and what is allowed
    const char* allowed;
};

class ParameterLimitsTest : public testing::TestWithParam<Refusal> {};

TEST_P(ParameterLimitsTest, RefusesWhatCannotRunAndSaysWhy) {
    SimulationParameters p;
    GetParam().change(p);
    const auto problem = FindParameterProblem(p);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, GetParam().field);
    EXPECT_NE(problem->message.find(GetParam().mentions), std::string::npos) << problem->message;
    EXPECT_NE(problem->message.find(GetParam().allowed), std::string::npos) << problem->message;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ParameterLimitsTest,
    testing::Values(
        Refusal{"WindowWiderThanHalo", [](SimulationParameters& p) { p.m_Nx = 10; p.m_Dx = 7; p.m_Dy = 2; },
                ParameterField::Dx, "Dx = 7", "at most 6 points"},
        Refusal{"WindowTallerThanHalo", [](SimulationParameters& p) { p.m_Nx = 10; p.m_Ny = 2000; p.m_Dy = 7; p.m_Dx = 6; },
                ParameterField::Dy, "Dy = 7", "at most 6 points"},
        Refusal{"ZeroNx", [](SimulationParameters& p) { p.m_Nx = 0; }, ParameterField::Nx, "Nx = 0", "from 1 to 65539"},
        Refusal{"NegativeNy", [](SimulationParameters& p) { p.m_Ny = -4; }, ParameterField::Ny, "Ny = -4", "from 1 to 65539"},
        Refusal{"TooManyPoints", [](SimulationParameters& p) { p.m_Nx = 65539; p.m_Ny = 65539; }, ParameterField::Ny,
                "65539 x 65539", "at most 2147483647"},
        Refusal{"CompositionTwo", [](SimulationParameters& p) { p.m_bDisplayImage = 1; p.m_Xchol = 2.0; },
                ParameterField::Xchol, "= 2 ", "finite number below 2"},
        Refusal{"CompositionNaN",
                [](SimulationParameters& p) { p.m_bDisplayImage = 1; p.m_Xchol = std::numeric_limits<double>::quiet_NaN(); },
                ParameterField::Xchol, "= nan", "below 2"},
        Refusal{"CompositionMinusInfinity",
                [](SimulationParameters& p) { p.m_bDisplayImage = 1; p.m_Xchol = -std::numeric_limits<double>::infinity(); },
                ParameterField::Xchol, "= -inf", "finite number"},
        Refusal{"MoreCholesterolThanPoints",
                [](SimulationParameters& p) { p.m_bDisplayImage = 1; p.m_Nx = p.m_Ny = 10; p.m_Dx = p.m_Dy = 3; p.m_Xchol = 1.01; },
                ParameterField::Xchol, "102 cholesterol molecules", "at most 100 points"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(ParameterLimitsTest, AcceptsEverythingWithinTheLimits) {
    SimulationParameters p;
    EXPECT_FALSE(FindParameterProblem(p).has_value());
    p.m_Nx = 10;
    p.m_Ny = 10;
    p.m_Dx = p.m_Dy = 6;  // exactly H + 1
    p.m_Xcrit = std::numeric_limits<double>::quiet_NaN();
    p.m_Xchol = 2.0;  // not used in sweep mode
    EXPECT_FALSE(FindParameterProblem(p).has_value());
    p.m_bDisplayImage = 1;
    for (double x : {1.0, -0.5, -1e300, 0.0}) {
        p.m_Xchol = x;
        EXPECT_FALSE(FindParameterProblem(p).has_value()) << x;
    }
    EXPECT_NO_THROW(CheckParameters(p));
}

}  // namespace
