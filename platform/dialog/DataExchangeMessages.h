#pragma once

#include <QString>

#include <cstdint>

// The framework's messages for text that a dialog cannot take, by string number.
constexpr int kParseIntegerMessageId = 61712;
constexpr int kParseRealMessageId = 61713;
constexpr int kIntegerRangeMessageId = 61714;  // %1 and %2: the lower and upper bound

// The text of one of the numbers above; empty for any other.
QString DataExchangeMessage(int id);

// The range message with both bounds written in as decimal integers.
QString IntegerRangeMessage(std::int64_t lower, std::int64_t upper);
