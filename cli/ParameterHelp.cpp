/*
 * Builds the parameter parts of the help texts from ParameterTable(). ParameterOptionsHelp picks
 * either the switches or the valued parameters and sorts them by their field. It lays each option
 * out with its help text in a column, after FillIn has put values printed by FormatForHelp in
 * place of "{default}" and "{max}". GridParametersHelp joins the table's grid keys into an English
 * list and passes the paragraph through Wrap.
 */
#include "cli/ParameterHelp.h"

#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// Options of 20 columns or more still get one space before their explanation, because the padding
// below takes at most 20 off this width.
constexpr std::size_t kHelpColumn = 21;     // where the options' explanations start
constexpr std::size_t kScanHelpWidth = 93;  // the scan help's right margin

// Double parameters print with %g, which drops trailing zeros (0.5, not 0.500000); every other
// kind is truncated to an int and printed with %d.
std::string FormatForHelp(const ParameterDescriptor& parameter, double value) {
    return parameter.kind == ParameterKind::Double ? FormatPrintf("%g", value)
                                                   : FormatPrintf("%d", static_cast<int>(value));
}

// The help wording with "{default}" and "{max}" filled in.
std::string FillIn(const ParameterDescriptor& parameter) {
    std::string text(parameter.help);
    const std::pair<std::string_view, std::string> fields[] = {
        {"{default}", FormatForHelp(parameter, parameter.Default())},
        {"{max}", FormatForHelp(parameter, parameter.max)},
    };
    for (const auto& [placeholder, value] : fields) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            text.replace(at, placeholder.size(), value);
            // The search goes on past the inserted value, so a value that itself contained the
            // placeholder is not replaced again and cannot loop forever.
            at += value.size();
        }
    }
    return text;
}

// Words joined into lines of at most `width` columns, each line ending in '\n'.
std::string Wrap(std::string_view text, std::size_t width) {
    // A word longer than `width` gets a line of its own rather than being split. An empty text
    // gives just "\n". For example, with width 10, "aaa bbb cccc" becomes "aaa bbb\ncccc\n", since
    // 7 + 1 + 4 = 12 exceeds 10.
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        // For the last word find gives npos, which min turns into the text's end; start = end + 1
        // then passes the size and ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            wrapped += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        start = end + 1;
    }
    return wrapped + line + '\n';
}

}  // namespace

std::string ParameterOptionsHelp(bool switches) {
    std::vector<const ParameterDescriptor*> parameters;
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        // The kind is compared with the flag, so true keeps only Bool parameters and false keeps
        // all the others.
        if ((parameter.kind == ParameterKind::Bool) == switches) parameters.push_back(&parameter);
    }
    // The record's order: the enumeration's.
    std::sort(parameters.begin(), parameters.end(),
              [](const ParameterDescriptor* a, const ParameterDescriptor* b) { return a->field < b->field; });
    std::string help;
    for (const ParameterDescriptor* parameter : parameters) {
        std::string option = "  ";
        option += parameter->cliOption;
        if (!parameter->helpValue.empty()) {
            option += ' ';
            option += parameter->helpValue;
        }
        // A short option such as "  --nx N" (8 characters) gets 13 spaces to reach column 21; a
        // 25-character one gets a single space.
        help += option + std::string(kHelpColumn - std::min(option.size(), kHelpColumn - 1), ' ');
        const std::string text = FillIn(*parameter);
        // The test start <= size makes a text ending in '\n' add a last, empty indented line, and
        // makes an empty text still give one line.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (start > 0) help += std::string(kHelpColumn, ' ');
            help += text.substr(start, end - start) + '\n';
            start = end + 1;
        }
    }
    return help;
}

std::string GridParametersHelp() {
    std::vector<std::string_view> keys;
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        if (!parameter.gridKey.empty()) keys.push_back(parameter.gridKey);
    }
    std::string list;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // For keys a, b and c this gives "a", then ", b", then " and c"; with a single key no
        // separator is written.
        list += i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ";
        list += keys[i];
    }
    return Wrap("GRID is a TOML file. Each of " + list +
                    " is a number, a list [a, b, ...] or a range { from = a, to = b, step = s } (both ends "
                    "included); left out, it keeps the default of a plain run. The sets are all combinations, "
                    "numbered from 1 as nested loops in that order (" + std::string(keys.back()) +
                    " varies fastest). Further keys:",
                kScanHelpWidth);
}

}  // namespace cli
