#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scan {

// A scan or merge the library refuses before it writes anything: an output directory that is a
// file, in use by another scan or merge, or holding files that are not of this scan; shards that
// do not fit together. The message says what is wrong and what is allowed; when there are
// several things wrong, the message is a heading and Problems() lists them.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
    Refusal(const std::string& heading, std::vector<std::string> problems)
        : std::runtime_error(heading), m_Problems(std::move(problems)) {}
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    std::vector<std::string> m_Problems;
};

}  // namespace scan
