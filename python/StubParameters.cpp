// raftmere_stub_parameters: the parameter lines of the type stub raftmere.pyi, written from the
// parameter table. The stub is written by hand but for its marked blocks, one per place the
// parameters appear (Parameters' constructor, its properties, replace()):
//
//         # parameters with defaults (written from the parameter table)
//         nx: int = 2000,
//         ...
//         # end of the parameters
//
// The block's form is in its first mark ("with defaults", "as properties", "without defaults"),
// its indentation that of the mark.
//
//   raftmere_stub_parameters STUB            prints the stub with its blocks written afresh
//   raftmere_stub_parameters --check STUB    exits 1, naming the first differing line, when
//                                            STUB's blocks are not what the table gives
//   raftmere_stub_parameters --write STUB    writes them into STUB
#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kEndMark = "# end of the parameters";

enum class BlockForm { WithDefaults, AsProperties, WithoutDefaults };

struct Mark {
    std::string_view text;
    BlockForm form;
};
constexpr Mark kMarks[] = {
    {"# parameters with defaults (written from the parameter table)", BlockForm::WithDefaults},
    {"# parameters as properties (written from the parameter table)", BlockForm::AsProperties},
    {"# parameters without defaults (written from the parameter table)", BlockForm::WithoutDefaults},
};

// A line without its indentation.
std::string_view Content(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

bool IsMark(std::string_view content) {
    for (const Mark& mark : kMarks) {
        if (content == mark.text) return true;
    }
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Python's spelling of a default: a float keeps a decimal point.
std::string PythonDefault(const ParameterDescriptor& parameter) {
    if (parameter.kind != ParameterKind::Double) return FormatPrintf("%d", static_cast<int>(parameter.Default()));
    std::string text = FormatShortest(parameter.Default());
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

std::vector<std::string> BlockLines(BlockForm form, const std::string& indent) {
    std::vector<std::string> lines;
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        if (parameter.gridKey.empty()) continue;  // the module's parameters are the grid's
        const std::string name(parameter.gridKey);
        const std::string type = parameter.kind == ParameterKind::Double ? "float" : "int";
        switch (form) {
            case BlockForm::WithDefaults: lines.push_back(indent + name + ": " + type + " = " + PythonDefault(parameter) + ","); break;
            case BlockForm::WithoutDefaults: lines.push_back(indent + name + ": " + type + " = ...,"); break;
            case BlockForm::AsProperties:
                lines.push_back(indent + "@property");
                lines.push_back(indent + "def " + name + "(self) -> " + type + ": ...");
                break;
        }
    }
    return lines;
}

// The stub's lines with every marked block written afresh.
std::vector<std::string> Regenerated(const std::vector<std::string>& stub) {
    std::vector<std::string> result;
    int blocks = 0;
    for (std::size_t i = 0; i < stub.size(); ++i) {
        result.push_back(stub[i]);
        for (const Mark& mark : kMarks) {
            if (Content(stub[i]) != mark.text) continue;
            std::size_t end = i + 1;
            while (end < stub.size() && Content(stub[end]) != kEndMark && !IsMark(Content(stub[end]))) ++end;
            if (end == stub.size() || Content(stub[end]) != kEndMark) {
                throw std::runtime_error(FormatPrintf("line %zu: \"%.*s\" is not closed by \"%.*s\"", i + 1,
                                                      static_cast<int>(mark.text.size()), mark.text.data(),
                                                      static_cast<int>(kEndMark.size()), kEndMark.data()));
            }
            const std::string indent = stub[i].substr(0, stub[i].find_first_not_of(' '));
            for (std::string& line : BlockLines(mark.form, indent)) result.push_back(std::move(line));
            i = end - 1;  // the end mark is copied next
            ++blocks;
            break;
        }
    }
    if (blocks == 0) throw std::runtime_error("no block of parameters is marked");
    return result;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool check = args.size() == 2 && args[0] == "--check";
    const bool write = args.size() == 2 && args[0] == "--write";
    if (!(args.size() == 1 || check || write)) {
        std::cerr << "usage: raftmere_stub_parameters [--check | --write] STUB\n";
        return 2;
    }
    const std::string path(args.back());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const std::vector<std::string> stub = Lines(text.str());
        const std::vector<std::string> regenerated = Regenerated(stub);
        if (check) {
            for (std::size_t i = 0; i < std::max(stub.size(), regenerated.size()); ++i) {
                const std::string found = i < stub.size() ? stub[i] : "(the end)";
                const std::string expected = i < regenerated.size() ? regenerated[i] : "(the end)";
                if (found == expected) continue;
                std::cerr << path << ":" << i + 1 << ": the parameter table gives \"" << expected << "\", the stub has \""
                          << found << "\". Write the table's lines with: raftmere_stub_parameters --write " << path
                          << "\n";
                return 1;
            }
            return 0;
        }
        if (write) {
            const std::string temporary = path + ".new";
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << Joined(regenerated);
            out.close();
            if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
                std::remove(temporary.c_str());
                std::cerr << path << ": cannot be written\n";
                return 1;
            }
            return 0;
        }
        std::cout << Joined(regenerated);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << path << ": " << error.what() << "\n";
        return 2;
    }
}
