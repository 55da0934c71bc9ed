#include "scan/MpiScan.h"

#include "scan/UnitExecutor.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace scan {

namespace {

enum Tag : int { kOutcome = 1, kUnit = 2, kStop = 3 };

// Waits between two looks for a message: short while messages come, longer while none do, so
// that waiting ranks answer quickly yet leave the cores to the ranks that compute.
class Backoff {
public:
    void Wait() {
        std::this_thread::sleep_for(m_Pause);
        m_Pause = std::min(m_Pause * 2, std::chrono::microseconds(4000));
    }
    void Reset() { m_Pause = std::chrono::microseconds(50); }

private:
    std::chrono::microseconds m_Pause{50};
};

// An outcome as text: the unit's record, "failed UNIT REASON", "cancelled UNIT", or empty for
// a rank that has just started.
std::string EncodeOutcome(const UnitOutcome& outcome) {
    if (outcome.record) return EncodeUnitRecord(*outcome.record);
    if (outcome.Cancelled()) return "cancelled " + std::to_string(outcome.unit);
    return "failed " + std::to_string(outcome.unit) + " " + outcome.failure;
}

void DeliverEncoded(const std::string& text, UnitSink& sink) {
    if (text.rfind("failed ", 0) == 0) {
        const std::size_t space = text.find(' ', 7);
        sink.Failed(std::stoll(text.substr(7, space - 7)), text.substr(space + 1));
    } else if (auto record = DecodeUnitRecord(text)) {
        sink.Finished(*record);
    }
}

// Rank 0's answer. OpenMPI's blocking receive spins, taking a core from the ranks that compute.
void WaitWithoutSpinning(long long* unit, MPI_Status& status) {
    MPI_Request request;
    MPI_Irecv(unit, 1, MPI_LONG_LONG, 0, MPI_ANY_TAG, MPI_COMM_WORLD, &request);
    Backoff backoff;
    for (int done = 0;;) {
        MPI_Test(&request, &done, &status);
        if (done) return;
        backoff.Wait();
    }
}

bool StartedByMpirun() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "PMIX_RANK"}) {
        if (std::getenv(name)) return true;
    }
    return false;
}

}  // namespace

MpiSession::MpiSession() {
    if (!StartedByMpirun()) return;
    int provided = 0;
    MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
    m_Joined = true;
    MPI_Comm_rank(MPI_COMM_WORLD, &m_Rank);
    MPI_Comm_size(MPI_COMM_WORLD, &m_Size);
}

MpiSession::~MpiSession() {
    if (m_Joined) MPI_Finalize();
}

bool AgreeToGo(bool go, const MpiSession& session) {
    if (!session.Distributed()) return go;
    int flag = go ? 1 : 0;
    MPI_Bcast(&flag, 1, MPI_INT, 0, MPI_COMM_WORLD);
    return flag != 0;
}

std::string ShareText(const std::string& text, const MpiSession& session) {
    if (!session.Distributed()) return text;
    long long length = static_cast<long long>(text.size());
    MPI_Bcast(&length, 1, MPI_LONG_LONG, 0, MPI_COMM_WORLD);
    std::string shared = session.Rank() == 0 ? text : std::string(static_cast<std::size_t>(length), '\0');
    MPI_Bcast(shared.data(), static_cast<int>(length), MPI_CHAR, 0, MPI_COMM_WORLD);
    return shared;
}

std::vector<WorkerLoad> RunUnitsAcrossRanks(const ScanGrid& grid, UnitQueue& queue, UnitSink& sink,
                                            std::atomic<bool>& stop, const MpiSession& session) {
    const ScanClock clock;
    std::vector<WorkerLoad> loads(static_cast<std::size_t>(session.Size()));
    std::vector<double> sentAt(loads.size(), 0.0);
    // Rank 0's own units run on a worker of their own, so that this thread stays free to answer.
    std::mutex localMutex;
    std::deque<UnitOutcome> localOutcomes;
    UnitExecutor local(
        grid, stop, [&] { return queue.Take(stop); },
        [&](UnitOutcome outcome) {
            std::lock_guard lock(localMutex);
            localOutcomes.push_back(std::move(outcome));
        },
        1);
    std::exception_ptr sinkError;
    auto deliver = [&](auto&& action) {
        if (sinkError) return;
        try {
            action();
        } catch (...) {
            sinkError = std::current_exception();
            stop = true;
        }
    };
    int running = session.Size() - 1;
    std::string buffer;
    Backoff backoff;
    for (;;) {
        const bool localDone = local.Done();  // before the drain, so that no last outcome is left in the queue
        {
            std::lock_guard lock(localMutex);
            while (!localOutcomes.empty()) {
                const UnitOutcome outcome = std::move(localOutcomes.front());
                localOutcomes.pop_front();
                deliver([&] { DeliverOutcome(outcome, sink); });
            }
        }
        if (running == 0 && localDone) break;
        int waiting = 0;
        MPI_Status status;
        MPI_Iprobe(MPI_ANY_SOURCE, kOutcome, MPI_COMM_WORLD, &waiting, &status);
        if (!waiting) {
            backoff.Wait();
            continue;
        }
        backoff.Reset();
        int length = 0;
        MPI_Get_count(&status, MPI_CHAR, &length);
        buffer.resize(static_cast<std::size_t>(length));
        MPI_Recv(buffer.data(), length, MPI_CHAR, status.MPI_SOURCE, kOutcome, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        WorkerLoad& load = loads[static_cast<std::size_t>(status.MPI_SOURCE)];
        if (!buffer.empty()) {
            load.lastEndSeconds = clock.Seconds();
            load.busySeconds += load.lastEndSeconds - sentAt[static_cast<std::size_t>(status.MPI_SOURCE)];
            ++load.units;
            deliver([&] { DeliverEncoded(buffer, sink); });
        }
        const auto unit = queue.Take(stop);
        if (unit) {
            const long long next = *unit;
            sentAt[static_cast<std::size_t>(status.MPI_SOURCE)] = clock.Seconds();
            MPI_Send(&next, 1, MPI_LONG_LONG, status.MPI_SOURCE, kUnit, MPI_COMM_WORLD);
        } else {
            MPI_Send(nullptr, 0, MPI_LONG_LONG, status.MPI_SOURCE, kStop, MPI_COMM_WORLD);
            --running;
        }
    }
    loads[0] = local.Finish().front();
    if (sinkError) std::rethrow_exception(sinkError);
    return loads;
}

void ServeUnits(const ScanGrid& grid, std::atomic<bool>& stop) {
    std::string outcome;  // empty at first: "give me a unit"
    // Units run on this thread, the only one that speaks MPI: it asks for the next unit only
    // when the last one has ended.
    UnitExecutor executor(
        grid, stop,
        [&]() -> std::optional<std::int64_t> {
            MPI_Send(outcome.data(), static_cast<int>(outcome.size()), MPI_CHAR, 0, kOutcome, MPI_COMM_WORLD);
            long long unit = 0;
            MPI_Status status;
            WaitWithoutSpinning(&unit, status);
            if (status.MPI_TAG == kStop) return std::nullopt;
            return unit;
        },
        [&](UnitOutcome finished) { outcome = EncodeOutcome(finished); }, 0);
    executor.WorkHere();
    executor.Finish();
}

}  // namespace scan
