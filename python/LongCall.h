#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace python {

// Thrown by work that saw the stop request; the call then raises the Python exception that
// asked for the stop.
class WorkStopped : public std::runtime_error {
public:
    WorkStopped() : std::runtime_error("stopped") {}
};

// A call of the module that may take long. The work runs on a thread of its own while the
// calling Python thread waits without the GIL, so other Python threads go on. Whenever the work
// reports progress, and at least every 50 ms, the calling thread takes the GIL back to call the
// progress callback and to let Python handle signals: Ctrl-C raises KeyboardInterrupt there.
// A Python exception at that point (KeyboardInterrupt, or one from the callback) asks the work
// to stop; once it has stopped, the exception goes to the caller.
class LongCall {
public:
    // progress: None, or a callable taking (done, total).
    LongCall(pybind11::object progress, std::int64_t total);

    // Set when the call is to end early; the work reads it between its steps.
    std::atomic<bool>& StopFlag() { return m_Stop; }
    // Throws WorkStopped when the stop flag is set.
    void ThrowIfStopped() const;
    // From the work's thread: `done` of the total steps are finished.
    void Report(std::int64_t done);

    // Runs `work` to its end; called with the GIL held. Raises the Python exception that stopped
    // it, or rethrows the work's own exception.
    void Run(const std::function<void()>& work);

private:
    pybind11::object m_Progress;
    std::int64_t m_Total;
    std::atomic<bool> m_Stop = false;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::int64_t m_Done = 0;
    bool m_Finished = false;
};

}  // namespace python
