/*
 * Runs work in a forked child and carries its outcome back three ways: the report through a pipe,
 * the exit code or signal through the wait status, and the processor time through the child's
 * resource usage. The parent polls until the child ends and only then reads the pipe.
 */
#include "support/timelimit.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qmtest {

namespace {

// One write may take only part of the text, so the loop goes on from the bytes done; on an error
// the rest is dropped.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return out;
        out.append(buf, static_cast<size_t>(n));
    }
}

} // namespace

TimedResult runWithTimeLimit(int limitSeconds, const std::function<int(std::string& report)>& work) {
    TimedResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        // With a limit of 5, SIGXCPU comes at 5 s of processor time, and the hard limit kills at 6
        // s a child that outlives it.
        const rlimit cpu{static_cast<rlim_t>(limitSeconds), static_cast<rlim_t>(limitSeconds) + 1};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::string report;
        int code = 99;
        try {
            code = work(report);
        } catch (const std::exception& e) {
            report += std::string("exception: ") + e.what();
        } catch (...) {
            report += "exception";
        }
        // The report is sent by hand because _exit flushes no stdio buffers and runs no exit
        // handlers, which the child has copied from the parent.
        writeAll(fds[1], report);
        ::close(fds[1]);
        ::_exit(code);
    }
    ::close(fds[1]);
    int status = 0;
    rusage usage{};
    const auto deadline = start + std::chrono::seconds(10 * limitSeconds);
    for (;;) {
        if (::wait4(child, &status, WNOHANG, &usage) == child) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // This reaches end of file because the parent closed its own write end after the fork.
    result.report = readAll(fds[0]);
    ::close(fds[0]);
    result.finished = WIFEXITED(status);
    if (result.finished) result.exitCode = WEXITSTATUS(status);
    // SIGXCPU at the processor-time limit, SIGKILL at the clock's, others a crash.
    if (WIFSIGNALED(status)) result.report += " [stopped by signal " + std::to_string(WTERMSIG(status)) + "]";
    return result;
}

} // namespace qmtest
