// The program's trapped run-time errors: one table of numbers and descriptions, one exception
// type. Core code raises; only the places that trap (form handlers, the dispatcher, the plot job)
// catch and show a message.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Error numbers the program traps by number.
enum ErrorNumber : int {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIo = 57,
    errFileExists = 58,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errBadFileNameOrPort = 64,
    errDeviceUnavailable = 68,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errInvalidPropertyValue = 380,
    errPrinterError = 482,
    // The serial port's failures.
    errPortOpened = 8000,
    errInvalidPortNumber = 8002,
    errPortAlreadyOpen = 8005,
    errBaudRate = 8007,
    errByteSize = 8008,
    errPortSettings = 8009,
    errPortInUse = 8010,
    errPortNotOpen = 8012,
    errPortState = 8015,
    errPortBusy = 8019,
    errPortRead = 8020,
    errNoPictureMemory = 480,
};

// The description shown with an error number ("Division by zero" for 11).
std::string errorDescription(int number);

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    RuntimeError(int number, const std::string& detail);
    int number() const { return number_; }
    const std::string& description() const { return description_; }
    // What the raiser named with the error (a file, a device); "" when nothing.
    const std::string& detail() const { return detail_; }

private:
    int number_;
    std::string description_;
    std::string detail_;
};

[[noreturn]] void raiseError(int number);
[[noreturn]] void raiseError(int number, const std::string& detail);

} // namespace platform
