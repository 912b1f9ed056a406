// The shared test fixture: every test starts from the program's start state, with a fresh
// temporary folder as drive root and current folder, and headless message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

// Puts every module's state back to its start value.
void resetAllModules();

class QmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The test's own folder (also the current folder and the drive root).
    std::string dir;
    // Writes a file in the test's folder (bytes as given) and returns its path.
    std::string writeFile(const std::string& name, const std::string& bytes);
    // Puts the shipped English texts and menus in the test's folder under the names the main
    // window's load reads ("qlotext.ini", "qlomnu1.ini").
    void copyShippedTextsAndMenus() const;
    // For tests that run a command's loop directly: the window is busy as under runCommand, so its
    // handlers only record the scripted input and start nothing.
    static void asInsideACommand();
    // The module state every test starts from (without a new folder): for the cases of a table
    // that each want a fresh start.
    static void startState();

private:
    std::string oldCwd;
};

} // namespace qmtest
