// A folder on a full disk, for tests of writers that must fail cleanly.
#pragma once

#include "support/filesizelimit.h"

#include <filesystem>
#include <string>
#include <sys/mount.h>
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
    bool fill() { return mounted_ || limit_.set(64 * 1024); }
    void release() { limit_.release(); }
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
    FileSizeLimit limit_;
};

} // namespace qmtest
