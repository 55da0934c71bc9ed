/*
 * Walks a list of command-line words, matching each "--name" word against a table of option forms
 * and handing options and their values, or positional words, to the caller's callbacks in order.
 * Any word it cannot make sense of ends the walk with a UsageError that explains what was wanted.
 * The Parse functions turn the value text into an int32, a finite double or a bounded int, and
 * each throws the same error type, naming the option, for anything that is not the whole of a
 * valid number.
 */
#include "cli/Arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace cli {

namespace {

// Only a word longer than two characters that starts with "--" counts as an option, so "--" alone,
// "-h" and "-5" are positional.
bool LooksLikeOption(std::string_view text) { return text.size() > 2 && text.substr(0, 2) == "--"; }

// The accepted names are listed only when a command is named. For options a, b and c the message
// ends "it takes a, b and c.".
std::string UnknownOption(std::string_view name, std::span<const OptionForm> options, std::string_view command) {
    std::string message = "unknown option " + Quoted(name);
    if (!command.empty()) {
        message += " for " + std::string(command) + "; it takes ";
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (i > 0) message += i + 1 == options.size() ? " and " : ", ";
            message += options[i].name;
        }
    }
    return message + ".";
}

}  // namespace

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

void WalkArguments(const std::vector<std::string>& arguments, std::span<const OptionForm> options,
                   const OnOption& onOption, const OnPositional& onPositional, std::string_view command) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!LooksLikeOption(argument)) {
            onPositional(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        // With no '=', equals is npos and the name is the whole word.
        const std::string_view name = argument.substr(0, equals);
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const OptionForm& form) { return form.name == name; });
        if (option == options.end()) throw UsageError(UnknownOption(name, options, command));
        // An empty valueKind marks a flag, which must not have a value.
        if (option->valueKind.empty()) {
            if (equals != std::string_view::npos) {
                throw UsageError(std::string(name) + " takes no value, but got " + Quoted(argument) + ".");
            }
            onOption(*option, {});
        } else if (equals != std::string_view::npos) {
            // "--name=" passes an empty value on; checking it is left to the callback.
            onOption(*option, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) {
            onOption(*option, arguments[++i]);
        } else {
            throw UsageError(std::string(name) + " needs a value: " + std::string(option->valueKind) + ".");
        }
    }
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
    // Every word is checked, values too, so a value spelled "--help" or "-h" also counts as a
    // request for help.
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return argument == "--help" || argument == "-h"; });
}

std::int32_t ParseInteger(std::string_view option, std::string_view text) {
    std::int32_t value = 0;
    // from_chars accepts an optional '-' but no '+', spaces or base prefix. Empty text gives
    // invalid_argument.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is out of range: a whole number here must lie between " +
                         std::to_string(std::numeric_limits<std::int32_t>::min()) + " and " +
                         std::to_string(std::numeric_limits<std::int32_t>::max()) + ".");
    }
    // Trailing characters such as "12x" leave end short of the text's end, so the word is
    // rejected.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is not a whole number: give digits only, such as 500.");
    }
    return value;
}

double ParseNumber(std::string_view option, std::string_view text) {
    double value = 0.0;
    // General format takes both "0.35" and "1e-3", and it reads the same under any locale, so
    // "0,35" is rejected.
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
    // from_chars parses "inf" and "nan" without an error, so those are caught here.
    if (!std::isfinite(value)) {
        throw UsageError(std::string(option) + " " + Quoted(text) + " is not allowed: give a finite number such as 0.35.");
    }
    return value;
}

int ParseCount(std::string_view option, std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // low and high are inclusive. Out-of-range digits, overflow and bad text all get this one
    // message.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(std::string(option) + " " + Quoted(text) + " is not allowed: give a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high) + ".");
    }
    return value;
}

}  // namespace cli
