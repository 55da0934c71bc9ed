#include "cli/ProcessStart.h"

#include "core/WindowsApi.h"

#include <cstdio>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void KeepStandardStreamsOpen() {}

void KeepFreedMemoryForReuse() {}

bool StandardOutputGiven() {
    // The C runtime leaves a stream whose handle the caller did not give without one.
    const intptr_t handle = ::_get_osfhandle(::_fileno(stdout));
    return handle != -1 && handle != -2;
}
