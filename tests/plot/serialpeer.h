// A plotter on the other end of a real pseudo-terminal: the table's "COM1:" points at the
// terminal's device, and a thread reads what the program sends and answers each line (ending
// in LF, or a display text ending in ETX and ";") as a plotter would, stays silent, or hangs up after some lines. It notes a line that
// started before the previous one was answered.
#pragma once

#include "platform/files.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qmtest {

class SerialPeer {
  public:
    // reply: sent after each line ("" stays silent); hangUpAfter: lines after which the peer
    // closes its end (0 never).
    explicit SerialPeer(const std::string& folder, std::string reply = "OK!", int hangUpAfter = 0)
        : reply_(std::move(reply)), hangUpAfter_(hangUpAfter) {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty";
        device = ::ttyname(slave_);
        const std::string table = "COM1:=" + device + "\r\nCOM2:=" + device + "\r\nLPT1:=" + folder + "/lpt1\r\n";
        platform::writeFileAtomically(folder + "/ports.ini", table);
        thread_ = std::thread([this] { run(); });
    }
    ~SerialPeer() {
        stop_ = true;
        thread_.join();
        if (master_ >= 0) ::close(master_);
        ::close(slave_);
    }
    // Everything received so far.
    std::string received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool lineBeforeAnswer() const { return early_; }
    // After acknowledging a line that holds trigger, the peer waits a little and sends answer,
    // as a plotter answers a query.
    void answerLinesWith(const std::string& trigger, const std::string& answer) {
        std::lock_guard lock(mutex_);
        trigger_ = trigger;
        answer_ = answer;
    }
    int slave() const { return slave_; }
    std::string device;

  private:
    void run() {
        int lines = 0;
        while (!stop_ && master_ >= 0) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || (p.revents & POLLIN) == 0) continue;
            char buffer[512];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            for (ssize_t i = 0; i < n; ++i) {
                {
                    std::lock_guard lock(mutex_);
                    received_ += buffer[i];
                }
                line_ += buffer[i];
                // A display text ends with ETX and ";" instead of a line end.
                if (buffer[i] != '\n' && !line_.ends_with("\x03;")) continue;
                if (i + 1 < n) early_ = true; // the next line came before this one's answer
                ++lines;
                if (hangUpAfter_ > 0 && lines >= hangUpAfter_) {
                    ::close(master_);
                    master_ = -1;
                    return;
                }
                // A plotter takes its time; the program must wait for it.
                pollfd q{master_, POLLIN, 0};
                if (::poll(&q, 1, 5) > 0) early_ = true;
                if (!reply_.empty()) (void)!::write(master_, reply_.data(), reply_.size());
                std::string answer;
                {
                    std::lock_guard lock(mutex_);
                    if (!trigger_.empty() && line_.find(trigger_) != std::string::npos) answer = answer_;
                }
                line_.clear();
                if (!answer.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    (void)!::write(master_, answer.data(), answer.size());
                }
            }
        }
    }

    std::string reply_;
    int hangUpAfter_;
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false}, early_{false};
    std::mutex mutex_;
    std::string received_;
    std::string line_, trigger_, answer_;
    std::thread thread_;
};

} // namespace qmtest
