// Preloaded into raftmere-sim by tests: while the libraries are initialised, before main, the
// process is sent SIGTERM, as a job stopped the moment it starts is.
#include <csignal>
#include <unistd.h>

namespace {

[[gnu::constructor]] void StopWhileStarting() { ::kill(::getpid(), SIGTERM); }

}  // namespace
