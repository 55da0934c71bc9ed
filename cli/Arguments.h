#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How raftmere-sim reads its arguments, for plain runs, scans and merges alike.
namespace cli {

// A command line that cannot be run as given; the message names the option, the value and
// what is allowed. Nothing has been run or written then.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionForm {
    std::string_view name;       // "--out"
    std::string_view valueKind;  // what the value is ("a directory"), for "needs a value"; empty for a switch
};

using OnOption = std::function<void(const OptionForm& option, std::string_view value)>;
using OnPositional = std::function<void(std::string_view argument)>;

// Reads the arguments in order: "--name value", "--name=value" and switches go to `onOption`,
// everything else to `onPositional`. A value that looks like an option ("--picture") is not
// taken as one unless given after "=". Throws UsageError for an unknown option (naming the
// options of `command` when it is given), a switch given a value, and a missing value.
void WalkArguments(const std::vector<std::string>& arguments, std::span<const OptionForm> options,
                   const OnOption& onOption, const OnPositional& onPositional, std::string_view command = {});

// "--help" or "-h" anywhere.
bool AsksForHelp(const std::vector<std::string>& arguments);

// Digits with an optional leading minus, nothing else; locale plays no part.
std::int32_t ParseInteger(std::string_view option, std::string_view text);

// A finite decimal number with a full stop ("0.35", "1e-3"); never the locale's comma.
double ParseNumber(std::string_view option, std::string_view text);

// A whole number from low to high.
int ParseCount(std::string_view option, std::string_view text, int low, int high);

// "\"text\""
std::string Quoted(std::string_view text);

}  // namespace cli
