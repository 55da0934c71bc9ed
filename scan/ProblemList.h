#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace scan {

// Problems of one kind listed one by one; the rest are counted.
inline constexpr std::size_t kListedProblems = 10;

// The first kListedProblems problems of one kind and how many there are in all: however many an
// input holds (a merge of a million shards, a grid of fifty thousand wrong keys), listing them
// takes no more memory or lines than that.
class ProblemList {
public:
    // Counts one more problem; `describe` gives its line (a std::string) or lines (a vector, the
    // first saying what and the others the details) and is called only for those listed.
    template <typename Describe>
    void Add(Describe&& describe) {
        if (++m_Count > static_cast<std::int64_t>(kListedProblems)) return;
        if constexpr (std::is_convertible_v<std::invoke_result_t<Describe>, std::string>) {
            m_Lines.push_back(describe());
        } else {
            for (std::string& line : describe()) m_Lines.push_back(std::move(line));
        }
    }

    std::int64_t Count() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    std::int64_t Unlisted() const {
        return m_Count > static_cast<std::int64_t>(kListedProblems) ? m_Count - static_cast<std::int64_t>(kListedProblems)
                                                                     : 0;
    }

    // The listed lines, then, when some were only counted, the line `more` gives for their number.
    void AppendTo(std::vector<std::string>& lines, const std::function<std::string(std::int64_t)>& more) const {
        lines.insert(lines.end(), m_Lines.begin(), m_Lines.end());
        if (Unlisted() > 0) lines.push_back(more(Unlisted()));
    }

private:
    std::vector<std::string> m_Lines;
    std::int64_t m_Count = 0;
};

}  // namespace scan
