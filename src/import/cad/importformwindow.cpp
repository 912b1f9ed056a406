#include "import/cad/importformwindow.h"

#include "files/filedialogform.h"
#include "import/cad/importform.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "shared/mainwindowstate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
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
using files::filedialogform::runTrapped;

// The form's sizes count its border and title bar, which the window system adds.
constexpr float nonClientWidth = 90, nonClientHeight = 375;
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
    return f::dirlistbox.path.size() > 3;
}

// The folder list's row as an entry of the dialog's list: -2 the way up, k a subfolder.
int32_t folderEntryOfRow(int row) {
    if (hasParentEntry()) return row == 0 ? -2 : row - 1;
    return row;
}

class ImportformWindow : public QWidget {
  public:
    ImportformWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint) {
        setObjectName("importform");
        Label1 = label(this, "Label1", true);
        filenaam = files::filedialogform::lineEdit(this, "filenaam");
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
        waarschlabel->setAutoFillBackground(true);
        QPalette warning = waarschlabel->palette();
        warning.setColor(QPalette::Window, QColor(255, 128, 128));
        waarschlabel->setPalette(warning);

        connect(typelistbox, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setTypelistboxIndex(static_cast<int16_t>(index)); }); });
        connect(Drivelist, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setDriveListIndex(index); }); });
        connect(dirlistbox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const int32_t entry = folderEntryOfRow(dirlistbox->row(item));
            after([entry] { f::setFolderListIndex(entry); });
        });
        connect(dirlistbox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            const int32_t entry = folderEntryOfRow(dirlistbox->row(item));
            after([entry] { f::openFolderListEntry(entry); });
        });
        connect(filelist, &QListWidget::currentRowChanged, this, [this](int row) {
            if (copying_ || row < 0) return;
            after([row] { f::setFileListIndex(row); });
        });
        connect(filelist, &QListWidget::itemDoubleClicked, this, [this] { after(f::filelist_DblClick); });
        connect(OKbutton, &QPushButton::clicked, this, [this] { after(f::OKbutton_Click); });
        connect(Anuleerbutton, &QPushButton::clicked, this, [this] { after(f::Anuleerbutton_Click); });
        connect(wisbutton, &QPushButton::clicked, this, [this] { after(f::wisbutton_Click); });
        connect(maxbutton, &QPushButton::clicked, this, [this] { after(f::maxbutton_Click); });
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        setMinimumHeight(std::max(1, px(f::smallestHeight - nonClientHeight)));
        platform::registerFormWindow(f::formId, this);
    }

    // Brings every control up to the dialog's state and shows or hides the window by it.
    void copyState(bool repaintNow) {
        copying_ = true;
        setWindowTitle(platform::toQString(f::form.caption));
        move(px(f::form.left), px(f::form.top));
        const int width = std::max(1, px(f::form.width - nonClientWidth));
        setFixedWidth(width);
        const int height = std::max(minimumHeight(), px(f::form.height - nonClientHeight));
        if (this->height() != height) resize(width, height);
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
            {Label3, &f::Label3},
            {typelistbox, &f::typelistbox.control},
            {Label2, &f::Label2},
            {Drivelist, &f::Drivelist.control},
            {waarschlabel, &f::waarschlabel}};
        for (const auto& [w, state] : controls)
            place(w, *state);
        Picture1->setGeometry(px(f::Picture1Box.left), px(f::Picture1Box.top), f::Picture1.width(),
                              f::Picture1.height());
        Picture1->setVisible(f::Picture1Box.visible);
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
        fillList(filelist, f::filelist.items);
        if (filelist->currentRow() != f::filelist.listIndex) filelist->setCurrentRow(f::filelist.listIndex);
        std::vector<std::string> folders = f::dirlistbox.items;
        if (hasParentEntry()) folders.insert(folders.begin(), parentFolderEntry);
        fillList(dirlistbox, folders);
        const int folderRow = f::dirlistbox.listIndex < 0 ? -1 : f::dirlistbox.listIndex + (hasParentEntry() ? 1 : 0);
        if (dirlistbox->currentRow() != folderRow) dirlistbox->setCurrentRow(folderRow);
        dirlistbox->setToolTip(platform::toQString(platform::shownPath(f::dirlistbox.path)));
        fillCombo(typelistbox, f::typelistbox.items, f::typelistbox.listIndex);
        fillCombo(Drivelist, files::filedialogform::shownDriveEntries(f::Drivelist.items), f::Drivelist.listIndex);
        copying_ = false;
        if (f::form.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!f::form.visible && isVisible()) {
            hide();
        }
        if (repaintNow && isVisible()) repaint();
    }

    void focusNameBox() {
        if (isVisible()) filenaam->setFocus();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyEvent(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (watched == filelist) f::filelist_GotFocus();
            break;
        case QEvent::FocusOut:
            if (watched == filelist) f::filelist_LostFocus();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(event)) QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        bool unload = true;
        runTrapped([&unload] { unload = f::Form_Unload(); });
        if (!unload) {
            event->ignore();
            copyState(false);
            return;
        }
        event->accept();
        after(f::Form_Terminate);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_) {
            f::Form_GotFocus();
            after(f::Form_Activate);
        }
        QWidget::changeEvent(event);
    }

    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (copying_ || !isVisible()) return;
        const float tpp = commands::twipsPerPixel;
        f::form.left = static_cast<float>(pos().x() * tpp);
        f::form.top = static_cast<float>(pos().y() * tpp);
    }

    // The user makes the dialog taller or shorter; its width stays.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (copying_ || !isVisible()) return;
        f::form.height = static_cast<float>(height() * commands::twipsPerPixel) + nonClientHeight;
        after(f::Form_Resize);
    }

  private:
    static QLabel* label(QWidget* parent, const char* name, bool isBold) {
        QLabel* l = files::filedialogform::label(parent, name);
        if (isBold) l->setFont(bold(l->font()));
        return l;
    }
    QPushButton* button(const char* name) {
        return files::filedialogform::button(this, name);
    }

    // Runs one of the dialog's handlers and shows what it changed.
    void after(const std::function<void()>& handler) {
        runTrapped(handler);
        if (isVisible() || f::form.visible) copyState(false);
    }

    // The form sees every key before the control that has the focus. True when the key is used
    // up: Enter and Esc, and a letter that narrows the file list (the list's own search would
    // choose a file instead).
    bool keyEvent(QKeyEvent* event) {
        const int16_t code = static_cast<int16_t>(platform::translateKeyEvent(*event).key);
        const bool narrowing = f::importDialogTypeAhead && code >= 'A' && code <= 'Z';
        after([code] { f::Form_KeyDown(code); });
        return code == 13 || code == 27 || narrowing;
    }

    QLabel *Label1, *lengthlabel, *Label4, *dirlabel, *dirlistlabel, *overlaylabel, *Imagebox, *Label3, *Label2,
        *waarschlabel;
    QLineEdit* filenaam;
    QListWidget *filelist, *dirlistbox;
    QPushButton *wisbutton, *OKbutton, *Anuleerbutton, *maxbutton;
    QFrame *Shape1, *Frame1;
    platform::CanvasWidget* Picture1;
    QComboBox *typelistbox, *Drivelist;
    bool copying_ = false;
};

QPointer<ImportformWindow> window;

void showState(bool repaintNow) {
    if (window) window->copyState(repaintNow);
}

void focusNameBox() {
    if (window) window->focusNameBox();
}

} // namespace

void loadImportformWindow() {
    if (!window) window = new ImportformWindow;
    f::windowHooks.showState = showState;
    f::windowHooks.focusNameBox = focusNameBox;
    window->copyState(false);
}

void resetImportformWindow() {
    delete window.data();
}

QWidget* importformWindow() {
    return window.data();
}

} // namespace cad
