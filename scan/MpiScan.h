#pragma once

#include "scan/ScanGrid.h"
#include "scan/UnitQueue.h"

#include <atomic>
#include <string>

namespace scan {

// MPI, when the program was built with it and started by mpirun with more than one rank.
// Rank 0 hands out units one at a time to whichever rank asks next (dynamic balancing), runs
// units itself on one thread as well, and alone writes files; the other ranks only compute.
class MpiSession {
public:
    MpiSession();   // joins MPI when started by mpirun; otherwise does nothing
    ~MpiSession();  // leaves MPI
    MpiSession(const MpiSession&) = delete;
    MpiSession& operator=(const MpiSession&) = delete;

    int Rank() const { return m_Rank; }
    int Size() const { return m_Size; }
    bool Distributed() const { return m_Size > 1; }

private:
    bool m_Joined = false;
    int m_Rank = 0;
    int m_Size = 1;
};

// Rank 0: until the queue is empty (or `stop` is set) and every other rank has been told to
// stop, hands out units and passes every outcome to the sink, on this thread. An exception
// from the sink sets `stop`, ends the other ranks and is rethrown. Returns the load of each rank.
std::vector<WorkerLoad> RunUnitsAcrossRanks(const ScanGrid& grid, UnitQueue& queue, UnitSink& sink, std::atomic<bool>& stop,
                         const MpiSession& session);

// The other ranks: run the units rank 0 hands out until it says stop.
void ServeUnits(const ScanGrid& grid, std::atomic<bool>& stop);

// Rank 0 tells the others whether to go on (true) after it has checked the grid and the
// directory; they learn it here. Without MPI it returns `go` unchanged.
bool AgreeToGo(bool go, const MpiSession& session);

// Rank 0's `text` on every rank.
std::string ShareText(const std::string& text, const MpiSession& session);

}  // namespace scan
