#include "scan/ScanFiles.h"

#include "core/ReplacingFile.h"

namespace scan {

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(path.string(), "scan result");
    file.Write(bytes);
    file.Commit();
}

}  // namespace scan
