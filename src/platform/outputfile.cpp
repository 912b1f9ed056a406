/*
 * Writes bytes in order to one file descriptor, which fd_ holds from a successful open or
 * openDevice until close; -1 means nothing is open. Both opens close the previous descriptor first
 * and set fd_ last, so a failed open leaves the object closed. System errors become numbered
 * runtime errors.
 */
#include "platform/outputfile.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

SequentialOutputFile::~SequentialOutputFile() { close(); }

void SequentialOutputFile::open(const std::string& path) {
    close();
    const std::string target = pathOnDisk(path);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // errno is copied at once, since later calls may overwrite it before the error is raised.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) raiseError(errPathNotFound, path);
        if (err == EACCES || err == EPERM || err == EROFS) raiseError(errPermissionDenied, path);
        if (err == ENOSPC || err == EDQUOT) raiseError(errDiskFull, path);
        raiseError(errPathFileAccess, path);
    }
    fd_ = fd;
}

void SequentialOutputFile::openDevice(const std::string& device) {
    close();
    // Without O_CREAT a mistyped device name fails here and leaves no ordinary file behind;
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal.
    const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR || err == ENXIO || err == ENODEV) raiseError(errFileNotFound, device);
        if (err == EACCES || err == EPERM || err == EROFS) raiseError(errPermissionDenied, device);
        raiseError(errDeviceIo, device);
    }
    fd_ = fd;
}

void SequentialOutputFile::write(const std::string& bytes, size_t& written) {
    if (fd_ < 0) raiseError(errBadFileName);
    // A short write just goes round again: with 10 bytes and written at 4, a write of 3 moves it
    // to 7 and the next pass offers the last 3.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            if (err == ENOSPC || err == EDQUOT || err == EFBIG) raiseError(errDiskFull);
            raiseError(errDeviceIo);
        }
        written += static_cast<size_t>(n);
    }
}

void SequentialOutputFile::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
