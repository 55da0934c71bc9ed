/*
 * Starts a program and collects what it leaves behind. QuoteArgument builds a UTF-16 command line,
 * standard input comes from NUL, and standard output and error go through two pipes. Each pipe is
 * drained by its own PipeReader thread while the program runs. With a CtrlC, the program gets its
 * own console, and PressCtrlC reaches it there once the polled condition holds. RunWindowsProgram
 * then waits for the exit and joins both readers into a ProgramResult. ProgramBesideThisOne
 * supplies the program's path from the test executable's own folder.
 */
#include "tests/windows/WindowsProcess.h"

#include "core/WindowsApi.h"

#include <stdexcept>
#include <thread>
#include <windows.h>

namespace {

// Reads a pipe to its end on a thread of its own, so that a program that fills one pipe while
// the other is not read never blocks.
class PipeReader {
public:
    // The thread starts in the constructor. m_Text is declared before m_Thread, so it exists
    // before the thread appends to it. Reading stops when ReadFile fails or returns no bytes,
    // which happens once every write end is closed.
    explicit PipeReader(HANDLE pipe) : m_Thread([this, pipe] {
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) m_Text.append(buffer, got);
        ::CloseHandle(pipe);
    }) {}
    std::string Finish() {
        // Must be called before destruction, since destroying a joinable std::thread ends the
        // process.
        m_Thread.join();
        return m_Text;
    }

private:
    std::string m_Text;
    std::thread m_Thread;
};

// Returning TRUE marks Ctrl+C as handled, so this process is not ended by the event it sends.
BOOL WINAPI KeepThisProcess(DWORD) { return TRUE; }

// Ctrl+C reaches every process attached to a console: this one joins the program's console
// only to press it, and ignores it itself.
void PressCtrlC(DWORD processId) {
    // A static local, so the handler is installed only on the first press.
    static const BOOL kept = ::SetConsoleCtrlHandler(KeepThisProcess, TRUE);
    (void)kept;
    ::FreeConsole();
    // A process can attach to only one console at a time, hence the FreeConsole first. Group 0
    // sends the event to every process on that console, this one included. Afterwards the process
    // returns to its parent's console, if there is one.
    if (::AttachConsole(processId)) {
        ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        ::FreeConsole();
    }
    ::AttachConsole(ATTACH_PARENT_PROCESS);
}

}  // namespace

std::wstring QuoteArgument(const std::string& argument) {
    const std::wstring wide = WideFromUtf8(argument);
    // Backslashes alone need no quoting; an empty argument is quoted so that it still counts as
    // one.
    if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos) return wide;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : wide) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double before a quote (which gets one of its own), and stay as they are elsewhere.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so the closing quote is not escaped: "x y\" becomes "x y\\"
    // with quotes around it.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

ProgramResult RunWindowsProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                                const std::vector<std::string>& arguments, StandardOutput output,
                                const CtrlC* ctrlC) {
    std::wstring commandLine = QuoteArgument(Utf8FromWide(program.wstring()));
    for (const std::string& argument : arguments) commandLine += L" " + QuoteArgument(argument);

    // The write ends and the NUL input handle are inherited by the child.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inheritable, 0) || !::CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        throw std::runtime_error("cannot create pipes");
    }
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                                 nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output == StandardOutput::Captured ? outWrite : nullptr;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    // Only with a CtrlC does the child get its own console, so the event never reaches the test's
    // console.
    const DWORD flags = ctrlC ? CREATE_NEW_CONSOLE : 0;
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                          directory.wstring().c_str(), &startup, &process);
    // Read before CloseHandle can overwrite the last error.
    const DWORD startError = ::GetLastError();
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    ::CloseHandle(input);
    if (!started) {
        ::CloseHandle(outRead);
        ::CloseHandle(errRead);
        throw std::runtime_error("cannot start " + Utf8FromWide(commandLine) + ": " + WindowsErrorText(startError));
    }
    PipeReader out(outRead);
    PipeReader err(errRead);
    if (ctrlC) {
        // Polls every 5 ms; if the program exits before the condition holds, no Ctrl+C is pressed.
        while (::WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
            if (ctrlC->ready()) {
                PressCtrlC(process.dwProcessId);
                break;
            }
        }
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The parent closed its write ends after starting the program. Once the program has exited,
    // both pipes end and Finish returns.
    return {static_cast<int>(exitCode), out.Finish(), err.Finish()};
}

std::filesystem::path ProgramBesideThisOne(const std::string& name) {
    wchar_t self[MAX_PATH];
    // The returned length is used, so the path ends where the module name ends.
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(std::wstring(self, length)).parent_path() / name;
}
