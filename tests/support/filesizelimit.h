// A limit on the size of the files this process writes: a write that would pass it fails (the
// signal it would raise is ignored), as on a full disk. Lifted by release() or at the end.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace qmtest {

class FileSizeLimit {
  public:
    FileSizeLimit() = default;
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { release(); }

    // False when this machine does not let the process limit its file sizes.
    bool set(rlim_t bytes) {
        if (limited_ || ::getrlimit(RLIMIT_FSIZE, &old_) != 0) return false;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        if (!limited_) std::signal(SIGXFSZ, oldHandler_);
        return limited_;
    }
    void release() {
        if (!limited_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
        limited_ = false;
    }

  private:
    bool limited_ = false;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace qmtest
