#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A scan file's system call that failed: what failed ("written", "cannot be synced") and the
// system's reason ("No space left on device"), for the caller to name the file in its message.
class SystemFileError : public std::runtime_error {
public:
    SystemFileError(std::string failed, std::string reason)
        : std::runtime_error(failed + ": " + reason), m_Failed(std::move(failed)), m_Reason(std::move(reason)) {}
    const std::string& Failed() const { return m_Failed; }
    const std::string& Reason() const { return m_Reason; }

private:
    std::string m_Failed;
    std::string m_Reason;
};
