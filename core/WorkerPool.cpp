/*
 * Runs jobs from one mutex-guarded deque on threadCount - 1 worker threads plus the thread that
 * calls Run. That thread also takes jobs in RunJobsUntil until its own parts are done. One
 * condition variable is notified on every post, every job's end and on stop, and each waiter
 * re-checks its own condition. Stop joins all workers, so the pool must not be destroyed while
 * they run.
 */
#include "core/WorkerPool.h"

#include "core/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

WorkerPool::WorkerPool(int threadCount) {
    // A threadCount of 1 or less starts no workers, and Run then does every part on the calling
    // thread.
    m_Workers.reserve(static_cast<std::size_t>(std::max(threadCount - 1, 0)));
    try {
        for (int i = 1; i < threadCount; ++i) m_Workers.push_back(StartWorkerThread([this] { WorkerLoop(); }));
    } catch (...) {
        Stop();  // the threads already started must end before they are destroyed
        throw;
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    for (std::thread& worker : m_Workers) worker.join();
}

void WorkerPool::Post(Job job, bool urgent) {
    {
        std::lock_guard lock(m_Mutex);
        if (urgent) {
            // Urgent jobs go to the front, ahead of jobs posted earlier.
            m_Jobs.push_front(std::move(job));
        } else {
            m_Jobs.push_back(std::move(job));
        }
    }
    m_Changed.notify_all();
}

void WorkerPool::RunJob(std::unique_lock<std::mutex>& lock, Job job) {
    // The job runs without the lock, so other threads can post and take jobs meanwhile.
    lock.unlock();
    job();
    job = nullptr;  // whatever the job holds goes before anyone learns that it has ended
    lock.lock();
    // Waiters in RunJobsUntil wake to re-check done after each job.
    m_Changed.notify_all();
}

void WorkerPool::RunJobsUntil(const std::function<bool()>& done) {
    std::unique_lock lock(m_Mutex);
    while (!done()) {
        if (m_Jobs.empty()) {
            // This waits for a post or a job's end, then re-checks done.
            m_Changed.wait(lock);
            continue;
        }
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        RunJob(lock, std::move(job));
    }
}

void WorkerPool::Run(int parts, const std::function<void(int)>& task) {
    // The jobs hold these by reference, and Run returns only once running has reached 0.
    std::atomic<int> running{parts};
    std::exception_ptr error;
    std::mutex errorMutex;
    for (int part = 0; part < parts; ++part) {
        Post([&, part] {
            try {
                task(part);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                // Only the first exception is kept, and every other part still runs.
                if (!error) error = std::current_exception();
            }
            running.fetch_sub(1);
        });
    }
    RunJobsUntil([&] { return running.load() == 0; });
    // The exception is thrown again only after every part has finished.
    if (error) std::rethrow_exception(error);
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
        // Once stopping, workers leave without running the jobs still queued.
        if (m_Stopping) return;
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        RunJob(lock, std::move(job));
    }
}

WorkerPool& SharedWorkerPool() {
    // hardware_concurrency can return 0, so the pool is given at least one thread; it is built on
    // the first call.
    static WorkerPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return pool;
}
