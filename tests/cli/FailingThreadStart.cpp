// Preloaded into raftmere-sim by tests: every thread start fails as it does when the process
// has reached its limit of threads or of memory for their stacks.
#include <cerrno>
#include <pthread.h>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }
