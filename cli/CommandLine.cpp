#include "cli/CommandLine.h"

#include "cli/OutputFiles.h"
#include "core/ParameterLimits.h"
#include "cli/PictureExport.h"
#include "cli/PictureSize.h"
#include "core/SimulationDataFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Digits with an optional leading minus, nothing else; locale plays no part.
std::int32_t ParseInteger(std::string_view option, std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is out of range: a whole number here must lie between " +
                         std::to_string(std::numeric_limits<std::int32_t>::min()) + " and " +
                         std::to_string(std::numeric_limits<std::int32_t>::max()) + ".");
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is not a whole number: give digits only, such as 500.");
    }
    return value;
}

// A decimal number with a full stop ("0.35", "1e-3"); never the locale's comma.
double ParseNumber(std::string_view option, std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is out of range: give a finite number such as 0.35.");
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is not a number: give a decimal number with a full stop, such as 0.35.");
    }
    if (!std::isfinite(value)) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is not allowed: give a finite number such as 0.35.");
    }
    return value;
}

std::string ParsePath(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + " needs a file name, not an empty text.");
    return std::string(text);
}

using ApplyValue = void (*)(CommandLineOptions&, std::string_view option, std::string_view value);

struct OptionEntry {
    std::string_view name;
    std::string_view valueKind;  // what the value is, for "needs a value"; empty for a switch
    ApplyValue apply;
};

// Sets one parameter of the record from the option's value.
template <std::int32_t SimulationParameters::*Field>
void SetInteger(CommandLineOptions& o, std::string_view name, std::string_view value) {
    o.parameters.*Field = ParseInteger(name, value);
}
template <double SimulationParameters::*Field>
void SetNumber(CommandLineOptions& o, std::string_view name, std::string_view value) {
    o.parameters.*Field = ParseNumber(name, value);
}

constexpr OptionEntry kOptions[] = {
    {"--nx", "a whole number", SetInteger<&SimulationParameters::m_Nx>},
    {"--ny", "a whole number", SetInteger<&SimulationParameters::m_Ny>},
    {"--dx", "a whole number", SetInteger<&SimulationParameters::m_Dx>},
    {"--dy", "a whole number", SetInteger<&SimulationParameters::m_Dy>},
    {"--xchol", "a number", SetNumber<&SimulationParameters::m_Xchol>},
    {"--xcrit", "a number", SetNumber<&SimulationParameters::m_Xcrit>},
    {"--vld-dppc", "a number", SetNumber<&SimulationParameters::m_VLdDPPC>},
    {"--vlo-dppc", "a number", SetNumber<&SimulationParameters::m_VLoDPPC>},
    {"--vld-chol", "a number", SetNumber<&SimulationParameters::m_VLdChol>},
    {"--vlo-chol", "a number", SetNumber<&SimulationParameters::m_VLoChol>},
    {"--runs", "a whole number", [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.runs = ParseInteger(n, v);
         if (o.runs < 1) {
             throw UsageError(std::string(n) + " " + std::string(v) +
                              " is not allowed: the number of runs must be at least 1.");
         }
     }},
    {"--output", "a file name", [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.outputPath = ParsePath(n, v);
     }},
    {"--png", "a file name", [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.pngPath = ParsePath(n, v);
     }},
    {"--picture", "", [](CommandLineOptions& o, std::string_view, std::string_view) {
         o.parameters.m_bDisplayImage = 1;
     }},
    {"--generator", "original or pcg64", [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         if (v == "original") {
             o.generator = PlacementGenerator::Original;
         } else if (v == "pcg64") {
             o.generator = PlacementGenerator::Pcg64;
         } else {
             throw UsageError(std::string(n) + " " + Quoted(v) + " is not a generator: give original or pcg64.");
         }
     }},
    {"--seed", "a whole number", [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         std::uint64_t seed = 0;
         const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (error != std::errc() || end != v.data() + v.size()) {
             throw UsageError(std::string(n) + " " + Quoted(v) + " is not allowed: the seed is a whole number from 0 to " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max()) + ".");
         }
         o.seed = seed;
     }},
    {"--keep-runs", "", [](CommandLineOptions& o, std::string_view, std::string_view) { o.keepRuns = true; }},
};

const OptionEntry* FindOption(std::string_view name) {
    for (const OptionEntry& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

const char* OptionOfField(ParameterField field) {
    switch (field) {
    case ParameterField::Nx: return "--nx";
    case ParameterField::Ny: return "--ny";
    case ParameterField::Dx: return "--dx";
    case ParameterField::Dy: return "--dy";
    case ParameterField::Xchol: return "--xchol";
    }
    return "";
}

// The core runs an empty window (it marks nothing), but a window of no points measures nothing.
void CheckWindowNotEmpty(const char* option, const char* name, std::int32_t value, const char* axis) {
    if (value >= 1) return;
    throw UsageError(std::string(option) + " " + std::to_string(value) + " is not allowed: Domain " + name +
                     " must be at least 1 point along " + axis + ".");
}

void CheckPicture(const CommandLineOptions& o) {
    if (!PictureExport::Supported()) {
        throw UsageError("--png is not available: this raftmere-sim was built without Qt, which draws pictures. "
                         "Picture mode still writes its data file and result line; leave out --png.");
    }
    if (!o.parameters.m_bDisplayImage) {
        throw UsageError("--png needs --picture: only picture mode draws the lattice; a sweep draws no picture.");
    }
    const PictureSize size = PictureImageSize(o.parameters);
    if (size.width * size.height > kMaxPicturePixels) {
        throw UsageError("--png: the picture of a " + std::to_string(o.parameters.m_Nx) + " x " +
                         std::to_string(o.parameters.m_Ny) + " lattice would be " + std::to_string(size.width) +
                         " x " + std::to_string(size.height) + " pixels, and a picture may have at most " +
                         std::to_string(kMaxPicturePixels) + " pixels (16384 x 16384); choose a smaller Nx or Ny.");
    }
}

void CheckCombination(const CommandLineOptions& o) {
    if (auto problem = FindParameterProblem(o.parameters)) {
        throw UsageError(std::string(OptionOfField(problem->field)) + ": " + problem->message);
    }
    CheckWindowNotEmpty("--dx", "Dx", o.parameters.m_Dx, "x");
    CheckWindowNotEmpty("--dy", "Dy", o.parameters.m_Dy, "y");
    if (o.pngPath) CheckPicture(o);
    if (o.generator == PlacementGenerator::Pcg64 && !o.seed) {
        throw UsageError("--generator pcg64 needs --seed N: the seed makes the run reproducible.");
    }
    if (o.generator == PlacementGenerator::Original && o.seed) {
        throw UsageError("--seed needs --generator pcg64: the original generator always starts from the same state.");
    }
    CheckOutputFiles(o);
}

bool LooksLikeOption(std::string_view text) { return text.size() > 2 && text.substr(0, 2) == "--"; }

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    options.outputPath = SimulationDataFile::kDefaultName;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
            return options;
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!LooksLikeOption(argument)) {
            throw UsageError("unexpected argument " + Quoted(argument) +
                             ": every setting is an option such as --nx 500.");
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const OptionEntry* option = FindOption(name);
        if (!option) throw UsageError("unknown option " + Quoted(name) + ".");
        if (option->valueKind.empty()) {
            if (equals != std::string_view::npos) {
                throw UsageError(std::string(name) + " takes no value, but got " + Quoted(argument) + ".");
            }
            option->apply(options, name, {});
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) {
            value = arguments[++i];
        } else {
            throw UsageError(std::string(name) + " needs a value: " + std::string(option->valueKind) + ".");
        }
        option->apply(options, name, value);
    }
    CheckCombination(options);
    return options;
}
