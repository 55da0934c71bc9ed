#include "scan/ScanFiles.h"

#include "core/ReplacingFile.h"

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(path.string(), "scan result");
    file.Write(bytes);
    file.Commit();
}
