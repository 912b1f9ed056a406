/*
 * Turns an error number into an exception that carries its text. Both raiseError overloads throw a
 * RuntimeError, whose constructors get the description from errorDescription, the one reader of
 * the constant table. Number, description and detail stay apart in the object, so a handler can
 * test the number without parsing what().
 */
#include "platform/runtimeerror.h"

#include <map>

namespace platform {

namespace {
// A number listed twice would compile but keep just one of its texts. Numbers such as 3 and 28
// have a text here without an ErrorNumber name.
const std::map<int, const char*> errorTable = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {380, "Invalid property value"},
    {480, "Can't create AutoRedraw image"},
    {481, "Invalid picture"},
    {482, "Printer error"},
    {8000, "Not possible while the port is open"},
    {8001, "The time-out must be greater than zero"},
    {8002, "Invalid port number"},
    {8003, "Only available while the program runs"},
    {8004, "This setting cannot be changed while the program runs"},
    {8005, "The port is already open"},
    {8006, "The device name is not valid"},
    {8007, "The baud rate is not supported"},
    {8008, "The number of data bits is not valid"},
    {8009, "The port settings are not valid"},
    {8010, "The port is held by another program"},
    {8011, "No room for the port's buffers"},
    {8012, "The port is not open"},
    {8013, "The device is already open"},
    {8014, "The port's notifications could not be started"},
    {8015, "The port's settings could not be set"},
    {8016, "The port's event mask could not be set"},
    {8017, "Unknown port error"},
    {8018, "Only possible while the port is open"},
    {8019, "The port is busy"},
    {8020, "The port could not be read"},
    {8021, "The port's settings could not be read"},
};
} // namespace

// A number without a row, such as 12, gets the general text instead of failing, so any int may be
// raised.
std::string errorDescription(int number) {
    auto it = errorTable.find(number);
    return it == errorTable.end() ? "Application-defined or object-defined error" : it->second;
}

// detail_ stays empty, so what() and description() give the same text.
RuntimeError::RuntimeError(int number)
    : std::runtime_error(errorDescription(number)), number_(number), description_(errorDescription(number)) {}

// The detail joins what() but not description(): 53 with "a.qlo" gives "File not found: a.qlo" and
// "File not found".
RuntimeError::RuntimeError(int number, const std::string& detail)
    : std::runtime_error(errorDescription(number) + ": " + detail), number_(number),
      description_(errorDescription(number)), detail_(detail) {}

void raiseError(int number) { throw RuntimeError(number); }
void raiseError(int number, const std::string& detail) { throw RuntimeError(number, detail); }

} // namespace platform
