/*
 * Reads a regular file by position through one buffer that holds a single stretch of it. Opening
 * records the length, and each read is tested against that length before the buffer is looked at.
 * A read that lies wholly inside the buffer costs no system call; any other refills the buffer
 * from its own position.
 */
#include "platform/inputfile.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr size_t readAhead = 16 * 1024;
}

PositionedInputFile::~PositionedInputFile() { close(); }

void PositionedInputFile::open(const std::string& path) {
    close();
    const std::string source = pathOnDisk(path);
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since later calls may change errno.
        const int err = errno;
        if (err == EACCES || err == EPERM) raiseError(errPermissionDenied, path);
        // A name the file system cannot hold is a bad name, as for the files written.
        if (err == ENAMETOOLONG || err == EILSEQ) raiseError(errBadFileName, path);
        raiseError(errFileNotFound, path);
    }
    struct stat st {};
    // Opening a directory for reading succeeds, so the file type is tested here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raiseError(errFileNotFound, path);
    }
    // Set after the tests, so a failed open leaves the object closed.
    fd_ = fd;
    length_ = static_cast<int64_t>(st.st_size);
}

std::string PositionedInputFile::read(int64_t position, size_t n) {
    if (fd_ < 0) raiseError(errBadFileName);
    if (position < 0 || position > length_ || static_cast<int64_t>(n) > length_ - position)
        raiseError(errInputPastEnd);
    const int64_t end = position + static_cast<int64_t>(n);
    if (position < aheadAt_ || end > aheadAt_ + static_cast<int64_t>(ahead_.size())) {
        // Reads at most what the file holds, so a count taken from the file never sizes the buffer.
        ahead_.resize(std::max(n, static_cast<size_t>(std::min<int64_t>(readAhead, length_ - position))));
        size_t got = 0;
        while (got < ahead_.size()) {
            const ssize_t r = ::pread(fd_, ahead_.data() + got, ahead_.size() - got, position + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                // The buffer was resized but not filled, so it must not serve a later read.
                ahead_.clear();
                raiseError(errDeviceIo);
            }
            if (r == 0) break; // the file became shorter since it was opened
            got += static_cast<size_t>(r);
        }
        ahead_.resize(got);
        aheadAt_ = position;
        if (got < n) raiseError(errInputPastEnd);
    }
    return ahead_.substr(static_cast<size_t>(position - aheadAt_), n);
}

void PositionedInputFile::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    length_ = 0;
    ahead_.clear();
    aheadAt_ = 0;
}

} // namespace platform
