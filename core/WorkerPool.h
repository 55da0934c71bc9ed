#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that stay for the life of the process, so that splitting one composition's
// scan over the cores costs no thread start each time. Run blocks until every part is done;
// the caller's thread takes part 0.
class WorkerPool {
public:
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(m_Workers.size()) + 1; }
    // Calls task(part) for part 0 to parts - 1, at most ThreadCount() at once. An exception
    // thrown by a part is rethrown here once all parts have ended.
    void Run(int parts, const std::function<void(int)>& task);

private:
    void WorkerLoop();
    void Stop();  // ends and joins the threads

    std::vector<std::thread> m_Workers;
    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_WorkDone;
    const std::function<void(int)>* m_Task = nullptr;
    int m_Parts = 0;
    int m_NextPart = 0;
    int m_Running = 0;
    std::exception_ptr m_Error;
    bool m_Stopping = false;
};

// The pool of the process: one thread per core, the caller included.
WorkerPool& SharedWorkerPool();
