// Preloaded into raftmere-sim by tests: the first write of a PNG file's bytes sends the process
// SIGINT, as Ctrl-C pressed while a large picture is being written does, and waits for the end.
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= sizeof kPngSignature && std::memcmp(buffer, kPngSignature, sizeof kPngSignature) == 0) {
        ::kill(::getpid(), SIGINT);
        ::sleep(60);  // the process ends on the signal meanwhile
    }
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto next = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    return next(fd, buffer, count);
}
