/*
 * Runs work on a worker thread while the calling Python thread, holding the GIL only between
 * waits, reports progress and checks for signals. The worker publishes progress through Report and
 * its end through m_Finished, both under m_Mutex; the work polls ThrowIfStopped to end early once
 * m_Stop is set.
 */
#include "python/LongCall.h"

#include "core/WorkerThreads.h"

#include <chrono>
#include <exception>
#include <optional>
#include <thread>

namespace py = pybind11;

namespace python {

namespace {

// How long Ctrl-C may wait at most before Python sees it.
constexpr std::chrono::milliseconds kSignalCheckInterval{50};

}  // namespace

LongCall::LongCall(py::object progress, std::int64_t total) : m_Progress(std::move(progress)), m_Total(total) {}

void LongCall::ThrowIfStopped() const {
    if (m_Stop.load()) throw WorkStopped();
}

void LongCall::Report(std::int64_t done) {
    {
        std::lock_guard lock(m_Mutex);
        m_Done = done;
    }
    m_Changed.notify_one();
}

void LongCall::Run(const std::function<void()>& work) {
    std::exception_ptr workError;
    std::optional<py::error_already_set> pythonError;
    std::thread thread;
    {
        py::gil_scoped_release release;
        thread = StartWorkerThread([&] {
            try {
                work();
            } catch (...) {
                workError = std::current_exception();
            }
            {
                std::lock_guard lock(m_Mutex);
                m_Finished = true;
            }
            m_Changed.notify_one();
        });
    }
    std::int64_t shown = 0;
    for (;;) {
        bool finished = false;
        std::int64_t done = 0;
        {
            py::gil_scoped_release release;
            std::unique_lock lock(m_Mutex);
            // Waking at least every 50 ms lets Ctrl-C be noticed even while the work reports
            // nothing.
            m_Changed.wait_for(lock, kSignalCheckInterval, [&] { return m_Finished || m_Done != shown; });
            finished = m_Finished;
            done = m_Done;
        }
        // After the first Python error no callback runs again, but the loop still waits for the
        // worker, which must be joined before the captured locals go away.
        if (!pythonError) {
            try {
                if (done != shown && !m_Progress.is_none()) m_Progress(done, m_Total);
                shown = done;
                if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            } catch (py::error_already_set& error) {
                pythonError = std::move(error);
                m_Stop = true;
            }
        }
        if (finished) break;
    }
    {
        py::gil_scoped_release release;
        thread.join();
    }
    // A Python error, a callback's exception or KeyboardInterrupt, wins over the work's own
    // exception, which after m_Stop may be the WorkStopped it caused.
    if (pythonError) throw *pythonError;
    if (workError) std::rethrow_exception(workError);
}

}  // namespace python
