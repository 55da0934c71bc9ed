/*
 * Finds a parameter's entry in kParameters and words the message for a value outside that entry's
 * limits, naming the value, what the parameter means and what is allowed.
 */
#include "core/ParameterTable.h"

#include "format/PrintfFormat.h"

#include <cmath>

// A linear search of the eleven entries. Falling through would give index 0, the entry of Nx.
std::size_t ParameterIndex(ParameterField field) {
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (kParameters[i].field == field) return i;
    }
    return 0;  // every field is in the table
}

const ParameterDescriptor& Parameter(ParameterField field) { return kParameters[ParameterIndex(field)]; }

std::string FormatParameterValue(double value) {
    if (std::isnan(value)) return "nan";
    return FormatMeant(value);
}

std::optional<std::string> FindValueProblem(const ParameterDescriptor& parameter, double value) {
    // A value is whole only when it is finite and trunc leaves it unchanged, so 1.5 or infinity
    // fails an Int or a Bool.
    const bool whole = std::isfinite(value) && std::trunc(value) == value;
    // The negated comparisons count NaN as within the limits. NaN then passes a Double but fails
    // "whole" for an Int or a Bool.
    const bool within = !(value < parameter.min) && !(value > parameter.max);
    if (within && (parameter.kind == ParameterKind::Double || whole)) return std::nullopt;
    std::string allowed;
    if (parameter.kind == ParameterKind::Bool) {
        allowed = "0 or 1";
    } else if (parameter.max == kUnlimited || parameter.max == kInt32Max) {
        // An Int's wording is appended to "a whole number", hence the leading comma or space. Dx =
        // 0, for example, reads "must be a whole number, at least 1."
        allowed = (parameter.kind == ParameterKind::Int ? ", at least " : "at least ") + FormatParameterValue(parameter.min);
    } else {
        allowed = (parameter.kind == ParameterKind::Int ? " from " : "from ") + FormatParameterValue(parameter.min) + " to " + FormatParameterValue(parameter.max);
    }
    if (parameter.kind == ParameterKind::Int) allowed = "a whole number" + allowed;
    return FormatPrintf("%.*s = %s is not allowed: %.*s must be %s.", static_cast<int>(parameter.name.size()),
                        parameter.name.data(), FormatParameterValue(value).c_str(),
                        static_cast<int>(parameter.meaning.size()), parameter.meaning.data(), allowed.c_str());
}
