#pragma once

#include <system_error>
#include <thread>
#include <utility>

// Threads of a run. One that cannot be started (too many threads, too little memory for its
// stack) is reported as what failed, "cannot start a worker thread: <reason>", instead of the
// bare reason.
template <typename Function>
std::thread StartWorkerThread(Function&& function) {
    try {
        return std::thread(std::forward<Function>(function));
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "cannot start a worker thread");
    }
}
