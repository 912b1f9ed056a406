// The plotter ports: the table that maps the port names of the set-ups ("LPT1:", "LPT2:",
// "COM1:" to "COM3:") to devices on this machine, and the serial port.
//
// The table lives in "ports.ini" in the program folder, one "NAME=device" a line
// ("COM1:=/dev/ttyUSB0"); names it does not list keep their defaults (/dev/lp0, /dev/lp1,
// /dev/ttyS0 to /dev/ttyS2). Only names of the table lead to a device: any other port text is
// refused, never opened as a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The device of a port name (case ignored, "LPT1:" or "LPT1"); empty for a name the table
// does not know. A table that is there but cannot be read (a folder, no read permission) is
// reported once in a message box and the default devices serve.
std::string portDevice(const std::string& portName);
// Whether the user has been told that ports.ini cannot be read.
extern bool portTableFailureTold;
void resetPorts();
// The port name ("LPT1:") whose device the table gives as device; empty when none does.
std::string portNameOfDevice(const std::string& device);

// What a user who may not open a port's device reads: the device, the group that owns it (read
// from the device) and that the user must belong to it, and how to join it; for a device its
// group may not write, that only its owner may open it.
std::string deviceAccessDeniedText(const std::string& device);

// Handshaking modes of the serial port.
enum Handshaking : int16_t { handshakeNone = 0, handshakeXonXoff = 1, handshakeRtsCts = 2, handshakeBoth = 3 };

// A serial port as the plot channel drives it: chosen by number ("COM<n>:" of the table),
// set up from a settings text ("9600,N,8,1": baud rate, parity N/E/O/M/S, data bits 5 to 8,
// stop bits 1 or 2) and a handshaking mode, opened exclusively. Failures raise the numbers
// 8000 to 8021.
class SerialPort {
  public:
    int16_t commPort = 1;
    std::string settings = "9600,N,8,1";
    int16_t handshaking = handshakeNone;

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort();

    // Opens "COM<commPort>:" of the table with the settings. Raises 8005 when already open,
    // 8002 for a port the table lacks or whose device does not exist, 70 (naming the device)
    // when the user may not open it, 8010 when another program holds it, 8007/8008/8009 for
    // settings it cannot take, 8015 when the device refuses them.
    void open();
    bool isOpen() const { return fd_ >= 0; }
    // Writes bytes from position `written` on and advances it past every byte that went out.
    // Under flow control it waits on the port a little at a time and pumps the window's events
    // between, so the window never freezes. Raises 8012 when not open, 57 when the device
    // fails or the other end went away.
    void output(const std::string& bytes, size_t& written);
    // Everything received so far (nothing when nothing came). Raises 57 when the other end
    // went away, 8012 when not open.
    std::string input();
    // Waits at most milliseconds for something to read (or the other end to go); true when
    // there is something to read.
    bool waitForInput(int milliseconds);
    // Closing a port that is not open does nothing.
    void close();

  private:
    int fd_ = -1;
};

} // namespace platform
