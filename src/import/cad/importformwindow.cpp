/*
 * Puts the import dialog on screen as a Qt window and keeps it in step with the plain state in the
 * importform namespace. State goes one way: the hooks or loadImportformWindow call copyState, and
 * copyControls writes places, captions, list rows and selections onto the widgets. User actions go
 * the other way: the signal lambdas turn a widget row into the dialog's own index and pass an
 * importform handler to after(). The folder list shows one row more than the state holds while it
 * stands below a root, so both directions must shift by the same amount. The hooks reach the
 * window through a guarded pointer and do nothing while there is none.
 */
#include "import/cad/importformwindow.h"

#include "files/filedialogform.h"
#include "import/cad/importform.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "shared/mainwindowstate.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace cad {

namespace {

namespace f = importform;
using f::DialogControl;
using files::filedialogform::fillCombo;
using files::filedialogform::fillList;
using files::filedialogform::place;

// This row exists only in the widget and never in f::dirlistbox.items, which is why rows and list
// indexes can differ by one.
const std::string parentFolderEntry = "[..]";

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// The folder list shows the way up first, unless it stands at a drive's root.
bool hasParentEntry() {
    // A root such as "c:\" is exactly three characters long, so a longer path has a folder above
    // it. The test relies on paths in the dialog's own form, with drive letter and backslashes.
    return f::dirlistbox.path.size() > 3;
}

// The folder list's row as an entry of the dialog's list: -2 the way up, k a subfolder.
int32_t folderEntryOfRow(int row) {
    // Below a root, row 0 gives -2, row 1 gives 0 and row 3 gives 2; at a root, row 0 is already
    // subfolder 0. copyControls does the reverse shift, so change the two together.
    if (hasParentEntry()) return row == 0 ? -2 : row - 1;
    return row;
}

// Ties the shared FormWindow behaviour to this dialog's handlers. form and typeAhead are handed
// over as addresses, so the base class can read their current values rather than a copy from
// construction time.
files::filedialogform::FormEvents formEvents() {
    files::filedialogform::FormEvents e;
    e.form = &f::form;
    e.unload = f::Form_Unload;
    e.terminate = f::Form_Terminate;
    e.activate = f::Form_Activate;
    e.gotFocus = f::Form_GotFocus;
    e.resize = f::Form_Resize;
    e.keyDown = f::Form_KeyDown;
    e.typeAhead = &f::importDialogTypeAhead;
    e.listGotFocus = f::filelist_GotFocus;
    e.listLostFocus = f::filelist_LostFocus;
    return e;
}

// The widgets behind the dialog. Siblings created later lie on top of earlier ones, so the order
// of creation in the constructor is also the stacking order and must be kept where controls
// overlap.
class ImportformWindow : public files::filedialogform::FormWindow {
  public:
    ImportformWindow() : FormWindow(formEvents()) {
        setObjectName("importform");
        Label1 = label(this, "Label1", true);
        filenaam = files::filedialogform::lineEdit(this, "filenaam");
        // The user can't type here; the name shown comes from f::filenaam.caption alone.
        filenaam->setReadOnly(true);
        filenaam->setFont(bold(font()));
        lengthlabel = label(this, "lengthlabel", false);
        lengthlabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        filelist = new QListWidget(this);
        filelist->setObjectName("filelist");
        wisbutton = button("wisbutton");
        Label4 = label(this, "Label4", true);
        dirlabel = label(this, "dirlabel", false);
        // Lies under the folder list, as designed.
        dirlistlabel = label(this, "dirlistlabel", false);
        dirlistbox = new QListWidget(this);
        dirlistbox->setObjectName("dirlistbox");
        overlaylabel = label(this, "overlaylabel", false);
        OKbutton = button("OKbutton");
        OKbutton->setFont(bold(font()));
        Anuleerbutton = button("Anuleerbutton");
        maxbutton = button("maxbutton");
        // The frame and the picture preview lie under the drawn preview.
        Shape1 = new QFrame(this);
        Shape1->setObjectName("Shape1");
        Shape1->setFrameShape(QFrame::Box);
        Imagebox = label(this, "Imagebox", false);
        Imagebox->setScaledContents(true);
        Picture1 = new platform::CanvasWidget(f::Picture1, this);
        Picture1->setObjectName("Picture1");
        Frame1 = new QFrame(this);
        Frame1->setObjectName("Frame1");
        Label3 = label(Frame1, "Label3", true);
        typelistbox = files::filedialogform::combo(Frame1, "typelistbox");
        Label2 = label(Frame1, "Label2", true);
        Drivelist = files::filedialogform::combo(Frame1, "Drivelist");
        waarschlabel = label(Frame1, "waarschlabel", false);
        waarschlabel->setAlignment(Qt::AlignCenter);
        waarschlabel->setWordWrap(true);
        // A label normally leaves its background unpainted, so without this the Window colour set
        // below would not show.
        waarschlabel->setAutoFillBackground(true);
        QPalette warning = waarschlabel->palette();
        warning.setColor(QPalette::Window, QColor(255, 128, 128));
        waarschlabel->setPalette(warning);

        // activated comes only from a user's choice, not from rows or an index set by the program,
        // so the two combo boxes need no copying() test.
        connect(typelistbox, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setTypelistboxIndex(static_cast<int16_t>(index)); }); });
        connect(Drivelist, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setDriveListIndex(index); }); });
        connect(dirlistbox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // The row is turned into a number before the handler runs. The lambda must not keep
            // the item itself, since refilling the list can delete it.
            const int32_t entry = folderEntryOfRow(dirlistbox->row(item));
            after([entry] { f::setFolderListIndex(entry); });
        });
        connect(dirlistbox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            const int32_t entry = folderEntryOfRow(dirlistbox->row(item));
            after([entry] { f::openFolderListEntry(entry); });
        });
        connect(filelist, &QListWidget::currentRowChanged, this, [this](int row) {
            // currentRowChanged also fires when copyControls refills the list or sets its row, and
            // that must not come back as a user's choice. Row -1 means that no row is current, as
            // after clearing the list.
            if (copying() || row < 0) return;
            after([row] { f::setFileListIndex(row); });
        });
        connect(filelist, &QListWidget::itemDoubleClicked, this, [this] { after(f::filelist_DblClick); });
        connect(OKbutton, &QPushButton::clicked, this, [this] { after(f::OKbutton_Click); });
        connect(Anuleerbutton, &QPushButton::clicked, this, [this] { after(f::Anuleerbutton_Click); });
        connect(wisbutton, &QPushButton::clicked, this, [this] { after(f::wisbutton_Click); });
        connect(maxbutton, &QPushButton::clicked, this, [this] { after(f::maxbutton_Click); });
        watchControls(filelist);
        // smallestHeight, 2605 twips, is the height of the whole form, while Qt's minimum counts
        // only the area inside the title bar and borders; hence the subtraction.
        setMinimumHeight(std::max(1, px(f::smallestHeight - files::filedialogform::nonClientHeight)));
        platform::registerFormWindow(f::formId, this);
    }

    void focusNameBox() {
        // Asking for focus on a hidden widget would make Qt give it the focus at a later showing,
        // so a hidden window ignores the request.
        if (isVisible()) filenaam->setFocus();
    }
    void activate() {
        if (isVisible()) activateWindow();
    }

  protected:
    // Writes the whole state onto the widgets each time, so anything set on a widget but not in
    // the state is lost at the next copy.
    void copyControls() override {
        // Picture1, the type box, Label2, the drive list and waarschlabel are left out because
        // their places are worked out separately below.
        const std::pair<QWidget*, const DialogControl*> controls[] = {
            {Label1, &f::Label1},
            {filenaam, &f::filenaam},
            {lengthlabel, &f::lengthlabel},
            {filelist, &f::filelist.control},
            {wisbutton, &f::wisbutton},
            {Label4, &f::Label4},
            {dirlabel, &f::dirlabel},
            {dirlistlabel, &f::dirlistlabel},
            {dirlistbox, &f::dirlistbox.control},
            {overlaylabel, &f::overlaylabel},
            {OKbutton, &f::OKbutton},
            {Anuleerbutton, &f::Anuleerbutton},
            {maxbutton, &f::maxbutton},
            {Shape1, &f::Shape1},
            {Imagebox, &f::Imagebox},
            {Frame1, &f::Frame1},
            {Label3, &f::Label3}};
        for (const auto& [w, state] : controls)
            place(w, *state);
        placeTypeRow();
        // Only the position comes from Picture1Box. The size is the canvas's own in pixels, so the
        // drawing is shown one to one whatever the twips would round to.
        Picture1->setGeometry(px(f::Picture1Box.left), px(f::Picture1Box.top), f::Picture1.width(),
                              f::Picture1.height());
        Picture1->setVisible(f::Picture1Box.visible);
        if (f::ImageboxHasPicture)
            Imagebox->setPixmap(QPixmap::fromImage(f::ImageboxPicture.image()));
        else if (!Imagebox->pixmap().isNull())
            Imagebox->clear();
        for (const auto& [l, state] :
             {std::pair{Label1, &f::Label1}, std::pair{lengthlabel, &f::lengthlabel}, std::pair{Label4, &f::Label4},
              std::pair{dirlistlabel, &f::dirlistlabel}, std::pair{overlaylabel, &f::overlaylabel},
              std::pair{Label3, &f::Label3}, std::pair{Label2, &f::Label2},
              std::pair{waarschlabel, &f::waarschlabel}})
            l->setText(platform::toQString(state->caption));
        // The folder as it lies on this machine, not in the form the dialog keeps it.
        dirlabel->setText(platform::toQString(platform::shownPath(f::dirlabel.caption)));
        for (const auto& [b, state] : {std::pair{wisbutton, &f::wisbutton}, std::pair{OKbutton, &f::OKbutton},
                                       std::pair{Anuleerbutton, &f::Anuleerbutton},
                                       std::pair{maxbutton, &f::maxbutton}})
            b->setText(platform::toQString(state->caption));
        files::filedialogform::setText(filenaam, f::filenaam.caption);
        // Any pointer other than the hourglass and the west-east arrow shows as the plain arrow.
        setCursor(f::formPointer == commands::CanvasPointer::hourglass          ? Qt::WaitCursor
                  : f::formPointer == commands::CanvasPointer::resizeHorizontal ? Qt::SizeHorCursor
                                                                                 : Qt::ArrowCursor);
        // The rows must be filled before the selection is set, since the index refers to the new
        // rows. A listIndex of -1 leaves no row current.
        fillList(filelist, f::filelist.items);
        if (filelist->currentRow() != f::filelist.listIndex) filelist->setCurrentRow(f::filelist.listIndex);
        std::vector<std::string> folders = f::dirlistbox.items;
        if (hasParentEntry()) folders.insert(folders.begin(), parentFolderEntry);
        fillList(dirlistbox, folders);
        // With the way up in row 0, listIndex 2 selects row 3; at a root it selects row 2. The
        // folder itself, -1, has no row, so nothing is selected.
        const int folderRow = f::dirlistbox.listIndex < 0 ? -1 : f::dirlistbox.listIndex + (hasParentEntry() ? 1 : 0);
        if (dirlistbox->currentRow() != folderRow) dirlistbox->setCurrentRow(folderRow);
        dirlistbox->setToolTip(platform::toQString(platform::shownPath(f::dirlistbox.path)));
        fillCombo(typelistbox, f::typelistbox.items, f::typelistbox.listIndex);
        // The texts may differ from the dialog's entries, but their order and number must not: a
        // chosen row goes back unchanged to setDriveListIndex.
        fillCombo(Drivelist, files::filedialogform::shownDriveEntries(f::Drivelist.items), f::Drivelist.listIndex);
    }

  private:
    // The lower group's row. The type rows are the program's own texts, set in whatever font the
    // desktop gives: the type box is as wide as its widest row needs beside its arrow, and the
    // drive list and the warning beside it move along by as much (the warning keeps its right
    // edge).
    void placeTypeRow() {
        // Starts from the designed place on each call, not from the widget's present one, so
        // repeated copies don't widen the box further.
        const QRect typeBox = designRect(f::typelistbox.control);
        QStyleOptionComboBox opt;
        opt.initFrom(typelistbox);
        opt.rect = QRect(QPoint(0, 0), typeBox.size());
        // The style is asked for the text field's width because the room taken by arrow and border
        // differs between desktops.
        const int field =
            typelistbox->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, typelistbox)
                .width();
        const QFontMetrics metrics(typelistbox->font());
        int widest = 0;
        for (const std::string& row : f::typelistbox.items)
            widest = std::max(widest, metrics.horizontalAdvance(platform::toQString(row)));
        // The style sets a row a pixel in from the field's left side; a pixel spare on its right.
        const int more = std::max(0, widest + 2 - field);
        // With a field of 100 pixels and a widest row of 130, more is 32: the type box grows by
        // 32, Label2 and the drive list move right by 32, and the warning loses 32 on its left. If
        // the rows fit, or there are none, more is 0 and the design stands.
        placeAt(typelistbox, f::typelistbox.control, typeBox.adjusted(0, 0, more, 0));
        placeAt(Label2, f::Label2, designRect(f::Label2).translated(more, 0));
        placeAt(Drivelist, f::Drivelist.control, designRect(f::Drivelist.control).translated(more, 0));
        placeAt(waarschlabel, f::waarschlabel, designRect(f::waarschlabel).adjusted(more, 0, 0, 0));
    }
    static QRect designRect(const DialogControl& c) {
        // A width or height that comes out as zero or less becomes one pixel.
        return QRect(px(c.left), px(c.top), std::max(1, px(c.width)), std::max(1, px(c.height)));
    }
    static void placeAt(QWidget* w, const DialogControl& c, const QRect& r) {
        w->setGeometry(r);
        w->setVisible(c.visible);
        w->setEnabled(c.enabled);
    }

    static QLabel* label(QWidget* parent, const char* name, bool isBold) {
        QLabel* l = files::filedialogform::label(parent, name);
        if (isBold) l->setFont(bold(l->font()));
        return l;
    }
    QPushButton* button(const char* name) {
        return files::filedialogform::button(this, name);
    }

    // Each widget is a child of the window or of Frame1, so Qt deletes it with its parent and
    // these pointers need no clean-up.
    QLabel *Label1, *lengthlabel, *Label4, *dirlabel, *dirlistlabel, *overlaylabel, *Imagebox, *Label3, *Label2,
        *waarschlabel;
    QLineEdit* filenaam;
    QListWidget *filelist, *dirlistbox;
    QPushButton *wisbutton, *OKbutton, *Anuleerbutton, *maxbutton;
    QFrame *Shape1, *Frame1;
    platform::CanvasWidget* Picture1;
    QComboBox *typelistbox, *Drivelist;
};

// Becomes null by itself when the window is deleted, so the hooks can stay set after
// resetImportformWindow and simply do nothing.
QPointer<ImportformWindow> window;

void showState(bool repaintNow) {
    if (window) window->copyState(repaintNow);
}

void focusNameBox() {
    if (window) window->focusNameBox();
}

void activate() {
    if (window) window->activate();
}

} // namespace

// May be called again: an existing window is kept and only brought up to date. The copy at the end
// gives a new window its first contents.
void loadImportformWindow() {
    if (!window) window = new ImportformWindow;
    f::windowHooks.showState = showState;
    f::windowHooks.focusNameBox = focusNameBox;
    f::windowHooks.activate = activate;
    window->copyState(false);
}

// Deleting a null pointer is harmless, so this may run before any load or twice. A later
// loadImportformWindow builds a new window.
void resetImportformWindow() {
    delete window.data();
}

// Null before the first load and after a reset.
QWidget* importformWindow() {
    return window.data();
}

} // namespace cad
