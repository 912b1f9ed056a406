// A folder on a full disk, for tests of writers that must fail cleanly.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace qmtest {

// A folder where writing more than a few kilobytes fails: a small memory file system when this
// machine lets the test mount one, else a file-size limit on this process.
class FullDisk {
  public:
    explicit FullDisk(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        if (::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0)
            mounted_ = true;
    }
    ~FullDisk() {
        release();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // Call after the old file is in place.
    bool fill() {
        if (mounted_) return true;
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return false;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 64 * 1024;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        return limited_;
    }
    void release() {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, oldHandler_);
            limited_ = false;
        }
    }
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace qmtest
