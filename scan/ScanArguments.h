#pragma once

#include "scan/ScanUnits.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// What the scan and merge commands share: their errors, how they read their arguments, and the
// names in a scan's directory.

// The copy of the grid in a scan's directory.
inline constexpr const char* kGridCopy = "grid.toml";

// A command line or a directory that cannot be used as given; nothing has been written then.
class ScanUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "raftmere-sim: message" on standard error, every control character in it shown escaped
// ("\x1b"), since messages quote text from grids, journals and file names.
void PrintScanError(const std::string& message);
// "  detail": a line of a list under such a message, escaped alike.
void PrintScanDetail(const std::string& detail);
// The text with control characters (C0, DEL, C1) and bytes that are not UTF-8 shown as \xNN
// and line ends as \n, so that it can go to a terminal as it is.
std::string Printable(const std::string& text);

// Splits "--name value" and "--name=value"; calls `option` for each option and `positional`
// for everything else.
template <typename Option, typename Positional>
void WalkArguments(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
                   Option option, Positional positional) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            positional(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool takesValue = std::find(valued.begin(), valued.end(), name) != valued.end();
        if (!takesValue) {
            if (equals != std::string::npos) throw ScanUsageError(name + " takes no value, but got \"" + argument + "\".");
            option(name, std::string());
        } else if (equals != std::string::npos) {
            option(name, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            option(name, arguments[++i]);
        } else {
            throw ScanUsageError(name + " needs a value.");
        }
    }
}

// Prints the help text when the arguments ask for it.
bool ShowHelpIfAsked(const std::vector<std::string>& arguments);

// A whole number from low to high, or ScanUsageError naming the option.
int ParseCount(const std::string& option, const std::string& text, int low, int high);

// "2/8"
std::string ShardText(Shard shard);
