/*
 * Reports the host name and this process's processor time through gethostname and getrusage.
 */
#include "scan/ProcessFacts.h"

#include <sys/resource.h>
#include <unistd.h>

namespace scan {

std::string HostName() {
    char host[256] = {};
    // One byte is held back, so the name stays terminated even when it is cut short.
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace scan
