/*
 * Runs raftmere-sim, or any other program, in a forked child and collects its exit code and what
 * it wrote. Every runner creates its capture files before `fork`, so the child inherits their
 * descriptors. The child redirects standard output and error onto them, or standard error onto a
 * pseudo-terminal, and then execs. The parent waits and reads the files back by path. A child that
 * exited reports its own status, and one killed by a signal reports 128 plus the signal number.
 * `CliChild` splits the start from the wait so that a test can signal the child in between.
 */
#include "tests/cli/CliProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file outside the working directory that takes one output stream of the child.
class CaptureFile {
public:
    // `mkstemp` replaces the XXXXXX in the buffer with a unique name and opens that file, which is
    // why `pattern.data()` must be a writable copy. `m_Path` is set only once the file exists.
    CaptureFile() {
        std::string pattern = (fs::temp_directory_path() / "raftmere-cli-capture-XXXXXX").string();
        m_Fd = mkstemp(pattern.data());
        if (m_Fd < 0) throw std::runtime_error("cannot create a capture file");
        m_Path = pattern;
    }
    // The file stays on disk for as long as the object lives, so the parent can read it after the
    // child has exited. The child never runs this destructor, because it leaves only through
    // `execv` or `_exit`.
    ~CaptureFile() {
        ::close(m_Fd);
        ::unlink(m_Path.c_str());
    }
    int Fd() const { return m_Fd; }
    // Reads by path rather than through `m_Fd`, so it sees everything the child wrote through its
    // duplicated descriptor, whatever that descriptor's offset.
    std::string Contents() const { return ReadFile(m_Path); }

private:
    int m_Fd = -1;
    std::string m_Path;
};

// In the child: enter the directory and become `program`; never returns.
[[noreturn]] void ExecProgram(const char* program, const fs::path& directory, const std::vector<std::string>& arguments) {
    // `_exit` rather than `exit`, so the child flushes no stdio buffers copied from the parent.
    // The codes 126 (directory cannot be entered) and 127 (exec failed) let a test tell these
    // cases apart from the program's own codes.
    if (::chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    // `argv[0]` is the program path itself. The `const_cast`s only satisfy `execv`'s signature,
    // and the strings outlive the call because exec replaces the process.
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    _exit(127);
}

[[noreturn]] void ExecCli(const fs::path& directory, const std::vector<std::string>& arguments) {
    ExecProgram(RAFTMERE_SIM_PATH, directory, arguments);
}

// `waitpid` is retried when a signal interrupts it. A child killed by SIGKILL (9) yields 128 + 9 =
// 137, as shells report it.
int WaitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// The variables, the redirection and `beforeStart` are all applied in the child only, so the test
// process itself is unchanged.
CliResult RunCli(const fs::path& directory, const std::vector<std::string>& arguments, StandardOutput output,
                 const std::vector<std::string>& environment, const ChildControl& control) {
    CaptureFile out;
    CaptureFile err;
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // `putenv` keeps the pointer it is given. That is safe here because `environment` stays
        // alive in the child until exec copies the environment into the new image.
        for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
        // With `Closed`, descriptor 1 is left closed rather than pointed at the capture file, so
        // `out` stays empty. Standard error is captured in both cases.
        if (output == StandardOutput::Closed) {
            ::close(STDOUT_FILENO);
        } else {
            ::dup2(out.Fd(), STDOUT_FILENO);
        }
        ::dup2(err.Fd(), STDERR_FILENO);
        // Runs after the redirection and just before exec, so a resource limit set here is
        // inherited by the program itself.
        if (control.beforeStart) control.beforeStart();
        ExecCli(directory, arguments);
    }
    // The delay is counted from just after `fork`, not from the program's start. A zero signal
    // means that none is sent.
    if (control.signal != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(control.signalAfterMs));
        ::kill(child, control.signal);
    }
    CliResult result;
    // The wait comes before the reads, so the captures hold everything the child wrote.
    result.exitCode = WaitForExit(child);
    result.out = out.Contents();
    result.err = err.Contents();
    return result;
}

CliResult RunProgram(const std::string& program, const fs::path& directory, const std::vector<std::string>& arguments) {
    CaptureFile out;
    CaptureFile err;
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(out.Fd(), STDOUT_FILENO);
        ::dup2(err.Fd(), STDERR_FILENO);
        ExecProgram(program.c_str(), directory, arguments);
    }
    CliResult result;
    result.exitCode = WaitForExit(child);
    result.out = out.Contents();
    result.err = err.Contents();
    return result;
}

CliResult RunCliWithTerminal(const fs::path& directory, const std::vector<std::string>& arguments) {
    CaptureFile out;
    int master = -1;
    int slave = -1;
    // Only standard error goes to the terminal, so the program sees a terminal there while
    // standard output is still captured to a file.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(master);
        ::dup2(out.Fd(), STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(slave);
        ExecCli(directory, arguments);
    }
    ::close(slave);
    // Read while the child writes, so that it never waits on a full terminal buffer; the read
    // fails with EIO once the child has closed its side.
    CliResult result;
    char buffer[4096];
    // The read returns EIO only because the parent closed its own copy of `slave` above; otherwise
    // the loop would block for ever. A return of 0, or any error other than EINTR, ends the loop.
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0) {
            result.err.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(master);
    // The wait comes only after the loop, because a child blocked on a full terminal buffer would
    // never exit.
    result.exitCode = WaitForExit(child);
    result.out = out.Contents();
    return result;
}

// Kept behind a pointer so that `CaptureFile` stays private to this file. The captures are created
// in the member initialiser, before `fork`.
struct CliChild::Captures {
    CaptureFile out;
    CaptureFile err;
};

CliChild::CliChild(const fs::path& directory, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment)
    : m_Captures(std::make_unique<Captures>()) {
    m_Pid = ::fork();
    if (m_Pid < 0) throw std::runtime_error("fork failed");
    if (m_Pid == 0) {
        for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
        ::dup2(m_Captures->out.Fd(), STDOUT_FILENO);
        ::dup2(m_Captures->err.Fd(), STDERR_FILENO);
        ExecCli(directory, arguments);
    }
}

// Waits only while `m_Pid` is positive. `Wait` and `WaitAtMost` set it to -1, so the child is
// reaped once. A failed `fork` throws from the constructor, so this destructor never runs in that
// case.
CliChild::~CliChild() {
    if (m_Pid > 0) WaitForExit(m_Pid);
}

void CliChild::Signal(int signal) { ::kill(m_Pid, signal); }

CliResult CliChild::Wait() {
    CliResult result;
    result.exitCode = WaitForExit(m_Pid);
    m_Pid = -1;
    result.out = m_Captures->out.Contents();
    result.err = m_Captures->err.Contents();
    return result;
}

// Polls every 5 ms with WNOHANG, where a return of 0 means the child is still running. Once the
// deadline has passed, SIGKILL is sent on every turn until the child is reaped. The status is
// decoded here because this `waitpid` replaces `WaitForExit`.
CliResult CliChild::WaitAtMost(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(m_Pid, &status, WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) throw std::runtime_error("waitpid failed");
        if (done == m_Pid) break;
        if (std::chrono::steady_clock::now() >= end) ::kill(m_Pid, SIGKILL);  // reaped on the next turn
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_Pid = -1;
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = m_Captures->out.Contents();
    result.err = m_Captures->err.Contents();
    return result;
}
