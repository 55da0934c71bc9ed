#include "core/WorkerPool.h"

#include "core/WorkerThreads.h"

#include <algorithm>
#include <utility>

WorkerPool::WorkerPool(int threadCount) {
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
    m_WorkReady.notify_all();
    for (std::thread& worker : m_Workers) worker.join();
}

void WorkerPool::Run(int parts, const std::function<void(int)>& task) {
    std::unique_lock lock(m_Mutex);
    m_Task = &task;
    m_Parts = parts;
    m_NextPart = 0;
    m_Error = nullptr;
    m_WorkReady.notify_all();
    // The caller works too, taking parts until none is left.
    while (m_NextPart < m_Parts) {
        const int part = m_NextPart++;
        ++m_Running;
        lock.unlock();
        try {
            task(part);
        } catch (...) {
            std::lock_guard errorLock(m_Mutex);
            if (!m_Error) m_Error = std::current_exception();
        }
        lock.lock();
        --m_Running;
    }
    m_WorkDone.wait(lock, [this] { return m_Running == 0; });
    m_Task = nullptr;
    if (m_Error) std::rethrow_exception(std::exchange(m_Error, nullptr));
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_WorkReady.wait(lock, [this] { return m_Stopping || (m_Task != nullptr && m_NextPart < m_Parts); });
        if (m_Stopping) return;
        const int part = m_NextPart++;
        ++m_Running;
        const std::function<void(int)>* task = m_Task;
        lock.unlock();
        try {
            (*task)(part);
        } catch (...) {
            lock.lock();
            if (!m_Error) m_Error = std::current_exception();
            lock.unlock();
        }
        lock.lock();
        if (--m_Running == 0) m_WorkDone.notify_all();
    }
}

WorkerPool& SharedWorkerPool() {
    static WorkerPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return pool;
}
