// A file opened for reading by byte position, as the previews read drawing files: each read
// names where it starts and how many bytes it takes, and a small read-ahead serves the reads
// that follow one another, so nothing of the file is held beyond it however large the file is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class PositionedInputFile {
  public:
    PositionedInputFile() = default;
    PositionedInputFile(const PositionedInputFile&) = delete;
    PositionedInputFile& operator=(const PositionedInputFile&) = delete;
    ~PositionedInputFile();

    // Opens an existing file (a path from settings maps as mapWindowsPath does, its name in any
    // case); an open file is closed first. Raises 53 when there is no such file, 70 when it may
    // not be read, 52 when the name is one the file system cannot hold.
    void open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // The length in bytes when it was opened.
    int64_t length() const { return length_; }
    // n bytes from the 0-based position. Raises 62 when they run past the end, 52 when the file
    // is not open, 57 when the read fails.
    std::string read(int64_t position, size_t n);
    // Closing a file that is not open does nothing.
    void close();

  private:
    int fd_ = -1;
    int64_t length_ = 0;
    std::string ahead_;    // bytes read ahead
    int64_t aheadAt_ = 0;  // their position
};

} // namespace platform
