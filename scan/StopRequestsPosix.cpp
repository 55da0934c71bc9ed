/*
 * Sets the shared stop flag from one handler for SIGINT and SIGTERM, keeping the earlier actions
 * so the destructor can restore them. g_Stop is a single pointer, so only one instance may live at
 * a time.
 */
#include "scan/StopRequests.h"

#include <csignal>

namespace {

std::atomic<bool>* g_Stop = nullptr;
struct sigaction g_Previous[2] {};

extern "C" void RequestStop(int) { g_Stop->store(true); }

}  // namespace

StopOnRequests::StopOnRequests(std::atomic<bool>& stop) {
    g_Stop = &stop;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, &g_Previous[signal == SIGINT ? 0 : 1]);
}

StopOnRequests::~StopOnRequests() {
    sigaction(SIGINT, &g_Previous[0], nullptr);
    sigaction(SIGTERM, &g_Previous[1], nullptr);
}
