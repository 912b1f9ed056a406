// Whether the program shows a path the Windows way ("c:\Quillomark\Drawings\sign.qlo", any drive
// letter, a colon and a backslash) anywhere a user reads it: every path shown goes through
// platform::shownPath, which writes it as it lies on this machine. A watch looks at every label,
// button, text box, list, drop-down list, frame title and window title painted while it stands,
// and at its end at the message boxes, the message dialog's texts, the command label's texts, the
// main window's captions and the Info window's text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qmtest {

// True when the text names a path the Windows way.
bool holdsWindowsPath(const std::string& text);

class WindowsPathWatch {
  public:
    WindowsPathWatch();
    ~WindowsPathWatch();
    WindowsPathWatch(const WindowsPathWatch&) = delete;
    WindowsPathWatch& operator=(const WindowsPathWatch&) = delete;

    // Each text shown since the watch began that names a path the Windows way, once, as UTF-8.
    std::vector<std::string> found() const;
    // For a probe: one line "shows a Windows path: <text>" on standard output for each, so the
    // probe's answer differs from the one its test expects.
    void print() const;

  private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace qmtest
