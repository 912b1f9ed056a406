#include "platform/runtimeerror.h"

#include <map>

namespace platform {

namespace {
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
};
} // namespace

std::string errorDescription(int number) {
    auto it = errorTable.find(number);
    return it == errorTable.end() ? "Application-defined or object-defined error" : it->second;
}

RuntimeError::RuntimeError(int number)
    : std::runtime_error(errorDescription(number)), number_(number), description_(errorDescription(number)) {}

RuntimeError::RuntimeError(int number, const std::string& detail)
    : std::runtime_error(errorDescription(number) + ": " + detail), number_(number),
      description_(errorDescription(number)) {}

void raiseError(int number) { throw RuntimeError(number); }
void raiseError(int number, const std::string& detail) { throw RuntimeError(number, detail); }

} // namespace platform
