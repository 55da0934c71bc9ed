/*
 * Tests the random generator and its jumps, the values derived from SimulationParameters, the
 * limits that refuse parameters that cannot run, and the parameter table read by the command line
 * and grids. Refusals are checked by field and by substrings of the message. The table is checked
 * so that each entry reads and writes only its own member, and each has a distinct name, option
 * and grid key.
 */
#include "core/ParameterLimits.h"
#include "core/ParameterTable.h"
#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// An unseeded generator gives a fixed sequence, and two generators seeded alike give the same next
// draw.
TEST(RandomGeneratorTest, StartsAtOneAndFollowsTheRuntimeSequence) {
    RandomGenerator generator;
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(generator.Next(), expected);
    generator.Seed(41);
    RandomGenerator reseeded;
    reseeded.Seed(41);
    EXPECT_EQ(generator.Next(), reseeded.Next());
}

// JumpOf(n) gives a multiplier and an increment that take a state n draws ahead in one step: state
// × multiplier + increment, computed in unsigned arithmetic, so it wraps.
TEST(RandomGeneratorTest, JumpAdvancesAsManyDraws) {
    for (int n : {1, 2, 8, 13}) {
        RandomGenerator stepped;
        stepped.Seed(12345);
        for (int i = 0; i < n; ++i) stepped.Next();
        const RandomGenerator::Jump jump = RandomGenerator::JumpOf(n);
        EXPECT_EQ(12345u * jump.multiplier + jump.increment, stepped.State()) << n;
    }
}

// The default 2000 × 2000 lattice has 4 000 000 points. Picture mode (m_bDisplayImage = 1) runs a
// single composition, 0.12 by default.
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

// For nx up to 100 the halo is half of nx rounded down, and from 101 on it is 100. The pitch falls
// as nx grows, from 80 at nx = 10 to 1 from 401 on.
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
    // Along y, Ny = 10 gives the same pitch that nx = 10 gives along x.
    EXPECT_EQ(PitchAlongY(thin), 80);
}

// One refused case: change alters a default SimulationParameters, field is the field that must be
// blamed, and mentions and allowed must both appear in the message.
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

// The halo follows Nx alone, so Nx = 10 limits Dy to 6 points even with Ny = 2000. 65539 × 65539
// points exceeds 2147483647 and is blamed on Ny.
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

// Accepted values include a window of exactly halo + 1, a NaN Xcrit, and in sweep mode an Xchol of
// 2, which picture mode would refuse.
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

// A run takes a window of no points (it marks nothing); parameters given by a user may not have one.
TEST(ParameterLimitsTest, GivenParametersAlsoKeepTheTableLimits) {
    // FindParameterProblem accepts a window of zero points, but FindGivenParameterProblem refuses
    // it. Where both refuse, as for a window wider than the halo, they give the same message.
    SimulationParameters p;
    p.m_Dy = 0;
    EXPECT_FALSE(FindParameterProblem(p).has_value());
    auto problem = FindGivenParameterProblem(p);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, ParameterField::Dy);
    EXPECT_NE(problem->message.find("Dy = 0 is not allowed"), std::string::npos) << problem->message;
    EXPECT_NE(problem->message.find("at least 1"), std::string::npos) << problem->message;
    p = {};
    p.m_Nx = 10;
    p.m_Dx = 7;
    EXPECT_EQ(FindGivenParameterProblem(p)->message, FindParameterProblem(p)->message);
}

// Each entry reaches its own member and no other, and names, options and keys are distinct, so
// that every reader of the table (command line, grid, tables) sets what it means to.
TEST(ParameterTableTest, EachEntryOwnsOneMember) {
    std::set<ParameterField> fields;
    std::set<std::string_view> names, options, keys;
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        SCOPED_TRACE(std::string(parameter.name));
        EXPECT_TRUE(fields.insert(parameter.field).second);
        EXPECT_TRUE(names.insert(parameter.name).second);
        EXPECT_TRUE(options.insert(parameter.cliOption).second);
        // A grid sets the mode switch with its mode; every other parameter has a key of its own.
        EXPECT_EQ(parameter.gridKey.empty(), parameter.kind == ParameterKind::Bool);
        if (!parameter.gridKey.empty()) {
            EXPECT_TRUE(keys.insert(parameter.gridKey).second);
        }
        // The help shows a value after every option but a switch's.
        EXPECT_EQ(parameter.helpValue.empty(), parameter.kind == ParameterKind::Bool);
        EXPECT_FALSE(parameter.help.empty());
        EXPECT_EQ(&Parameter(parameter.field), &parameter);
        EXPECT_EQ(parameter.intMember == nullptr, parameter.kind == ParameterKind::Double);
        EXPECT_EQ(parameter.doubleMember == nullptr, parameter.kind != ParameterKind::Double);

        const SimulationParameters defaults;
        SimulationParameters changed;
        // A switch is set to 1 and any other entry to its default plus 3. Every other entry must
        // then still read its default, which would fail if two entries shared a member.
        const double value = parameter.kind == ParameterKind::Bool ? 1.0 : parameter.Default() + 3.0;
        parameter.Set(changed, value);
        EXPECT_EQ(parameter.Get(changed), value);
        for (const ParameterDescriptor& other : ParameterTable()) {
            if (&other != &parameter) {
                EXPECT_EQ(other.Get(changed), other.Get(defaults)) << other.name;
            }
        }
        EXPECT_FALSE(FindValueProblem(parameter, parameter.Default()).has_value());
    }
    EXPECT_EQ(fields.size(), ParameterTable().size());
    EXPECT_EQ(Parameter(ParameterField::Nx).Default(), 2000.0);
    EXPECT_EQ(Parameter(ParameterField::VLoChol).Default(), 0.66);
}

// A case with an empty expected string must be allowed. Otherwise only the start of the message is
// compared. The cases include Ny accepted at 65539 and refused at 65540, and Dy accepted at
// 2147483647 and refused one above. A NaN is refused for Dy but allowed for Xcrit.
TEST(ParameterTableTest, ValueProblemsNameTheValueAndWhatIsAllowed) {
    struct Case {
        ParameterField field;
        double value;
        const char* expected;  // empty: allowed
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {ParameterField::Nx, 0, "Nx = 0 is not allowed: the number of lattice points along x must be a whole number "
                                "from 1 to 65539."},
        {ParameterField::Ny, 65540, "Ny = 65540 is not allowed"},
        {ParameterField::Ny, 65539, ""},
        {ParameterField::Nx, 2.5, "Nx = 2.5 is not allowed: the number of lattice points along x must be a whole number"},
        {ParameterField::Dx, 0, "Dx = 0 is not allowed: the probe window's width in points must be a whole number, at "
                                "least 1."},
        {ParameterField::Dy, 2147483647, ""},
        {ParameterField::Dy, 2147483648.0, "Dy = 2147483648 is not allowed"},
        {ParameterField::Dy, nan, "Dy = nan is not allowed"},
        {ParameterField::DisplayImage, 2, "DisplayImage = 2 is not allowed: the mode switch (1: picture mode, 0: the "
                                          "sweep of 51 compositions) must be 0 or 1."},
        {ParameterField::Xcrit, nan, ""},
        {ParameterField::VLdChol, -1e300, ""},
    };
    for (const Case& c : cases) {
        const auto problem = FindValueProblem(Parameter(c.field), c.value);
        SCOPED_TRACE(std::string(Parameter(c.field).name) + " " + FormatParameterValue(c.value));
        if (*c.expected == '\0') {
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->substr(0, std::string(c.expected).size()), c.expected);
        }
    }
}

}  // namespace
