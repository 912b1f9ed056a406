#include "platform/spooler.h"

#include "platform/files.h"
#include "platform/ports.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

SpoolerSettings spoolerSettings() {
    SpoolerSettings s;
    const std::string file = programFolder.empty() ? std::string("spooler.ini") : programFolder + "/spooler.ini";
    if (::access(pathOnDisk(file).c_str(), R_OK) != 0) return s;
    for (const std::string& line : readTextLines(file)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "server") {
            s.server = value;
        } else if (key == "timeout") {
            const double t = vb::val(value);
            if (std::isfinite(t) && t > 0) s.timeoutSeconds = t;
        } else if (key == "pagebreak") {
            for (size_t from = 0; from < value.size();) {
                size_t comma = value.find(',', from);
                if (comma == std::string::npos) comma = value.size();
                const long code = std::strtol(value.substr(from, comma - from).c_str(), nullptr, 10);
                if (code >= 0 && code <= 255) s.pageBreak += static_cast<char>(code);
                from = comma + 1;
            }
        }
    }
    return s;
}

std::string spoolerUriDevice(const std::string& uri) {
    const std::string withoutOptions = uri.substr(0, uri.find('?'));
    const size_t colon = withoutOptions.find(':');
    if (colon == std::string::npos) return withoutOptions;
    const std::string scheme = withoutOptions.substr(0, colon);
    if (scheme != "file" && scheme != "parallel" && scheme != "serial" && scheme != "usb") return withoutOptions;
    std::string path = withoutOptions.substr(colon + 1);
    // "file:///dev/x" and "file:/dev/x" name the same path.
    if (path.rfind("//", 0) == 0) path.erase(0, 2);
    return path;
}

namespace {

// A wait that runs out gives up at once: the caller reports the failure.
int giveUp(http_t*, void*) { return 0; }

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection to the server whose every wait ends after the time-out.
Connection connectServer(const SpoolerSettings& s) {
    std::string host = s.server.empty() ? std::string(cupsServer()) : s.server;
    int port = ippPort();
    // "host:port", but not a socket's path or an IPv6 address.
    const size_t colon = host.rfind(':');
    if (!host.empty() && host[0] != '/' && colon != std::string::npos && host.find(':') == colon) {
        port = std::atoi(host.c_str() + colon + 1);
        host.erase(colon);
    }
    const int ms = static_cast<int>(std::min(s.timeoutSeconds * 1000.0, 3.6e6));
    Connection http(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr));
    if (!http) raiseError(errDeviceUnavailable, "print spooler " + host);
    httpSetTimeout(http.get(), s.timeoutSeconds, giveUp, nullptr);
    return http;
}

std::string attributeText(ipp_attribute_t* a) {
    const char* text = ippGetString(a, 0, nullptr);
    return text ? text : "";
}

// The status the client library gives a request that got no answer at all (the server went
// away or stopped answering), against a refusal.
bool noAnswer(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

[[noreturn]] void raiseSpoolerFailure(const std::string& what) {
    const std::string reason = what + ": " + cupsLastErrorString();
    raiseError(noAnswer(cupsLastError()) ? errDeviceUnavailable : errPrinterError, reason);
}

// Whether the last request on the connection was answered, whatever the answer.
bool answered(http_t* http) {
    return httpError(http) == 0 && !noAnswer(cupsLastError());
}

// Throws a job away on a connection of its own. False when the server could not be reached or
// did not answer in time: it is left alone.
bool cancelJob(const SpoolerSettings& s, const std::string& queue, int jobId) {
    try {
        const Connection http = connectServer(s);
        cupsCancelJob2(http.get(), queue.c_str(), jobId, 0);
        return answered(http.get());
    } catch (const RuntimeError&) {
        return false;
    }
}

// Lets a job that was held print.
void releaseJob(http_t* http, const std::string& queue, int jobId) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, request, "/jobs/"));
}

} // namespace

std::vector<SpoolerQueue> spoolerQueues() {
    const SpoolerSettings s = spoolerSettings();
    const Connection http = connectServer(s);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "printer-info", "printer-make-and-model", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    if (!response) {
        // No queue at all, unless the server did not answer in time.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && httpError(http.get()) == 0) return {};
        raiseSpoolerFailure("print spooler");
    }
    std::vector<SpoolerQueue> queues;
    SpoolerQueue q;
    bool inPrinter = false;
    auto flush = [&] {
        if (inPrinter && !q.name.empty()) {
            q.port = portNameOfDevice(spoolerUriDevice(q.deviceUri));
            queues.push_back(q);
        }
        q = SpoolerQueue{};
        inPrinter = false;
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* name = ippGetName(a);
        if (!name || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            flush();
            continue;
        }
        inPrinter = true;
        const std::string n = name;
        if (n == "printer-name") q.name = attributeText(a);
        else if (n == "printer-info") q.description = attributeText(a);
        else if (n == "device-uri") q.deviceUri = attributeText(a);
        else if (n == "printer-make-and-model") q.raw = attributeText(a) == "Local Raw Printer";
    }
    flush();
    ippDelete(response);
    return queues;
}

// A document broken off with its connection is not printed.
SpoolerPrinter::~SpoolerPrinter() { dropConnection(); }

void SpoolerPrinter::dropConnection() {
    if (http_) httpClose(static_cast<http_t*>(http_));
    http_ = nullptr;
}

void SpoolerPrinter::startJob() {
    if (queue_.empty()) raiseError(errPrinterError, "no print queue chosen");
    settings_ = spoolerSettings();
    Connection http = connectServer(settings_);
    // The job is held until the whole of its document is in. A server that stops answering in
    // the middle of the document takes what it has for the whole of it once it answers again
    // (before it reads any request to throw the job away): held, that part never prints.
    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("job-hold-until", "indefinite", 0, &options);
    const int id = cupsCreateJob(http.get(), queue_.c_str(), "Quillomark plot", optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id <= 0) raiseSpoolerFailure(queue_);
    if (cupsStartDocument(http.get(), queue_.c_str(), id, "plot", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const std::string reason = cupsLastErrorString();
        http.reset();
        throwAwayOnServer(id);
        raiseError(errPrinterError, queue_ + ": " + reason);
    }
    http_ = http.release();
    jobId_ = id;
    jobEmpty_ = true;
}

void SpoolerPrinter::write(const std::string& bytes) {
    if (lost_) raiseError(errDeviceUnavailable, queue_ + ": the print job broke off");
    if (!http_) startJob();
    if (bytes.empty()) return;
    http_t* http = static_cast<http_t*>(http_);
    // A write that ran out of time is not always reported by its result: the connection's
    // error tells.
    if (cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE || httpError(http) != 0) {
        // The job's document is broken off: it is thrown away rather than printed in part.
        const std::string reason = queue_ + ": " + cupsLastErrorString();
        throwAway();
        lost_ = true;
        raiseError(errDeviceUnavailable, reason);
    }
    jobEmpty_ = false;
}

void SpoolerPrinter::print(const std::string& bytes) { write(bytes); }

void SpoolerPrinter::newPage() {
    if (lost_ || (http_ && !jobEmpty_)) {
        write(settings_.pageBreak);
        return;
    }
    if (!http_) startJob();
}

void SpoolerPrinter::endDocument() {
    if (lost_) {
        lost_ = false;
        raiseError(errDeviceUnavailable, queue_ + ": the print job broke off");
    }
    if (!http_) return;
    http_t* http = static_cast<http_t*>(http_);
    ipp_status_t status = cupsFinishDocument(http, queue_.c_str());
    // A server that did not answer in time can leave the status at its last success.
    bool unanswered = httpError(http) != 0;
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE && !unanswered) {
        releaseJob(http, queue_, jobId_);
        status = cupsLastError();
        unanswered = !answered(http);
    }
    const std::string reason = queue_ + ": " + cupsLastErrorString();
    dropConnection();
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE || unanswered) {
        throwAwayOnServer(jobId_);
        raiseError(unanswered || noAnswer(status) ? errDeviceUnavailable : errPrinterError, reason);
    }
}

void SpoolerPrinter::throwAway() {
    if (!http_) return;
    dropConnection();
    throwAwayOnServer(jobId_);
}

void SpoolerPrinter::throwAwayOnServer(int jobId) {
    // A job the server did not answer for stays held: it is thrown away at the next cancel, so
    // that it does not stay in the queue.
    if (!cancelJob(settings_, queue_, jobId)) heldJobs_.push_back({queue_, jobId, settings_});
}

void SpoolerPrinter::cancel() {
    lost_ = false;
    throwAway();
    // A server that does not answer for one would not answer for the rest: they wait.
    while (!heldJobs_.empty() &&
           cancelJob(heldJobs_.front().settings, heldJobs_.front().queue, heldJobs_.front().jobId))
        heldJobs_.erase(heldJobs_.begin());
}

} // namespace platform
