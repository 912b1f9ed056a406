// The print spooler: the queues of the CUPS server and one raw job at a time on the queue the
// program chose.
//
// Settings live in "spooler.ini" in the program folder, one "key=value" a line:
//   server=     the CUPS server (a host, host:port or a local socket's path); empty: the
//               system's default server
//   timeout=    seconds every call to the server may take before it counts as failed (30)
//   pagebreak=  the bytes a new page puts into the job, as decimal codes separated by commas
//               ("12" for a form feed); none by default
// Jobs are made only through the CUPS client library: no command is ever run.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SpoolerSettings {
    std::string server;
    double timeoutSeconds = 30;
    std::string pageBreak;
};

// The settings as spooler.ini gives them (defaults for what it leaves out).
SpoolerSettings spoolerSettings();

struct SpoolerQueue {
    std::string name;        // the queue's name, which jobs are sent to
    std::string description; // what the queue's owner called it
    bool raw = false;        // a queue without a driver: bytes reach the device unchanged
    std::string deviceUri;   // where the queue sends its jobs
    std::string port;        // the port of the table whose device the queue uses ("LPT1:"), or empty
};

// The device a queue's URI names: the path of "file:", "parallel:", "serial:" and "usb:"
// URIs, the whole URI (less any options) for network ones.
std::string spoolerUriDevice(const std::string& uri);

// The server's queues in its order. Raises errDeviceUnavailable when the server cannot be
// reached or does not answer within the time-out.
std::vector<SpoolerQueue> spoolerQueues();

// The printer object: the queue it prints on and the one raw job it is building. The first
// print or new page starts the job, held in the queue; endDocument hands it the end of its
// document and lets it print; cancel throws it away.
// Every call is bounded by the time-out. Failures raise errPrinterError (the server's reason in
// the detail) or errDeviceUnavailable (no answer). A job whose bytes could not all be sent is
// thrown away, and every later print, new page or end of the document raises until cancel is
// called: the rest of a plot never goes out as a job of its own.
class SpoolerPrinter {
  public:
    SpoolerPrinter() = default;
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;
    ~SpoolerPrinter();

    // The queue that the next job goes to; a job already started stays where it is.
    void setQueue(const std::string& name) { queue_ = name; }
    const std::string& queue() const { return queue_; }

    // Adds bytes to the job as they stand (no line break added).
    void print(const std::string& bytes);
    // Starts a new page: the page-break bytes of the settings, unless the job is still empty.
    void newPage();
    // Ends the document: the job goes to the queue. Nothing happens without a job.
    void endDocument();
    // Throws the job away; nothing of it reaches the device. Jobs thrown away earlier while the
    // server did not answer are thrown away again.
    void cancel();

    bool jobStarted() const { return http_ != nullptr; }
    // The server's number of the job being built or the last one ended (0: none yet).
    int jobId() const { return jobId_; }

  private:
    void startJob();
    void write(const std::string& bytes);
    void dropConnection();
    void throwAway();
    void throwAwayOnServer(int jobId);

    std::string queue_;
    void* http_ = nullptr; // the connection that carries the job's document
    int jobId_ = 0;
    bool jobEmpty_ = true;
    bool lost_ = false; // a job broke off and was thrown away
    SpoolerSettings settings_;
    // Jobs thrown away while the server did not answer: held, they never print, and the next
    // cancel throws them away again.
    struct HeldJob {
        std::string queue;
        int jobId;
        SpoolerSettings settings;
    };
    std::vector<HeldJob> heldJobs_;
};

} // namespace platform
