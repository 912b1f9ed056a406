// The environment of a new user whose home (with its Desktop and XDG folders) lies in a test's
// folder, for a program or probe the test starts.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <string>

namespace qmtest {

// HOME in folder/home (made, with its Desktop), the XDG data and config folders inside it, and
// the system's data folders in folder/system (empty: no launcher other than the program's own).
inline QProcessEnvironment newUserEnvironment(const std::string& folder,
                                              QProcessEnvironment env = QProcessEnvironment()) {
    const std::string home = folder + "/home";
    std::filesystem::create_directories(home + "/Desktop");
    env.insert("HOME", QString::fromStdString(home));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home + "/.local/share"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/.config"));
    env.insert("XDG_DATA_DIRS", QString::fromStdString(folder + "/system"));
    return env;
}

} // namespace qmtest
