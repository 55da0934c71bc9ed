#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

// A scan file's system call that failed: what failed ("written", "cannot be synced") and the
// system's reason ("No space left on device"), for the caller to name the file in its message.
// `Code()` is the system's error number where the caller passed it (Python raises the OSError
// subclass of it).
class SystemFileError : public std::runtime_error {
public:
    SystemFileError(std::string failed, std::string reason, std::error_code code = {})
        : std::runtime_error(failed + ": " + reason), m_Failed(std::move(failed)), m_Reason(std::move(reason)),
          m_Code(code) {}
    const std::string& Failed() const { return m_Failed; }
    const std::string& Reason() const { return m_Reason; }
    std::error_code Code() const { return m_Code; }

private:
    std::string m_Failed;
    std::string m_Reason;
    std::error_code m_Code;
};
