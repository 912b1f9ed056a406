// The floors of the file benchmarks: a plain read of a whole file into one buffer, and a write
// and fsync of bytes through a temporary file renamed into place, as a save puts its file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

inline size_t plainRead(const std::string& name, std::vector<char>& buffer) {
    const int fd = ::open(name.c_str(), O_RDONLY);
    size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return got;
}

inline void plainWrite(const std::string& bytes) {
    const int fd = ::open("plain.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename("plain.tmp", "plain.qlo");
}
