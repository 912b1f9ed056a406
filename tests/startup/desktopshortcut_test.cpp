// The launcher put on the desktop on the first start: found in the applications folders of the
// XDG variables (directly or below sub-folders), copied as an executable file, never over a
// file of its name, and only onto a desktop folder that exists and holds something.
#include "platform/userfolders.h"
#include "startup/desktopshortcut.h"
#include "support/scopedenv.h"
#include "support/testenv.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Points the home folder and the XDG variables into the test's own folder, so the launchers and
// desktops the tests write there are the ones found, not those of the user running them.
class DesktopShortcut : public qmtest::QmTest {
  protected:
    // GoogleTest calls only this override, so the base class's SetUp has to be called from here.
    void SetUp() override {
        QmTest::SetUp();
        env.set("HOME", dir + "/home");
        env.set("XDG_DATA_HOME", dir + "/home/.local/share");
        env.set("XDG_DATA_DIRS", dir + "/sys1:" + dir + "/sys2");
        env.set("XDG_CONFIG_HOME", dir + "/home/.config");
    }
    // A file that cannot be opened reads as an empty text, so the expected contents are never
    // empty where a copy must exist.
    std::string read(const std::string& path) {
        std::ifstream in(dir + "/" + path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool executable(const std::string& path) {
        return (fs::status(dir + "/" + path).permissions() & fs::perms::owner_exec) != fs::perms::none;
    }
    qmtest::ScopedEnv env;
};

struct Layout {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // below the test's folder
    bool desktop;                                           // home/Desktop exists (with "notes.txt")
    const char* copied;                                     // the desktop's new file, "" none
    const char* content;
};

TEST_F(DesktopShortcut, TheLauncherIsFoundAndCopiedOnlyWhereItMay) {
    const std::vector<Layout> layouts = {
        {"directly in the user's applications folder",
         {{"home/.local/share/applications/quillomark.desktop", "user"}}, true, "quillomark.desktop", "user"},
        {"below sub-folders of a system folder, name in another case",
         {{"sys2/applications/graphics/signs/QuilloMark-Cutter.Desktop", "deep"},
          {"sys2/applications/other.desktop", "x"}},
         true, "QuilloMark-Cutter.Desktop", "deep"},
        {"in a program folder named after the product",
         {{"sys1/applications/Quillomark/Quillomark 3.desktop", "group"}}, true, "Quillomark 3.desktop", "group"},
        {"no desktop folder", {{"home/.local/share/applications/quillomark.desktop", "user"}}, false, "", ""},
        {"a launcher under another name only", {{"sys1/applications/cutter.desktop", "c"}}, true, "", ""},
    };
    // The layouts share one folder, so the three trees are removed first. Otherwise a launcher or
    // desktop left by the previous layout could be found in the next.
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        fs::remove_all(dir + "/home");
        fs::remove_all(dir + "/sys1");
        fs::remove_all(dir + "/sys2");
        for (const auto& [path, bytes] : l.files) writeFile(path, bytes);
        // The note keeps the desktop from being empty, since an empty one gets no launcher.
        if (l.desktop) writeFile("home/Desktop/notes.txt", "n");
        startup::copyDesktopShortcut();
        const std::string copied = std::string("home/Desktop/") + l.copied;
        if (*l.copied) {
            EXPECT_EQ(read(copied), l.content);
            EXPECT_TRUE(executable(copied));
        }
        // Counting the entries also catches a copy under an unexpected name: 2 is the note and the
        // launcher, 1 the note alone. Without a desktop folder the iterator would throw, so 0 is
        // taken instead.
        const size_t entries = l.desktop ? std::distance(fs::directory_iterator(dir + "/home/Desktop"), {}) : 0;
        EXPECT_EQ(entries, l.desktop ? (*l.copied ? 2u : 1u) : 0u);
        // Also checks that a missing desktop folder is not created.
        EXPECT_EQ(fs::exists(dir + "/home/Desktop"), l.desktop);
    }
}

TEST_F(DesktopShortcut, ADesktopLauncherOfItsNameIsNeverReplacedAndAnEmptyDesktopGetsNone) {
    writeFile("home/.local/share/applications/quillomark.desktop", "new");
    // Differs from the launcher's name only in the capital Q, so the test shows that case does not
    // count when looking for a file of that name. An exact comparison would add a second launcher.
    writeFile("home/Desktop/Quillomark.desktop", "mine");
    startup::copyDesktopShortcut();
    EXPECT_EQ(read("home/Desktop/Quillomark.desktop"), "mine");
    EXPECT_FALSE(fs::exists(dir + "/home/Desktop/quillomark.desktop"));

    // Removes the only file but leaves the folder, so the second call meets a desktop that exists
    // and is empty.
    fs::remove(dir + "/home/Desktop/Quillomark.desktop");
    startup::copyDesktopShortcut();
    EXPECT_TRUE(fs::is_empty(dir + "/home/Desktop"));
}

TEST_F(DesktopShortcut, TheDesktopFolderComesFromTheUsersFolderSettings) {
    writeFile("home/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    writeFile("home/Bureau/a.txt", "a");
    writeFile("home/.local/share/applications/quillomark.desktop", "user");
    // The $HOME in the settings file must be replaced by the HOME set for the test, giving its
    // Bureau folder.
    EXPECT_EQ(platform::desktopFolder(), dir + "/home/Bureau");
    startup::copyDesktopShortcut();
    EXPECT_EQ(read("home/Bureau/quillomark.desktop"), "user");

    // Unset or relative XDG variables fall back to the standard folders.
    env.set("XDG_DATA_HOME", "relative/share");
    env.set("XDG_DATA_DIRS", nullptr);
    env.set("XDG_CONFIG_HOME", nullptr);
    // With XDG_CONFIG_HOME unset, the settings are looked for in .config below the home folder,
    // which is where this file lies. It has to go before the default desktop can be seen.
    fs::remove(dir + "/home/.config/user-dirs.dirs");
    // The comparison covers the order too: the user's folder comes first, then /usr/local/share
    // before /usr/share.
    EXPECT_EQ(platform::applicationFolders(),
              (std::vector<std::string>{dir + "/home/.local/share/applications", "/usr/local/share/applications",
                                        "/usr/share/applications"}));
    // Nothing in this test creates home/Desktop, so the path is given whether or not the folder
    // exists.
    EXPECT_EQ(platform::desktopFolder(), dir + "/home/Desktop");
}

} // namespace
