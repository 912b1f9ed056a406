// Damaged settings files never stop the program unannounced: every settings file of the program
// folder (the plotter database, the active and a numbered set-up, startup.ini, the language and
// menu files, the default text settings, the port table and the recent-files list) cut short,
// emptied, given a huge line, NUL or high bytes, 1e39 or NaN for its numbers, replaced by a
// folder, or made unreadable, and the program started from its start dialog, then its ports
// looked up and a drawing saved. Each case runs in a copy of the test process with a time limit,
// so a crash or a hang fails the case alone. The program starts with every damaged file but the
// active set-up and the language and menu files: without a set-up (or a language) the start
// dialog asks for one as when it is missing, and without language texts or menus the program
// ends after its reports. No error leaves a step, and no report of a started program is shown
// twice. An unreadable port table or recent list is told once and the program goes on with the
// standard devices or without the list.
#include "files/drawingfile.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/runtimeerror.h"
#include "platform/userfolders.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "startup/menustart.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/textlines.h"
#include "support/scopedenv.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int limitSeconds = 10; // processor time of one start, its look-ups and a save

// The settings files, with what the program does when one is unusable: it starts without it,
// the start dialog asks for it (a plotter, or a language, as when it is missing), or the
// program ends after its reports.
enum class Need { startsWithout, asked, needed };
struct SettingsFile {
    const char* name;
    Need need;
};
const SettingsFile settingsFiles[] = {
    {"QLOPLOTR.ini", Need::startsWithout}, {"qlosetup.ini", Need::asked},
    {"qlosetu1.ini", Need::startsWithout}, {"startup.ini", Need::startsWithout},
    {"qlotext.ini", Need::needed},         {"qlomnu1.ini", Need::needed},
    {"qlodefaultfont.ini", Need::startsWithout}, {"ports.ini", Need::startsWithout},
    {"recent.ini", Need::startsWithout},
};
// Names the case in the test list by its file.
void PrintTo(const SettingsFile& f, std::ostream* os) {
    *os << f.name;
}

std::string everyNth(std::string bytes, char c) {
    for (size_t i = 3; i < bytes.size(); i += 5)
        bytes[i] = c;
    return bytes;
}

// Every number of the text replaced by word.
std::string numbersAs(const std::string& bytes, const std::string& word) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] >= '0' && bytes[i] <= '9') {
            while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == '.'))
                ++i;
            out += word;
        } else {
            out += bytes[i++];
        }
    }
    return out;
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> bytes; // nullptr: a folder or no read permission
    bool folder = false;
    bool unreadable = false;
};
const std::vector<Damage>& damages() {
    static const std::vector<Damage> all = {
        {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"a huge line",
         [](const std::string& b) {
             const size_t end = std::min(b.find('\n'), b.size());
             return b.substr(0, end) + std::string(300000, '7') + b.substr(end);
         }},
        {"NUL bytes", [](const std::string& b) { return everyNth(b, '\0'); }},
        {"high bytes", [](const std::string& b) { return everyNth(b, '\xFF'); }},
        {"1e39", [](const std::string& b) { return numbersAs(b, "1e39"); }},
        {"NaN", [](const std::string& b) { return numbersAs(b, "NaN"); }},
        {"a folder", nullptr, true},
        {"no read permission", nullptr, false, true},
    };
    return all;
}

// Without the capabilities that let root read any file, so that a file without read permission
// cannot be read in this process either.
bool dropFileReadOverride() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

class SettingsFiles : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        env.set("HOME", dir + "/home");
        env.set("XDG_DATA_HOME", dir + "/home/.local/share");
        env.set("XDG_DATA_DIRS", dir + "/sys");
        env.set("XDG_CONFIG_HOME", dir + "/home/.config");
    }

    // A program folder holding every settings file as the program writes it.
    void layProgramFolder() {
        shipped.emplace();
        program = shipped->path();
        shipped->copyShippedFile("QLOPLOTR.ini", "QLOPLOTR.ini");
        for (const char* setup : {"qlosetup.ini", "qlosetu1.ini"})
            fs::copy_file(std::string(QM_FIXTURE_DIR) + "/plotter/setup-panelform.ini", program + "/" + setup);
        fs::copy_file(std::string(QM_FIXTURE_DIR) + "/startup/golden-startup.ini", program + "/startup.ini");
        text::TextLineRecord text;
        text.text = "default";
        text.height = 4;
        text.widthPercent = 100;
        platform::writeFileAtomically(program + "/qlodefaultfont.ini", text::packTextLine(text));
        platform::writeTextLines(program + "/ports.ini", {"COM1:=/dev/ttyUSB0", "LPT1:=/dev/usb/lp0"});
        std::vector<std::string> recent;
        for (int i = 0; i < 10; ++i)
            recent.push_back("C:\\Quillomark\\Drawings\\sign" + std::to_string(i) + ".qlo' 0");
        platform::writeTextLines(program + "/recent.ini", recent);
    }

    void damage(const std::string& name, const Damage& d) {
        const std::string path = program + "/" + name;
        if (d.folder) {
            fs::remove(path);
            fs::create_directories(path + "/inside");
        } else if (d.unreadable) {
            ::chmod(path.c_str(), 0);
        } else {
            platform::writeFileAtomically(path, d.bytes(platform::readWholeFile(path)));
        }
    }

    // In the copy of this process: the start as a user makes it, then the port look-ups of a
    // plot and a save. Returns 0 when the program behaved, else 1 with the report saying how.
    int startAndUse(const std::string& name, const Damage& d, Need need, std::string& report) {
        if (d.unreadable && !dropFileReadOverride()) {
            report = "the file read override cannot be dropped";
            return 1;
        }
        platform::setCurrentFolder(dir);
        qmtest::resetAllModules();
        platform::headlessDialogs = true;
        platform::scriptedInput = true;
        platform::driveRoot = dir;
        platform::userProgramFolder = program;
        startup::menustartPauseTenths = 0;
        startup::timedNoteTenths = 0;
        std::vector<std::string> wrong;
        try {
            startup::menustart_Load();
            startup::startbutton_Click();
        } catch (const platform::RuntimeError& e) {
            wrong.push_back("error " + std::to_string(e.number()) + " left the start");
        }
        const bool started = !startup::programEnded && commands::mainWindowReady == 1;
        const bool asking = !startup::programEnded && !started && startup::menustartVisible;
        if (startup::programEnded && (need != Need::needed || platform::shownMessages.empty()))
            wrong.push_back("the program ended");
        if (asking && need == Need::startsWithout) wrong.push_back("the program did not start");
        std::string device;
        if (started) {
            try {
                device = platform::portDevice("COM1:");
                platform::portNameOfDevice("/dev/lp0");
                store::newDrawing(0);
                qmtest::putRows(7, {{-2, 4}, {10, 10}, {50, 10}, {50, 30}, {10, 10}});
                store::recountUsedRows();
                std::string path = program + "/sign.qlo";
                if (files::writeDrawingFile(path) != files::DrawingWriteResult::written)
                    wrong.push_back("the drawing was not saved");
            } catch (const platform::RuntimeError& e) {
                wrong.push_back("error " + std::to_string(e.number()) + " left a look-up or the save");
            }
        }
        std::set<std::string> seen;
        int naming = 0;
        for (const platform::ShownMessage& m : platform::shownMessages) {
            report += m.text.substr(0, m.text.find('\r')) + " | ";
            if (started && !seen.insert(m.text).second) wrong.push_back("a report shown twice");
            naming += m.text.find(name) != std::string::npos;
        }
        const std::string unreadableTable = "ports.ini recent.ini";
        if (started && (d.folder || d.unreadable) && unreadableTable.find(name) != std::string::npos) {
            if (naming != 1 || platform::shownMessages.size() != 1) wrong.push_back("not told exactly once");
            if (name == "ports.ini" && device != "/dev/ttyS0") wrong.push_back("COM1: is " + device);
        }
        for (const std::string& w : wrong)
            report += w + "; ";
        return wrong.empty() ? 0 : 1;
    }

    qmtest::ScopedEnv env;
    std::optional<qmtest::ShippedProgramFolder> shipped;
    std::string program;
};

class SettingsFileDamage : public SettingsFiles, public ::testing::WithParamInterface<SettingsFile> {};

TEST_P(SettingsFileDamage, NeverStopsTheProgramUnannounced) {
    const SettingsFile file = GetParam();
    for (const Damage& d : damages()) {
        layProgramFolder();
        damage(file.name, d);
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(
            limitSeconds, [&](std::string& report) { return startAndUse(file.name, d, file.need, report); });
        const std::string what = std::string(file.name) + " " + d.name;
        EXPECT_TRUE(r.finished) << what << ": still running after " << limitSeconds << " s";
        EXPECT_EQ(r.exitCode, 0) << what << ": " << r.report;
        std::error_code ignored;
        fs::permissions(program + "/" + file.name, fs::perms::owner_all, ignored);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileDamage, ::testing::ValuesIn(settingsFiles), [](const auto& info) {
    std::string name = info.param.name;
    name.erase(name.find('.'));
    return name;
});

} // namespace
