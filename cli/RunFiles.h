#pragma once

#include "cli/CommandLine.h"
#include "cli/PictureExport.h"
#include "core/DomainTable.h"
#include "core/ReplacingFile.h"
#include "core/RunSimulation.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The files of one run of raftmere-sim besides its data file: the PNG, the domains table and,
// with --keep-runs, the numbered copies of every file of the run. All are written once the run
// has done its compositions and drawn its picture, and put in place together with the data file.
class RunFiles : public RunOutputs {
public:
    // `picture`: the image the run draws into, with --png.
    RunFiles(const CommandLineOptions& options, const PictureExport* picture);

    // Fails early, before a long run, when an output could not be written (no such directory,
    // no permission); leaves nothing behind. Throws ReplacingFileError.
    void CheckWritable() const;

    // Forgets the files of the run before; `run` numbers the kept copies.
    void StartRun(int run);

    bool CountsDomains() const override { return m_Options.domainsPath.has_value(); }
    void OnComposition(const RunResult& result, const DomainStats* domains) override;
    std::vector<ReplacingFile*> Prepare(const ReplacingFile& dataFile) override;

private:
    // The file at `path` holding `bytes`, and with --keep-runs this run's copy of it.
    void Output(const std::string& path, const std::string& description, std::string_view bytes);
    void Keep(const std::string& path, std::string_view bytes);
    void Add(const std::string& path, const std::string& description, std::string_view bytes);

    const CommandLineOptions& m_Options;
    const PictureExport* m_Picture;
    int m_Run = 1;
    std::optional<DomainTable> m_Domains;
    std::vector<std::unique_ptr<ReplacingFile>> m_Files;
};

}  // namespace cli
