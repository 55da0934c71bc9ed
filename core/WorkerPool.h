#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that stay for the life of the process, so that splitting one composition's
// work over the cores costs no thread start each time. Work comes as jobs in a queue: any
// thread of the pool takes the next one as it comes free, and a thread that waits for a result
// (RunJobsUntil, Run) takes jobs too instead of sleeping.
class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(m_Workers.size()) + 1; }
    // Calls task(part) for part 0 to parts - 1, at most ThreadCount() at once, and returns once
    // all have ended. An exception thrown by a part is rethrown here once all parts have ended.
    void Run(int parts, const std::function<void(int)>& task);

    // Queues a job for whichever thread comes free first; urgent jobs go before the others.
    // A job must not throw: it keeps its own failures for whoever waits for its result.
    void Post(Job job, bool urgent = false);
    // The calling thread runs queued jobs until done() holds. done() is tested under the pool's
    // lock whenever a job ends, so a job makes it true by changing what it reads before it
    // returns (atomics, or state under a lock of its own that done() does not take).
    void RunJobsUntil(const std::function<bool()>& done);

private:
    void WorkerLoop();
    void Stop();  // ends and joins the threads
    // Runs job outside the lock, then tells every waiting thread that a job has ended.
    void RunJob(std::unique_lock<std::mutex>& lock, Job job);

    std::vector<std::thread> m_Workers;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;  // a job was queued or has ended, or the pool stops
    std::deque<Job> m_Jobs;
    bool m_Stopping = false;
};

// The pool of the process: one thread per core, the caller included.
WorkerPool& SharedWorkerPool();
