// The open dialog as a user meets it on a real X server (Xvfb started by the test): File > Open
// in the main window, a drawing clicked in the file list and previewed, OK, and the drawing open
// in the window; a drawing on a mounted volume chosen in the drive list, and one by a path typed
// into the name box; mouse moves, clicks and keys by xdotool. No text shown names a path the
// Windows way.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "files/drawingfilebuilder.h"
#include "shared/drawingname.h"
#include "files/filehaalform.h"
#include "files/opendialog.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "store/drawingrows.h"
#include "files/recentfiles.h"
#include "platform/files.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/mount.h>

namespace {

class OpenDialogOnX : public qmtest::QmTest {};

TEST_F(OpenDialogOnX, TheUserOpensADrawingThroughTheDialog) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("opendialog"), "the dialog holds the window and lists the drawing\n"
                                             "the drawing is previewed\n"
                                             "the drawing is open\n");
}

// A folder below the test's own, mounted as a volume of its own (a small tmpfs) where the
// machine lets the test mount; where it does not (a container without the right), the test hands
// the program a mount table of its own that lists the folder as mounted.
class VolumeMount {
  public:
    explicit VolumeMount(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        mounted_ = ::mount("quillomark-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
    }
    ~VolumeMount() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
};

// A drawing saved on a USB stick and one saved below the home folder, opened again: the stick
// through the open dialog's drive list, where it stands by its name, the other by its path typed
// into the name box.
TEST_F(OpenDialogOnX, TheUserOpensADrawingFromAMountedVolumeAndOneByATypedHomePath) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string media = dir + "/media/anna", stick = media + "/STICK";
    const VolumeMount mount(stick);
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString(dir + "/home"));
    env.insert("QMTEST_VOLUME_FOLDER", QString::fromStdString(media));
    if (mount.mounted()) {
        RecordProperty("volume", "a tmpfs mounted on the test's folder, found in the system's mount table");
    } else {
        RecordProperty("volume", "no right to mount here: a mount table of the test's own lists the folder");
        writeFile("mountinfo", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                               "40 27 8:17 / " + stick + " rw,nosuid,nodev,relatime - vfat /dev/sdb1 rw\n");
        env.insert("QMTEST_MOUNT_TABLE", QString::fromStdString(dir + "/mountinfo"));
    }
    qmtest::DrawingFileParts sign;
    sign.foreground = {{-2, 3}, {100, 100}, {700, 500}, {700, 100}};
    std::filesystem::create_directories(dir + "/home/imports");
    writeFile("media/anna/STICK/onstick.qlo", qmtest::buildDrawingFile(sign));
    writeFile("home/imports/typed.qlo", qmtest::buildDrawingFile(sign));
    EXPECT_EQ(screen.runProbe("opendrives", env), "the stick is a drive of its own name\n"
                                                   "the drawing on the stick is open and kept by its folder\n"
                                                   "the typed path is open\n");
}

} // namespace

namespace qmtest {

namespace {

// Moves the mouse to the widget's point and clicks, while the windows handle their events.
bool clickAt(const QWidget* w, const QPoint& local) {
    const QPoint p = w->mapToGlobal(local);
    QProcess xdotool;
    xdotool.start("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    if (!xdotool.waitForStarted(5000)) {
        std::fprintf(stderr, "xdotool does not start\n");
        return false;
    }
    return pumpUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
}

bool click(const QWidget* w) {
    return clickAt(w, w->rect().center());
}

// Pixels of the thumbnail on the screen in the window-text colour.
int textColouredPixels(QWidget* picture) {
    const QImage shot = picture->grab().toImage();
    const int32_t c = platform::systemWindowTextColour();
    const QColor text(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == text) ++n;
    return n;
}

} // namespace

// In the child on the X display: a drawing in the data folder's drawings folder, the main
// window up; the user opens the File menu, clicks Open, clicks the drawing in the dialog's
// list, sees its preview and clicks OK.
int openDialogProbe() {
    const ShippedProgramFolder folder;
    const QString drawings = QString::fromStdString(platform::driveRoot) + "/Quillomark/Drawings";
    QDir().mkpath(drawings);
    qmtest::DrawingFileParts sign;
    sign.name = "sign.qlo";
    sign.foreground = {{-2, 3}, {100, 100}, {700, 500}, {700, 100}};
    QFile file(drawings + "/sign.qlo");
    const std::string bytes = buildDrawingFile(sign);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) return 3;
    file.close();

    const WindowsPathWatch paths;
    commands::QuillomarkForm form;
    form.Form_Load();
    form.show();
    form.resize(800, 560 + form.menuBar()->height());
    if (!pumpUntil([&] { return form.windowHandle()->isExposed() && commands::clientHeight == 560; })) {
        std::fprintf(stderr, "the window did not come up\n");
        return 4;
    }

    // File > Open.
    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    if (!fileTitle || !clickAt(bar, bar->actionGeometry(fileTitle).center())) return 5;
    QMenu* fileMenu = fileTitle->menu();
    if (!fileMenu || !pumpUntil([&] { return fileMenu->isVisible(); }, 5000)) {
        std::fprintf(stderr, "the File menu did not open\n");
        return 6;
    }
    QWidget* dialog = files::filehaalformWindow();
    if (!dialog || !clickAt(fileMenu, fileMenu->actionGeometry(fileMenu->actions().value(1)).center())) return 7;
    if (!pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the open dialog did not come up\n");
        return 8;
    }
    auto* list = dialog->findChild<QListWidget*>("filelist");
    const QList<QListWidgetItem*> found = list->findItems("sign.qlo", Qt::MatchExactly);
    if (!form.isEnabled() && dialog->windowTitle() == "Open drawing" && found.size() == 1)
        std::printf("the dialog holds the window and lists the drawing\n");
    else
        std::printf("dialog '%s', main window enabled %d, %lld entries named sign.qlo\n",
                    qPrintable(dialog->windowTitle()), form.isEnabled(), static_cast<long long>(found.size()));
    if (found.size() != 1) return 9;

    // The drawing clicked in the list: its name in the box, its thumbnail and its header.
    if (!clickAt(list->viewport(), list->visualItemRect(found[0]).center())) return 10;
    auto* name = dialog->findChild<QLineEdit*>("filenaam");
    QWidget* picture = dialog->findChild<QWidget*>("Picture1");
    pumpUntil([&] { return name->text() == "sign.qlo" && textColouredPixels(picture) > 50; }, 10000);
    const int drawn = textColouredPixels(picture);
    if (name->text() == "sign.qlo" && drawn > 50 && startup::infoText.find("`sign.qlo`") != std::string::npos)
        std::printf("the drawing is previewed\n");
    else
        std::printf("name box '%s', %d pixels drawn, info '%s'\n", qPrintable(name->text()), drawn,
                    startup::infoText.c_str());

    // OK.
    if (!click(dialog->findChild<QPushButton*>("okbutton"))) return 11;
    pumpUntil([&] { return !dialog->isVisible() && commands::commandRunning == 0 && form.isEnabled(); });
    if (!dialog->isVisible() && form.isEnabled() && store::drawingRows[1].x == -2.0f &&
        store::drawingRows[2].x == 100.0f && files::drawingFileName == "sign.qlo")
        std::printf("the drawing is open\n");
    else
        std::printf("dialog shown %d, main window enabled %d, row 1 %g, name '%s'\n", dialog->isVisible(),
                    form.isEnabled(), store::drawingRows[1].x, files::drawingFileName.c_str());
    paths.print();
    return 0;
}

namespace {

// File > Open, until the dialog is on the screen.
bool userShowsOpenDialog(commands::QuillomarkForm& form, QWidget* dialog) {
    QMenu* fileMenu = form.menuBar()->actions().value(0)->menu();
    if (!clickThroughMenus(form.menuBar(), {fileMenu->actions().value(1)}) ||
        !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the open dialog did not come up\n");
        return false;
    }
    return true;
}

bool drawingOpened(const commands::QuillomarkForm& form, const std::string& name) {
    return pumpUntil([&] {
        return files::drawingFileName == name && commands::commandRunning == 0 && form.isEnabled() &&
               store::drawingRows[2].x == 100.0f;
    });
}

} // namespace

// In the child: the volume folder (and the test's own mount table) of the test; the user opens the
// stick's drawing through the drive list, then types a path from the home folder.
int openDrivesProbe() {
    const ShippedProgramFolder folder;
    platform::volumeFolders = {std::getenv("QMTEST_VOLUME_FOLDER")};
    if (const char* table = std::getenv("QMTEST_MOUNT_TABLE")) platform::mountTable = table;
    const WindowsPathWatch paths;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* dialog = files::filehaalformWindow();
    if (!dialog || !userShowsOpenDialog(form, dialog)) return 4;

    // The drive list: the stick by its name.
    auto* drives = dialog->findChild<QComboBox*>("Drivelist");
    const int stick = drives->findText("STICK");
    if (stick < 0) {
        QStringList shown;
        for (int k = 0; k < drives->count(); ++k) shown << drives->itemText(k);
        std::printf("drives: %s\n", qPrintable(shown.join(", ")));
        return 5;
    }
    if (!userInputDone(clickThen(drives, {})) || !pumpUntil([&] { return drives->view()->isVisible(); }, 5000)) {
        std::fprintf(stderr, "the drive list did not open\n");
        return 6;
    }
    QAbstractItemView* rows = drives->view();
    const QRect row = rows->visualRect(rows->model()->index(stick, 0));
    if (!userInputDone(mouseTo(rows->viewport()->mapToGlobal(row.center())) << "click" << "1")) return 7;
    auto* list = dialog->findChild<QListWidget*>("filelist");
    pumpUntil([&] { return !list->findItems("onstick.qlo", Qt::MatchExactly).isEmpty(); }, 10000);
    const QList<QListWidgetItem*> found = list->findItems("onstick.qlo", Qt::MatchExactly);
    if (found.size() == 1 && drives->currentText() == "STICK")
        std::printf("the stick is a drive of its own name\n");
    else
        std::printf("drive '%s', %lld entries named onstick.qlo\n", qPrintable(drives->currentText()),
                    static_cast<long long>(found.size()));
    if (found.size() != 1) return 8;
    if (!userInputDone(mouseTo(list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center())) << "click"
                                                                                                        << "1") ||
        !pumpUntil([&] { return dialog->findChild<QLineEdit*>("filenaam")->text() == "onstick.qlo"; }, 10000) ||
        !userInputDone(clickThen(dialog->findChild<QPushButton*>("okbutton"), {})))
        return 9;
    const std::string kept = std::string(std::getenv("QMTEST_VOLUME_FOLDER")) + "/STICK/onstick.qlo' 0";
    if (drawingOpened(form, "onstick.qlo") && files::recentFileLines[0] == kept)
        std::printf("the drawing on the stick is open and kept by its folder\n");
    else
        std::printf("name '%s', first recent file '%s'\n", files::drawingFileName.c_str(),
                    files::recentFileLines[0].c_str());

    // The name box takes a path from the home folder; Enter opens it.
    if (!userShowsOpenDialog(form, dialog)) return 10;
    auto* name = dialog->findChild<QLineEdit*>("filenaam");
    if (!userInputDone(clickThen(name, {"key", "ctrl+a", "type", "~/imports/typed.qlo"})) ||
        !pumpUntil([&] { return name->text() == "~/imports/typed.qlo"; }, 10000) ||
        !userInputDone({"key", "Return"}))
        return 11;
    if (drawingOpened(form, "typed.qlo"))
        std::printf("the typed path is open\n");
    else
        std::printf("name box '%s', drawing '%s'\n", qPrintable(name->text()), files::drawingFileName.c_str());
    paths.print();
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("opendialog", qmtest::openDialogProbe);
QM_CHILD_PROBE_REGISTER("opendrives", qmtest::openDrivesProbe);
