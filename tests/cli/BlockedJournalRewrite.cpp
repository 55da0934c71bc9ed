// Preloaded into raftmere-sim by tests: opening the journal's ".new" name never returns, as on a
// file system that has stopped answering. Before it blocks, the file named by
// RAFTMERE_TEST_BLOCKED_MARK is made, so that the test knows the scan waits there.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool BlocksOn(const char* path) {
    const char suffix[] = "finished-units.log.new";
    const std::size_t length = std::strlen(path);
    return length >= sizeof suffix - 1 && std::strcmp(path + length - (sizeof suffix - 1), suffix) == 0;
}

void BlockForEver() {
    if (const char* mark = std::getenv("RAFTMERE_TEST_BLOCKED_MARK")) {
        using Open = int (*)(const char*, int, ...);
        static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
        ::close(next(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    for (;;) ::sleep(1000);
}


}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    if (BlocksOn(path)) BlockForEver();
    using Open = int (*)(const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    if (BlocksOn(path)) BlockForEver();
    using Open = int (*)(const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open64"));
    return next(path, flags, mode);
}
