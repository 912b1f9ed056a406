/*
 * Maps port names to device paths and drives a serial port through a non-blocking descriptor.
 * SerialPort::open finds its device through portDevice, turns the settings text into terminal
 * attributes, then opens, locks and configures the device; output, input and waitForInput need
 * that open port and raise an error without it. portDevice looks at ports.ini on each call for a
 * known name, so an edited table takes effect at the next lookup. The flag portTableFailureTold is
 * shared by those lookups.
 */
#include "platform/ports.h"

#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Brings a name to the form used as key in defaultPorts: "lpt1" and "LPT1:" both become "LPT1:".
// Spaces are kept, so "COM1 " becomes "COM1 :" and matches nothing.
std::string portKey(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name.empty() || name.back() != ':') name += ':';
    return name;
}

const std::map<std::string, std::string> defaultPorts = {
    {"LPT1:", "/dev/lp0"},   {"LPT2:", "/dev/lp1"},   {"COM1:", "/dev/ttyS0"},
    {"COM2:", "/dev/ttyS1"}, {"COM3:", "/dev/ttyS2"},
};

// Empty parts are kept, so "9600,,8,1" still gives four parts and the empty one is refused by its
// own check. Text without the separator comes back as a single part.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The text must match a listed rate exactly: "9600" is taken, " 9600" or "09600" raises
// errBaudRate.
speed_t baudRate(const std::string& text) {
    static const std::map<std::string, speed_t> rates = {
        {"110", B110},     {"300", B300},     {"600", B600},     {"1200", B1200},     {"2400", B2400},
        {"4800", B4800},   {"9600", B9600},   {"19200", B19200}, {"38400", B38400},   {"57600", B57600},
        {"115200", B115200},
    };
    const auto it = rates.find(text);
    if (it == rates.end()) raiseError(errBaudRate, text);
    return it->second;
}

// The settings text as terminal attributes on top of a raw terminal.
void applySettings(termios& t, const std::string& settings, int16_t handshaking) {
    const std::vector<std::string> f = split(settings, ',');
    if (f.size() != 4) raiseError(errPortSettings, settings);
    const speed_t speed = baudRate(f[0]);
    // cfmakeraw comes first because it sets its own character size and parity flags; run later, it
    // would undo the choices below.
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // CREAD turns the receiver on; CLOCAL ignores the modem status lines, so a cable without
    // carrier detect still works.
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSIZE | CSTOPB | CRTSCTS);
    const std::string parity = f[1].size() == 1 ? std::string(1, static_cast<char>(std::toupper(f[1][0]))) : f[1];
    // CMSPAR makes the parity bit constant: with PARODD it is mark, without it space. For example,
    // "9600,e,7,1" is raised to "E" and sets PARENB alone.
    if (parity == "E") t.c_cflag |= PARENB;
    else if (parity == "O") t.c_cflag |= PARENB | PARODD;
    else if (parity == "M") t.c_cflag |= PARENB | PARODD | CMSPAR;
    else if (parity == "S") t.c_cflag |= PARENB | CMSPAR;
    else if (parity != "N") raiseError(errPortSettings, settings);
    static const std::map<std::string, tcflag_t> sizes = {{"5", CS5}, {"6", CS6}, {"7", CS7}, {"8", CS8}};
    const auto size = sizes.find(f[2]);
    if (size == sizes.end()) raiseError(errByteSize, settings);
    t.c_cflag |= size->second;
    if (f[3] == "2") t.c_cflag |= CSTOPB;
    else if (f[3] != "1") raiseError(errPortSettings, settings);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (handshaking == handshakeXonXoff || handshaking == handshakeBoth) t.c_iflag |= IXON | IXOFF;
    if (handshaking == handshakeRtsCts || handshaking == handshakeBoth) t.c_cflag |= CRTSCTS;
    t.c_cc[VMIN] = 1; // a non-blocking read with nothing there reports so, not an end
    t.c_cc[VTIME] = 0;
}

// The short wait on the port between two event pumps, in milliseconds.
constexpr int portWaitSlice = 20;

} // namespace

bool portTableFailureTold = false;

// After this, the next unreadable table is reported to the user again.
void resetPorts() { portTableFailureTold = false; }

std::string portDevice(const std::string& portName) {
    const std::string key = portKey(portName);
    const auto known = defaultPorts.find(key);
    // The name must be known before the table is read, so ports.ini can redirect a port but cannot
    // add one.
    if (known == defaultPorts.end()) return {};
    std::string device = known->second;
    const std::string table = programFolder.empty() ? std::string("ports.ini") : programFolder + "/ports.ini";
    // A missing table is an ordinary case: the default is used without a message.
    if (::access(table.c_str(), F_OK) != 0) return device;
    std::vector<std::string> lines;
    try {
        lines = readTextLines(table);
    } catch (const RuntimeError& e) {
        // A table that cannot be read would otherwise fail every plot and every look at the
        // printers: the defaults serve, and the user learns why once.
        if (!portTableFailureTold) {
            // Set before the box is shown, so a lookup made while it is open does not bring up a
            // second one.
            portTableFailureTold = true;
            messageBox("The port table " + table + " cannot be read (" + e.description() +
                           "); the standard devices are used.",
                       "Quillomark", buttonsOk);
        }
        return device;
    }
    // The last matching line wins, and "COM1:=" with nothing after it leaves the device as it was.
    // Text after the first "=" is taken as it stands, spaces included.
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && portKey(line.substr(0, eq)) == key && eq + 1 < line.size())
            device = line.substr(eq + 1);
    }
    return device;
}

// Names are tried in the map's sorted order, COM before LPT, so when two ports share a device the
// first in that order is returned. Paths are compared as text; a link to the same device does not
// match.
std::string portNameOfDevice(const std::string& device) {
    if (device.empty()) return {};
    for (const auto& [name, defaultDevice] : defaultPorts)
        if (portDevice(name) == device) return name;
    return {};
}

namespace {

// The name of a group or user from the system's tables; "" when it has none.
std::string groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    // The entry's strings lie in buffer, so the name is copied into the returned string before
    // buffer is freed. A failed lookup, including an entry too big for buffer, gives "".
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    return found->gr_name;
}

std::string userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    return found->pw_name;
}

} // namespace

std::string deviceAccessDeniedText(const std::string& device) {
    const std::string crlf = "\r\n";
    std::string text = "You may not open the cutter's port " + device + ".";
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) return text;
    // Without group write permission, joining the group would not help, so that advice is left
    // out.
    if ((st.st_mode & S_IWGRP) == 0) {
        const std::string owner = userName(st.st_uid);
        return text + crlf + "Only its owner" + (owner.empty() ? "" : " (" + owner + ")") + " may open it.";
    }
    std::string group = groupName(st.st_gid);
    // A group without a name is shown by its number.
    if (group.empty()) group = std::to_string(st.st_gid);
    std::string user = userName(::geteuid());
    if (user.empty()) user = "USER";
    return text + crlf + "It belongs to the group " + group + ": your user must be a member of that group." +
           crlf + "As root, run: adduser " + user + " " + group + crlf + "then log out and in again.";
}

SerialPort::~SerialPort() { close(); }

// Every step that fails after the device is opened closes the descriptor before raising, and fd_
// is set only at the end, so a failed open leaves the port closed and open to another try.
void SerialPort::open() {
    if (fd_ >= 0) raiseError(errPortAlreadyOpen);
    const std::string name = "COM" + std::to_string(commPort) + ":";
    const std::string device = portDevice(name);
    if (device.empty()) raiseError(errInvalidPortNumber, name);
    termios t{};
    applySettings(t, settings, handshaking); // settings are checked before the device is touched
    // O_NONBLOCK keeps the open from waiting for a carrier, and output and input rely on it to get
    // EAGAIN instead of blocking.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == EBUSY) raiseError(errPortInUse, name);
        if (err == EACCES || err == EPERM) raiseError(errPermissionDenied, device);
        raiseError(errInvalidPortNumber, name + " " + device);
    }
    // Exclusive: a lock other programs see, and the terminal's own exclusive mode.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        raiseError(errPortInUse, name);
    }
    termios current{};
    if (::tcgetattr(fd, &current) != 0) {
        ::close(fd);
        raiseError(errPortState, name);
    }
    // The attributes are built from zero, not from what the last user left; only the line
    // discipline is carried over, so that setting them does not change it.
    t.c_line = current.c_line;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        raiseError(errPortState, name);
    }
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
}

// The caller's written is updated after each successful write, so it stays right when an error is
// raised part-way and the call can be repeated with the same bytes.
void SerialPort::output(const std::string& bytes, size_t& written) {
    if (fd_ < 0) raiseError(errPortNotOpen);
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) raiseError(errDeviceIo);
        // Held back by flow control: wait on the port a little, keeping the window alive.
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, portWaitSlice);
        // A device that has failed or hung up also makes poll return, so revents is checked before
        // trying again. A plain timeout gives 0, and the loop pumps events and retries.
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) raiseError(errDeviceIo);
        pumpEvents();
    }
}

// Reads until the port has nothing more: 300 waiting bytes may come as 256 and then 44. Bytes
// gathered before a failure are returned first; a failure that persists is raised by the next
// call, which has nothing to return.
std::string SerialPort::input() {
    if (fd_ < 0) raiseError(errPortNotOpen);
    std::string received;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return received;
        // End of input or a failure: the other end went away.
        if (!received.empty()) return received;
        raiseError(errDeviceIo);
    }
}

bool SerialPort::waitForInput(int milliseconds) {
    if (fd_ < 0) raiseError(errPortNotOpen);
    pollfd p{fd_, POLLIN, 0};
    // A hang-up or device error also counts as true, and the following input call then reports it.
    // Zero milliseconds only looks, a negative value waits without limit, and a failed poll gives
    // false.
    return ::poll(&p, 1, milliseconds) > 0;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Resetting fd_ makes a second close harmless and lets open be called again.
    fd_ = -1;
}

} // namespace platform
