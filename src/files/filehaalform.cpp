/*
 * Shows the open dialog's state in Qt widgets and turns the user's clicks, choices and typing into
 * calls of its handlers. Where a handler needs a choice, the signal puts it into the state or
 * passes it on; the call goes through after(), whose copyState() has copyControls() write the
 * whole state back to the widgets. The dialog reaches its window through two hooks, showState and
 * activate, which do nothing while no window is loaded. loadFilehaalformWindow() makes the window
 * and sets both.
 */
#include "files/filehaalform.h"

#include "shared/mainwindowstate.h"
#include "files/filedialogform.h"
#include "files/opendialog.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace files {

namespace {

namespace f = filehaalform;
using f::DialogControl;
using filedialogform::fillCombo;
using filedialogform::fillList;
using filedialogform::place;

// Line width of the sunken frame and the canvas's offset inside it; the two must agree, or the
// picture covers the line or leaves a gap.
constexpr int thumbnailBorder = 2;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

filedialogform::FormEvents formEvents() {
    filedialogform::FormEvents e;
    e.form = &f::form;
    e.unload = f::Form_Unload;
    e.terminate = f::Form_Terminate;
    e.activate = f::Form_Activate;
    e.gotFocus = f::Form_GotFocus;
    e.resize = f::Form_Resize;
    e.keyDown = f::Form_KeyDown;
    e.typeAhead = &f::typeAheadActive;
    e.listGotFocus = f::filelist_GotFocus;
    e.listLostFocus = f::filelist_LostFocus;
    return e;
}

class FilehaalWindow : public filedialogform::FormWindow {
  public:
    FilehaalWindow() : FormWindow(formEvents()) {
        setObjectName("filehaalform");
        Label1 = label("Label1", true);
        filenaam = new QLineEdit(this);
        filenaam->setObjectName("filenaam");
        // Unlike the design's locked box, a name can be typed here: OK and Enter open it.
        filenaam->setFont(bold(font()));
        lengthlabel = label("lengthlabel", false);
        lengthlabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        filelist = new QListWidget(this);
        filelist->setObjectName("filelist");
        wisbutton = button("wisbutton");
        Label4 = label("Label4", true);
        dirlabel = label("dirlabel", false);
        importqlobutton = button("importqlobutton");
        Picture1Frame = new QFrame(this);
        Picture1Frame->setFrameShape(QFrame::Panel);
        Picture1Frame->setFrameShadow(QFrame::Sunken);
        Picture1Frame->setLineWidth(thumbnailBorder);
        Picture1 = new platform::CanvasWidget(f::Picture1, Picture1Frame);
        Picture1->setObjectName("Picture1");
        dirlistlabel = label("dirlistlabel", true);
        Drivelist = new QComboBox(this);
        Drivelist->setObjectName("Drivelist");
        Frame33 = new QGroupBox(this);
        Frame33->setObjectName("Frame33");
        // Made inside Frame33, so its place is counted from that box's corner and it is hidden and
        // disabled along with it; the same holds for the two controls after it.
        filemanager = new QComboBox(Frame33);
        filemanager->setObjectName("filemanager");
        oldscecheck = new QCheckBox(Frame33);
        oldscecheck->setObjectName("oldscecheck");
        Label5 = new QLabel(Frame33);
        Label5->setObjectName("Label5");
        Label5->setWordWrap(true);
        okbutton = button("okbutton");
        okbutton->setFont(bold(font()));
        anuleerbutton = button("anuleerbutton");
        maxbutton = button("maxbutton");
        Frame1 = new QFrame(this);
        Label3 = new QLabel(Frame1);
        Label3->setFont(bold(font()));
        Label2 = new QLabel(Frame1);
        Label2->setFont(bold(font()));
        // A label leaves its background unpainted by default; it is filled here with the Base
        // colour, the one entry fields use.
        Label2->setAutoFillBackground(true);
        QPalette window = Label2->palette();
        window.setColor(QPalette::Window, window.color(QPalette::Base));
        Label2->setPalette(window);

        connect(filelist, &QListWidget::currentRowChanged, this, [this](int row) {
            // The signal also comes from copyControls(), when it refills the list or sets the row,
            // and with -1 when no row is current; neither is a click.
            if (copying() || row < 0) return;
            f::filelist.listIndex = row;
            after(f::filelist_Click);
        });
        // textEdited, activated and clicked come from the user and not from the setters in
        // copyControls(), so these connections need no copying() test.
        connect(filenaam, &QLineEdit::textEdited, this,
                [this](const QString& text) { after([text] { f::setNameText(platform::nameFromQString(text)); }); });
        connect(filelist, &QListWidget::itemDoubleClicked, this, [this] { after(f::filelist_DblClick); });
        connect(Drivelist, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setDriveListIndex(index); }); });
        connect(filemanager, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setClientListIndex(index); }); });
        connect(oldscecheck, &QCheckBox::clicked, this,
                [this](bool checked) { after([checked] { f::setModeChecked(checked); }); });
        connect(okbutton, &QPushButton::clicked, this, [this] { after(f::okbutton_Click); });
        connect(anuleerbutton, &QPushButton::clicked, this, [this] { after(f::anuleerbutton_Click); });
        connect(wisbutton, &QPushButton::clicked, this, [this] { after(f::wisbutton_Click); });
        connect(importqlobutton, &QPushButton::clicked, this, [this] { after(f::importqlobutton_Click); });
        connect(maxbutton, &QPushButton::clicked, this, [this] { after(f::maxbutton_Click); });
        // smallestHeight counts the title bar, which Qt's minimum does not; copyState() also holds
        // the recorded height to this minimum.
        setMinimumHeight(commands::pixelsOfTwips(f::smallestHeight - filedialogform::nonClientHeight));
        // Has to follow the last control made, as it watches the children present at the call.
        watchControls(filelist);
        platform::registerFormWindow(f::formId, this);
    }

  protected:
    // Places come before texts, because showFolder() measures the label's width to cut the folder.
    void copyControls() override {
        const std::pair<QWidget*, const DialogControl*> controls[] = {
            {Label1, &f::Label1},       {filenaam, &f::filenaam},           {lengthlabel, &f::lengthlabel},
            {filelist, &f::filelist.control}, {wisbutton, &f::wisbutton}, {Label4, &f::Label4},
            {dirlabel, &f::dirlabel},   {importqlobutton, &f::importqlobutton}, {Picture1Frame, &f::Picture1Box},
            {dirlistlabel, &f::dirlistlabel}, {Drivelist, &f::Drivelist.control}, {Frame33, &f::Frame33},
            {filemanager, &f::filemanager.control}, {oldscecheck, &f::oldscecheckBox}, {Label5, &f::Label5},
            {okbutton, &f::okbutton},   {anuleerbutton, &f::anuleerbutton}, {maxbutton, &f::maxbutton},
            {Frame1, &f::Frame1},       {Label3, &f::Label3},               {Label2, &f::Label2}};
        for (const auto& [w, state] : controls)
            place(w, *state);
        // The canvas has its size in pixels already, so it is left out of the table of places in
        // twips: a canvas of 100 by 80 lies at (2, 2) in the frame with that size.
        Picture1->setGeometry(thumbnailBorder, thumbnailBorder, f::Picture1.width(), f::Picture1.height());
        for (QLabel* l : {Label1, lengthlabel, Label4, dirlistlabel, Label5, Label3, Label2})
            l->setText(platform::toQString(controlOf(l)->caption));
        // The folder as it lies on this machine, not in the form the dialog keeps it.
        filedialogform::showFolder(dirlabel, "", f::dirlabel.caption);
        for (QPushButton* b : {wisbutton, importqlobutton, okbutton, anuleerbutton, maxbutton})
            b->setText(platform::toQString(controlOf(b)->caption));
        Frame33->setTitle(platform::toQString(f::Frame33.caption));
        // Setting the same text again would move the cursor to the end while the user types in the
        // middle of a name.
        if (filenaam->text() != platform::toQString(f::filenaam.caption))
            filenaam->setText(platform::toQString(f::filenaam.caption));
        oldscecheck->setChecked(f::oldscecheck);
        fillList(filelist, f::filelist.items);
        // The rows must be in before one can be chosen; -1 clears the choice. copying() is true
        // here, so the change does not run filelist_Click.
        if (filelist->currentRow() != f::filelist.listIndex) filelist->setCurrentRow(f::filelist.listIndex);
        // shownDriveEntries() gives one entry per drive in the same order, so listIndex fits the
        // shown rows too.
        fillCombo(Drivelist, filedialogform::shownDriveEntries(f::Drivelist.items), f::Drivelist.listIndex);
        fillCombo(filemanager, f::filemanager.items, f::filemanager.listIndex);
    }

  private:
    QLabel* label(const char* name, bool isBold) {
        QLabel* l = filedialogform::label(this, name);
        if (isBold) l->setFont(bold(font()));
        return l;
    }
    QPushButton* button(const char* name) {
        return filedialogform::button(this, name);
    }

    // A widget not listed falls through to maxbutton's state, so a label or button added to the
    // loops in copyControls() needs its own line here, or it shows maxbutton's caption.
    const DialogControl* controlOf(const QWidget* w) const {
        if (w == Label1) return &f::Label1;
        if (w == lengthlabel) return &f::lengthlabel;
        if (w == Label4) return &f::Label4;
        if (w == dirlabel) return &f::dirlabel;
        if (w == dirlistlabel) return &f::dirlistlabel;
        if (w == Label5) return &f::Label5;
        if (w == Label3) return &f::Label3;
        if (w == Label2) return &f::Label2;
        if (w == wisbutton) return &f::wisbutton;
        if (w == importqlobutton) return &f::importqlobutton;
        if (w == okbutton) return &f::okbutton;
        if (w == anuleerbutton) return &f::anuleerbutton;
        return &f::maxbutton;
    }

    QLabel *Label1, *lengthlabel, *Label4, *dirlabel, *dirlistlabel, *Label5, *Label3, *Label2;
    QLineEdit* filenaam;
    QListWidget* filelist;
    QPushButton *wisbutton, *importqlobutton, *okbutton, *anuleerbutton, *maxbutton;
    QFrame* Picture1Frame;
    platform::CanvasWidget* Picture1;
    QComboBox *Drivelist, *filemanager;
    QGroupBox* Frame33;
    QCheckBox* oldscecheck;
    QFrame* Frame1;
};

// Turns null by itself when the window is deleted, which is what the hooks and the loader test.
QPointer<FilehaalWindow> window;

void showState(bool repaintNow) {
    if (window) window->copyState(repaintNow);
}

void activate() {
    if (window && window->isVisible()) window->activateWindow();
}

} // namespace

// A further call keeps the window but sets the hooks and copies the state again. The window exists
// before the hooks are set, and copyState() shows it if the form's state is already visible.
void loadFilehaalformWindow() {
    if (!window) window = new FilehaalWindow;
    f::windowHooks.showState = showState;
    f::windowHooks.activate = activate;
    window->copyState(false);
}

// Deleting null does nothing, so this may be called with no window. The hooks stay set and do
// nothing until the next load makes a new window.
void resetFilehaalformWindow() {
    delete window.data();
}

QWidget* filehaalformWindow() {
    return window.data();
}

} // namespace files
