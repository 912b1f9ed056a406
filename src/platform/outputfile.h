// A file or device opened for sequential output, as the plot channels write it: created or
// emptied at the open, written in order, closed at the end. A write reports how many of its
// bytes went out, also when it fails part-way, so a write tried again sends only the rest.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class SequentialOutputFile {
  public:
    SequentialOutputFile() = default;
    SequentialOutputFile(const SequentialOutputFile&) = delete;
    SequentialOutputFile& operator=(const SequentialOutputFile&) = delete;
    ~SequentialOutputFile();

    // Creates or empties the file (a path from settings maps as mapWindowsPath does). Raises
    // 76 when its folder does not exist, 70 when it may not be written, 75 otherwise; an open
    // file is closed first.
    void open(const std::string& path);
    // Opens an existing device (a port of the port table) for writing, never creating or
    // emptying anything. Raises 53 when the device does not exist, 70 when it may not be
    // written, 57 otherwise.
    void openDevice(const std::string& device);
    bool isOpen() const { return fd_ >= 0; }
    // Writes bytes from position `written` on and advances `written` past every byte that went
    // out. Raises 61 when the disk (or the file's allowed size) is full, 57 on another failure,
    // 52 when the file is not open; `written` then tells how far the write came.
    void write(const std::string& bytes, size_t& written);
    // Closing a file that is not open does nothing.
    void close();

  private:
    int fd_ = -1;
};

} // namespace platform
