/*
 * Collects a run's extra outputs as ReplacingFile objects. StartRun clears the last run's list and
 * starts a fresh DomainTable when a domains path is given. OnComposition adds each composition's
 * domain statistics to that table. Prepare then writes every file and returns the list, to be put
 * in place with the data file; kept copies are named by KeptRunPath.
 */
#include "cli/RunFiles.h"

#include "cli/KeptRuns.h"

namespace cli {

namespace {

constexpr const char* kDomainsDescription = "domains file";
constexpr const char* kKeptDescription = "kept copy";

}  // namespace

RunFiles::RunFiles(const CommandLineOptions& options, const PictureExport* picture)
    : m_Options(options), m_Picture(picture) {}

void RunFiles::CheckWritable() const {
    if (m_Options.pngPath) ReplacingFile::CheckWritable(*m_Options.pngPath, kPngDescription);
    if (m_Options.domainsPath) ReplacingFile::CheckWritable(*m_Options.domainsPath, kDomainsDescription);
}

void RunFiles::StartRun(int run) {
    m_Run = run;
    m_Files.clear();
    if (m_Options.domainsPath) m_Domains.emplace();
}

void RunFiles::OnComposition(const RunResult& result, const DomainStats* domains) {
    // A composition without statistics (domains null) adds nothing to the table.
    if (m_Domains && domains) m_Domains->Add(result.Xc, *domains);
}

// Files are added in this order: the kept copy of the data file, the PNG and its copy, then the
// domains table and its copy. They stay owned by m_Files until the next StartRun.
std::vector<ReplacingFile*> RunFiles::Prepare(const ReplacingFile& dataFile) {
    if (m_Options.keepRuns) Keep(m_Options.outputPath, dataFile.WrittenBytes());
    if (m_Picture) Output(*m_Options.pngPath, kPngDescription, m_Picture->EncodePng(*m_Options.pngPath));
    if (m_Domains) Output(*m_Options.domainsPath, kDomainsDescription, m_Domains->Text());
    std::vector<ReplacingFile*> files;
    for (const auto& file : m_Files) files.push_back(file.get());
    return files;
}

void RunFiles::Output(const std::string& path, const std::string& description, std::string_view bytes) {
    Add(path, description, bytes);
    if (m_Options.keepRuns) Keep(path, bytes);
}

void RunFiles::Keep(const std::string& path, std::string_view bytes) {
    // The name of the kept copy is built from the run number and the total number of runs.
    Add(KeptRunPath(path, m_Run, m_Options.runs), kKeptDescription, bytes);
}

void RunFiles::Add(const std::string& path, const std::string& description, std::string_view bytes) {
    m_Files.push_back(std::make_unique<ReplacingFile>(path, description));
    m_Files.back()->Write(bytes);
}

}  // namespace cli
