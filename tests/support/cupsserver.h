// A CUPS server of the test's own: cupsd in the foreground with its configuration in a
// temporary folder, listening only on a local socket there, and stopped at the end. Its queues
// deliver each job through the socket backend to a plotter of the test, a listener on a local
// TCP port that keeps every job it receives; the port table and spooler.ini of the program
// folder point the program at the server and name the listeners' devices.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qmtest {

// A plotter on a local TCP port: each connection is one job, kept whole when it ends.
class JobListener {
  public:
    JobListener();
    ~JobListener();
    JobListener(const JobListener&) = delete;
    JobListener& operator=(const JobListener&) = delete;

    std::string uri() const; // "socket://127.0.0.1:<port>"
    // Waits up to seconds for at least count jobs and returns those that came.
    std::vector<std::string> waitForJobs(size_t count, double seconds = 20);
    std::vector<std::string> jobs();

  private:
    void run();
    int listenFd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> jobs_;
    std::thread thread_;
};

class CupsServer {
  public:
    // Starts cupsd with its files in folder (a new "cups" folder there) and writes spooler.ini
    // (the server, the time-out) and ports.ini ("LPT1:" and "COM1:" on the two listeners) into
    // programFolder. started() tells whether it came up; why() says why not.
    CupsServer(const std::string& folder, const std::string& programFolder, double timeoutSeconds = 5);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    const std::string& socketPath() const { return socket_; }

    // Adds a queue (raw or with a PostScript driver) whose device is the listener of port
    // ("LPT1:", "COM1:") or, for another text, that URI as it stands.
    void addQueue(const std::string& name, const std::string& description, const std::string& port, bool raw);
    void rejectJobs(const std::string& name);
    // Stops and continues the server's process.
    void pause();
    void resume();
    // What the server logged (warnings and errors).
    std::string serverLog() const;

    JobListener lpt1, com1;

  private:
    std::string folder_, socket_, why_;
    pid_t pid_ = -1;
};

} // namespace qmtest
