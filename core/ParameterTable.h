#pragma once

#include "core/SimulationParameters.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The eleven parameters of a run, described once. The command line's options, the scan grid's
// keys, the scan tables' columns, the Python module and the tests iterate this table instead of
// naming the parameters again. The defaults stay where the record declares them
// (SimulationParameters); Default() reads them from there.

// Each parameter, in the record's order.
enum class ParameterField { Nx, Ny, Dx, Dy, Xchol, Xcrit, DisplayImage, VLdDPPC, VLoDPPC, VLdChol, VLoChol };

enum class ParameterKind {
    Int,     // a whole number that fits 32 bits
    Double,  // any number
    Bool,    // 0 or 1, held in a 32-bit integer (the mode switch)
};

struct ParameterDescriptor {
    ParameterField field;
    std::string_view name;       // "Nx": as the data file's header lines and the settings dialog name it
    std::string_view cliOption;  // "--nx"; a Bool parameter is a switch that sets 1
    std::string_view gridKey;    // "nx": the scan grid's key and the tables' column; empty: not varied by a grid
    ParameterKind kind;
    std::int32_t SimulationParameters::*intMember;  // Int and Bool; null for Double
    double SimulationParameters::*doubleMember;     // Double; null otherwise
    double min;                  // what a run accepts of the value on its own, both ends included;
    double max;                  // combinations (a window within the halo, say) are FindParameterProblem's
    std::string_view meaning;    // "the number of lattice points along x"
    std::string_view helpValue;  // "N": what raftmere-sim --help shows after the option; empty for a switch
    // The option's lines in raftmere-sim --help, one '\n' between lines; "{default}" and "{max}"
    // stand for the parameter's own. A note on several parameters follows the last of them.
    std::string_view help;

    double Get(const SimulationParameters& p) const {
        return intMember ? static_cast<double>(p.*intMember) : p.*doubleMember;
    }
    // `value` must suit the kind (FindValueProblem finds nothing wrong with it).
    void Set(SimulationParameters& p, double value) const {
        if (intMember) {
            p.*intMember = static_cast<std::int32_t>(value);
        } else {
            p.*doubleMember = value;
        }
    }
    double Default() const { return Get(SimulationParameters{}); }
};

// Largest lattice side: a random value of 32767 times (side - 1) must fit 32 bits.
inline constexpr std::int32_t kMaxLatticeSide = 65539;

inline constexpr double kUnlimited = std::numeric_limits<double>::infinity();
inline constexpr double kInt32Max = 2147483647.0;

// In the order of the data file's header lines (Nx, Ny, Dx, Dy, Xcrit, the four volumes) with
// Xchol after Xcrit, and the mode last. Scans number their sets as nested loops in this order,
// the last varying fastest, and write their parameter columns in it.
inline constexpr std::array<ParameterDescriptor, 11> kParameters{{
    {ParameterField::Nx, "Nx", "--nx", "nx", ParameterKind::Int,
     &SimulationParameters::m_Nx, nullptr, 1, kMaxLatticeSide,
     "the number of lattice points along x",
     "N", "Lattice Nx: lattice points along x (default {default})."},
    {ParameterField::Ny, "Ny", "--ny", "ny", ParameterKind::Int,
     &SimulationParameters::m_Ny, nullptr, 1, kMaxLatticeSide,
     "the number of lattice points along y",
     "N", "Lattice Ny: lattice points along y (default {default}).\n"
          "Nx and Ny: 1 to {max} each, Nx*Ny at most 2147483647.\n"
          "(The desktop program's dialog offers 10 to 2000.)"},
    {ParameterField::Dx, "Dx", "--dx", "dx", ParameterKind::Int,
     &SimulationParameters::m_Dx, nullptr, 1, kInt32Max,
     "the probe window's width in points",
     "N", "Domain Dx: probe window width along x (default {default})."},
    {ParameterField::Dy, "Dy", "--dy", "dy", ParameterKind::Int,
     &SimulationParameters::m_Dy, nullptr, 1, kInt32Max,
     "the probe window's height in points",
     "N", "Domain Dy: probe window height along y (default {default}).\n"
          "Dx and Dy: 1 to H+1, where the halo width H is Nx/2 for Nx <= 100\n"
          "and 100 above (so at most 6 for Nx = 10, 101 for Nx > 100)."},
    {ParameterField::Xcrit, "Xcrit", "--xcrit", "xcrit", ParameterKind::Double,
     nullptr, &SimulationParameters::m_Xcrit, -kUnlimited, kUnlimited,
     "the critical cholesterol mole fraction at or above which a window is Lo",
     "X", "Xcrit: critical cholesterol mole fraction at or above which a probe\n"
          "window is Lo (default {default}); any finite number."},
    {ParameterField::Xchol, "Xchol", "--xchol", "xchol", ParameterKind::Double,
     nullptr, &SimulationParameters::m_Xchol, -kUnlimited, kUnlimited,
     "the cholesterol mole fraction of picture mode",
     "X", "Xchol: cholesterol mole fraction of picture mode (default {default});\n"
          "ignored by a sweep. Must be below 2, and its cholesterol count\n"
          "Nx*Ny*X/(2-X) may be at most the points the random placement can\n"
          "draw: min(Nx,32768)*min(Ny,32768). That is checked before the run,\n"
          "but it does not promise the run can finish: close to that count the\n"
          "placement may not find a free point for every molecule (some points\n"
          "never come up, the last free ones are rarely hit). It then gives up\n"
          "after 2^32 random draws (several seconds) and the run fails with\n"
          "exit status 1."},
    {ParameterField::VLdDPPC, "VLdDPPC", "--vld-dppc", "vld_dppc", ParameterKind::Double,
     nullptr, &SimulationParameters::m_VLdDPPC, -kUnlimited, kUnlimited,
     "the volume of DPPC in Ld, nm^3/molecule",
     "V", "VLdDPPC: volume of DPPC in Ld, nm^3/molecule (default {default})."},
    {ParameterField::VLoDPPC, "VLoDPPC", "--vlo-dppc", "vlo_dppc", ParameterKind::Double,
     nullptr, &SimulationParameters::m_VLoDPPC, -kUnlimited, kUnlimited,
     "the volume of DPPC in Lo, nm^3/molecule",
     "V", "VLoDPPC: volume of DPPC in Lo, nm^3/molecule (default {default})."},
    {ParameterField::VLdChol, "VLdChol", "--vld-chol", "vld_chol", ParameterKind::Double,
     nullptr, &SimulationParameters::m_VLdChol, -kUnlimited, kUnlimited,
     "the volume of cholesterol in Ld, nm^3/molecule",
     "V", "VLdChol: volume of cholesterol in Ld, nm^3/molecule (default {default})."},
    {ParameterField::VLoChol, "VLoChol", "--vlo-chol", "vlo_chol", ParameterKind::Double,
     nullptr, &SimulationParameters::m_VLoChol, -kUnlimited, kUnlimited,
     "the volume of cholesterol in Lo, nm^3/molecule",
     "V", "VLoChol: volume of cholesterol in Lo, nm^3/molecule (default {default}).\n"
          "Volumes: any finite number."},
    {ParameterField::DisplayImage, "DisplayImage", "--picture", "", ParameterKind::Bool,
     &SimulationParameters::m_bDisplayImage, nullptr, 0, 1,
     "the mode switch (1: picture mode, 0: the sweep of 51 compositions)",
     "", "picture mode: one composition at --xchol; the data file gets the 3\n"
          "header lines only and the data line is printed."},
}};

// The table as a span, for code that should not depend on its size.
inline std::span<const ParameterDescriptor> ParameterTable() { return kParameters; }

// Position of `field` in the table.
std::size_t ParameterIndex(ParameterField field);
const ParameterDescriptor& Parameter(ParameterField field);

// The problem of `value` as a value of `parameter` on its own, in the core's words ("Nx = 0 is
// not allowed: the number of lattice points along x must be from 1 to 65539."), or nothing.
// A NaN passes a Double parameter: the core runs it (a NaN Xcrit marks nothing).
std::optional<std::string> FindValueProblem(const ParameterDescriptor& parameter, double value);

// A value as the messages show it: as meant (FormatMeant), "nan" for NaN.
std::string FormatParameterValue(double value);
