/*
 * Maps the framework's message numbers to fixed texts. IntegerRangeMessage fills the first
 * placeholder with the lower bound and the second with the upper one.
 */
#include "platform/dialog/DataExchangeMessages.h"

QString DataExchangeMessage(int id) {
    switch (id) {
        case kParseIntegerMessageId: return QStringLiteral("整数を入力してください。");
        case kParseRealMessageId: return QStringLiteral("数字を入力してください。");
        case kIntegerRangeMessageId: return QStringLiteral("%1 から %2 までの整数を入力してください。");
        default: return {};
    }
}

QString IntegerRangeMessage(std::int64_t lower, std::int64_t upper) {
    return DataExchangeMessage(kIntegerRangeMessageId).arg(lower).arg(upper);
}
