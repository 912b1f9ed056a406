/*
 * Runs a private cupsd and the listeners its queues print to, so that a test can read back the
 * bytes of each job. The constructor writes the program's ini files and the server's
 * configuration, forks cupsd and polls it until it answers; pid_ is set only then, and the
 * destructor stops the process by it. Queue changes travel as IPP requests over the local socket,
 * built by adminRequest() and sent by send(). Each listener takes its jobs on a thread of its own
 * and shares jobs_ with the test's thread under mutex_.
 */
#include "support/cupsserver.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qmtest {

// The address asks for port 0, so the kernel picks a free port and getsockname() reads it back for
// uri(). When a step fails, port_ stays 0 and no thread starts.
JobListener::JobListener() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

// The order matters: the shutdown wakes the thread out of accept4(), the join waits until it has
// left run(), and only then is the descriptor closed, so its number cannot be reused while the
// thread still holds it.
JobListener::~JobListener() {
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string JobListener::uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

// Serves one connection after the other; further ones wait in the listen backlog until the current
// sender closes.
void JobListener::run() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return; // shut down
        }
        std::string job;
        char buffer[4096];
        // A read of 0 bytes is the sender's end of the job. Another error than EINTR also ends it,
        // and what came so far is kept as a job.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            job.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        // Locked only once the job is whole, so a slow transfer never holds up jobs() or
        // waitForJobs().
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(job);
        arrived_.notify_all();
    }
}

std::vector<std::string> JobListener::waitForJobs(size_t count, double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before the first wait, so jobs already here return at once. After
    // the time-out the list may be shorter than count, and it may also be longer.
    arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return jobs_.size() >= count; });
    return jobs_;
}

std::vector<std::string> JobListener::jobs() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return jobs_;
}

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

http_t* connectTo(const std::string& socket) {
    // A server on a busy machine can take a minute to set up a queue with a driver.
    http_t* http = httpConnect2(socket.c_str(), 631, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 60000, nullptr);
    if (http) httpSetTimeout(http, 120, nullptr, nullptr);
    return http;
}

// An administration request for the queue name (its operation attributes come first).
ipp_t* adminRequest(ipp_op_t op, const std::string& name) {
    ipp_t* request = ippNewRequest(op);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    return request;
}

// Sends the request and tells whether it succeeded.
bool send(const std::string& socket, ipp_t* request) {
    // cupsDoRequest() frees the request it is given, so it is deleted here only when there is no
    // connection to send it on. Every success status lies at or below
    // IPP_STATUS_OK_EVENTS_COMPLETE.
    http_t* http = connectTo(socket);
    if (!http) {
        ippDelete(request);
        return false;
    }
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    httpClose(http);
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

CupsServer::CupsServer(const std::string& folder, const std::string& programFolder, double timeoutSeconds)
    : folder_(folder + "/cups"), socket_(folder + "/cups/cups.sock") {
    namespace fs = std::filesystem;
    // Written before the checks below, so the program folder has both files even when cupsd cannot
    // be started. The listeners are members, already built here and destroyed only after the
    // destructor's body has stopped the server.
    writeText(programFolder + "/spooler.ini",
              "server=" + socket_ + "\r\ntimeout=" + std::to_string(timeoutSeconds) + "\r\n");
    writeText(programFolder + "/ports.ini", "LPT1:=" + lpt1.uri() + "\r\nCOM1:=" + com1.uri() + "\r\n");
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0) {
        why_ = "no cupsd at /usr/sbin/cupsd (the cups package)";
        return;
    }
    if (::geteuid() != 0) {
        why_ = "cupsd needs root to run its backends as its own user";
        return;
    }
    // The empty entry is the folder itself. The modes are set by chmod because the umask would cut
    // them at creation; the test's own folder is then opened to 0755 so that the lp user can pass
    // through it.
    for (const char* sub : {"", "/spool", "/spool/tmp", "/cache", "/state", "/tmp", "/log"}) {
        fs::create_directories(folder_ + sub);
        ::chmod((folder_ + sub).c_str(), 0777); // the backends run as the lp user
    }
    ::chmod(folder.c_str(), 0755);
    writeText(folder_ + "/cupsd.conf",
              "Listen " + socket_ + "\nLogLevel warn\nDefaultAuthType None\nBrowsing No\nWebInterface No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    writeText(folder_ + "/cups-files.conf",
              "ServerRoot " + folder_ + "\nRequestRoot " + folder_ + "/spool\nCacheDir " + folder_ +
                  "/cache\nStateDir " + folder_ + "/state\nTempDir " + folder_ + "/tmp\nErrorLog " + folder_ +
                  "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                  "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n");
    // Built before the fork: the listeners' threads already run, so the child must not allocate
    // memory between fork and exec.
    const std::string conf = folder_ + "/cupsd.conf", files = folder_ + "/cups-files.conf";
    const pid_t pid = ::fork();
    // The option -f keeps cupsd in the foreground, so this pid stays the server's own. The death
    // signal is tied to the thread that forks, which therefore has to live as long as the server
    // is needed.
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives a test that dies
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) {
        why_ = "cannot start cupsd";
        return;
    }
    // Ready once it answers.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        // Looked at first in each round, so a cupsd that exits, or an exec that fails with 127,
        // ends the wait at once. The 200 rounds sleep 50 ms each, 10 seconds in all besides the
        // time the requests take.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            why_ = "cupsd stopped at its start (see " + folder_ + "/log/error_log)";
            return;
        }
        if (http_t* http = connectTo(socket_)) {
            ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
            ippDelete(cupsDoRequest(http, request, "/"));
            httpClose(http);
            // A server without queues answers "not found" to this request, which is the normal
            // reply of a fresh one.
            if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
                pid_ = pid;
                return;
            }
        }
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    why_ = "cupsd did not answer on " + socket_;
}

CupsServer::~CupsServer() {
    // Without a pid there is no child left to stop. Otherwise SIGCONT goes first, since a server
    // halted by pause() would not act on SIGTERM; after 100 waits of 50 ms, 5 seconds, it is
    // killed.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        ::usleep(50000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void CupsServer::addQueue(const std::string& name, const std::string& description, const std::string& port, bool raw) {
    const std::string device = port == "LPT1:" ? lpt1.uri() : port == "COM1:" ? com1.uri() : port;
    // The operation adds or modifies, so a name used twice changes the existing queue.
    ipp_t* request = adminRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, name);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, description.c_str());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "ppd-name", nullptr,
                 raw ? "raw" : "drv:///sample.drv/generic.ppd");
    // CUPS creates a queue stopped and rejecting jobs; these two attributes open it.
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    if (!send(socket_, request))
        ADD_FAILURE_AT(__FILE__, __LINE__) << "queue " << name << ": " << cupsLastErrorString() << "\n" << serverLog();
}

void CupsServer::rejectJobs(const std::string& name) {
    if (!send(socket_, adminRequest(IPP_OP_CUPS_REJECT_JOBS, name)))
        ADD_FAILURE_AT(__FILE__, __LINE__) << "reject " << name << ": " << cupsLastErrorString() << "\n" << serverLog();
}

std::string CupsServer::serverLog() const {
    // A log that does not exist yet reads as an empty text.
    std::ifstream in(folder_ + "/log/error_log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CupsServer::pause() { ::kill(pid_, SIGSTOP); }
void CupsServer::resume() { ::kill(pid_, SIGCONT); }

} // namespace qmtest
