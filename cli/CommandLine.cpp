/*
 * Turns the arguments after the program name into CommandLineOptions, or throws UsageError. A help
 * request returns at once with nothing else read. Otherwise WalkArguments is given the option
 * forms: the parameter table's first, then the run's own. Each option it reports is applied by
 * name, either to a parameter as its kind says or through an entry of kOptions. Each value is
 * checked on its own as it arrives. Only after every option is applied does CheckCombination test
 * the whole set, so a later option that overrides an earlier one is the value that gets checked.
 */
#include "cli/CommandLine.h"

#include "cli/OutputFiles.h"
#include "cli/PictureExport.h"
#include "cli/PictureSize.h"
#include "core/ParameterLimits.h"
#include "core/ParameterTable.h"
#include "core/SeedRule.h"
#include "core/SimulationDataFile.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace cli {

namespace {

// Only empty text is refused here; whether the path clashes with another output is left to
// CheckOutputFiles.
std::string ParsePath(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + " needs a file name, not an empty text.");
    return std::string(text);
}

using ApplyValue = void (*)(CommandLineOptions&, std::string_view option, std::string_view value);

// Pairs the form that WalkArguments matches with the function that stores its value. The function
// gets the option's name so that its messages can quote it.
struct OptionEntry {
    OptionForm form;
    ApplyValue apply;
};

// The options of the run itself; the parameters' options come from the parameter table.
constexpr OptionEntry kOptions[] = {
    {{"--runs", "a whole number"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.runs = ParseInteger(n, v);
         // ParseInteger accepts a leading minus, so the lower bound is checked here: "--runs 0"
         // and "--runs -3" both throw.
         if (o.runs < 1) {
             throw UsageError(std::string(n) + " " + std::string(v) +
                              " is not allowed: the number of runs must be at least 1.");
         }
     }},
    {{"--output", "a file name"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.outputPath = ParsePath(n, v);
     }},
    {{"--png", "a file name"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.pngPath = ParsePath(n, v);
     }},
    {{"--domains", "a file name"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         o.domainsPath = ParsePath(n, v);
     }},
    {{"--generator", "original or pcg64"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         if (v == "original") {
             o.generator = PlacementGenerator::Original;
         } else if (v == "pcg64") {
             o.generator = PlacementGenerator::Pcg64;
         } else {
             throw UsageError(std::string(n) + " " + Quoted(v) + " is not a generator: give original or pcg64.");
         }
     }},
    {{"--seed", "a whole number"}, [](CommandLineOptions& o, std::string_view n, std::string_view v) {
         std::uint64_t seed = 0;
         const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
         // from_chars into an unsigned type refuses a minus sign, a leading plus, empty text and
         // anything past the maximum. The end check refuses trailing text, so "12abc" throws
         // instead of giving 12.
         if (error != std::errc() || end != v.data() + v.size()) {
             throw UsageError(std::string(n) + " " + Quoted(v) + " is not allowed: the seed is a whole number from 0 to " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max()) + ".");
         }
         o.seed = seed;
     }},
    {{"--keep-runs", ""}, [](CommandLineOptions& o, std::string_view, std::string_view) { o.keepRuns = true; }},
};

// A parameter's option: its value parsed as its kind says.
void ApplyParameter(const ParameterDescriptor& parameter, CommandLineOptions& o, std::string_view name,
                    std::string_view value) {
    switch (parameter.kind) {
    case ParameterKind::Int: parameter.Set(o.parameters, ParseInteger(name, value)); break;
    case ParameterKind::Double: parameter.Set(o.parameters, ParseNumber(name, value)); break;
    // A Bool parameter is a switch: its empty value kind makes WalkArguments refuse a value, and
    // its presence alone sets 1.
    case ParameterKind::Bool: parameter.Set(o.parameters, 1); break;
    }
}

std::string_view ValueKind(ParameterKind kind) {
    switch (kind) {
    case ParameterKind::Int: return "a whole number";
    case ParameterKind::Double: return "a number";
    case ParameterKind::Bool: break;
    }
    // An empty kind is what marks an option as a switch for WalkArguments.
    return "";
}

// The options: the parameters' first, in the order of their table, then the run's own.
std::vector<OptionForm> OptionForms() {
    std::vector<OptionForm> forms;
    for (const ParameterDescriptor& parameter : kParameters) forms.push_back({parameter.cliOption, ValueKind(parameter.kind)});
    for (const OptionEntry& option : kOptions) forms.push_back(option.form);
    return forms;
}

// Parameters are searched before the run's own options. A name missing from both tables is not
// reported here, because WalkArguments passes on only the names in OptionForms.
void ApplyOption(CommandLineOptions& o, std::string_view name, std::string_view value) {
    for (const ParameterDescriptor& parameter : kParameters) {
        if (parameter.cliOption == name) return ApplyParameter(parameter, o, name, value);
    }
    for (const OptionEntry& option : kOptions) {
        if (option.form.name == name) return option.apply(o, name, value);
    }
}

void CheckPicture(const CommandLineOptions& o) {
    // The checks run in this order: a build without picture support comes first, then a missing
    // --picture, then the size. So the user hears of the most basic obstacle first.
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
    // The first problem found is the only one reported. Parameter values are checked first, then
    // --png, then the seed rule, and the file system last in CheckOutputFiles.
    if (auto problem = FindGivenParameterProblem(o.parameters)) {
        throw UsageError(std::string(Parameter(problem->field).cliOption) + ": " + problem->message);
    }
    if (o.pngPath) CheckPicture(o);
    if (const auto problem = FindSeedProblem(o.generator, o.seed.has_value())) {
        const std::string reason = SeedRuleReason(*problem);
        // FindSeedProblem says Missing for pcg64 without a seed; any other problem is a seed given
        // to the original generator, as the two messages show.
        throw UsageError(*problem == SeedProblem::Missing ? "--generator pcg64 needs --seed N: " + reason + "."
                                                          : "--seed needs --generator pcg64: " + reason + ".");
    }
    CheckOutputFiles(o);
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    // The default path is set before parsing, so --output can replace it, and before the help
    // return, so even the help result carries it.
    options.outputPath = SimulationDataFile::kDefaultName;
    // Help wins over everything else: "--nx abc --help" shows the help text and throws nothing.
    if (AsksForHelp(arguments)) {
        options.showHelp = true;
        return options;
    }
    const std::vector<OptionForm> forms = OptionForms();
    WalkArguments(
        arguments, forms,
        [&](const OptionForm& option, std::string_view value) { ApplyOption(options, option.name, value); },
        [](std::string_view argument) {
            // The run takes no positional arguments; the first one stops parsing with this error.
            throw UsageError("unexpected argument " + Quoted(argument) + ": every setting is an option such as --nx 500.");
        });
    CheckCombination(options);
    return options;
}

}  // namespace cli
