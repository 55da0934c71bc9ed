// SIGINT and SIGTERM blocked before anything else of the program runs: before the libraries'
// initializers (Qt's among them), which take a good part of its first tens of milliseconds. A
// request that comes meanwhile stays pending until the thread of WatchForStopSignals takes it,
// and ends the run with 130 or 143 like any other, not by the signal's default action. (The
// dynamic loader's own mapping of the libraries comes before any code of ours and stays open.)
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace cli {

namespace {

// The system call itself: the C library and a sanitizer's runtime may not be set up yet.
void BlockStopSignalsAtStart(int, char**, char**) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, &signals, nullptr, _NSIG / 8);
}

// Run by the dynamic loader before every shared library's initializer; for an executable only.
[[gnu::used, gnu::section(".preinit_array")]] void (*const kBlockStopSignalsAtStart)(int, char**, char**) =
    BlockStopSignalsAtStart;

}  // namespace

}  // namespace cli
