/*
 * Turns a writer's English failure message into the pane's localised save-failure text. The system
 * reason at the message's end is matched against known errno texts and replaced by a resource
 * string. A message about another program holding the file gets its own string, and any other
 * reason is quoted.
 */
#include "app/results/SaveFailureText.h"

#include "platform/ResourceLookup.h"
#include "res/Resource.h"

#include <cerrno>
#include <cstring>

namespace {

struct Reason {
    int error;
    int text;
};
constexpr Reason kReasons[] = {
    {ENOSPC, IDS_RESULTS_REASON_NO_SPACE},  {EFBIG, IDS_RESULTS_REASON_TOO_LARGE},
    {EACCES, IDS_RESULTS_REASON_NOT_ALLOWED}, {EPERM, IDS_RESULTS_REASON_NOT_ALLOWED},
    {ENOENT, IDS_RESULTS_REASON_NO_FOLDER}, {ENOTDIR, IDS_RESULTS_REASON_NO_FOLDER},
    {EISDIR, IDS_RESULTS_REASON_IS_FOLDER}, {EROFS, IDS_RESULTS_REASON_READ_ONLY},
#ifdef EDQUOT
    {EDQUOT, IDS_RESULTS_REASON_QUOTA},
#endif
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

QString SaveFailureText(int whatId, const QString& path, const std::string& systemMessage) {
    QString reason;
    // The writer ends its message with ": <the system's reason>."; a file held by another
    // program it names in words of its own.
    for (const Reason& known : kReasons) {
        // The suffix expected is ": " plus the C library's strerror text plus a full stop, so a
        // match needs the writer to use that same wording; the first matching entry wins.
        if (EndsWith(systemMessage, std::string(": ") + std::strerror(known.error) + ".")) {
            reason = LoadResourceString(known.text);
            break;
        }
    }
    if (reason.isEmpty() && systemMessage.find("another program holds it open") != std::string::npos) {
        reason = LoadResourceString(IDS_RESULTS_REASON_IN_USE);
    }
    if (reason.isEmpty()) {
        // Without a known reason, the text after the last ": " is quoted, full stop included, or
        // the whole message when there is no such separator.
        const std::size_t colon = systemMessage.rfind(": ");
        const std::string words = colon == std::string::npos ? systemMessage : systemMessage.substr(colon + 2);
        reason = LoadResourceString(IDS_RESULTS_REASON_OTHER).arg(QString::fromStdString(words));
    }
    return LoadResourceString(IDS_RESULTS_SAVE_FAILED).arg(LoadResourceString(whatId), path, reason);
}
