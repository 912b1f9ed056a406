/*
 * Shows the output file dialog as a Qt window and passes what the user does in it to the handlers
 * in outfiledialog.h. The state there is the master copy: copyState() writes it to the widgets,
 * and edits travel back through the signal connections, mostly by way of after(), which runs a
 * handler and then copies the state again. While copyState() works, copying_ is set so that
 * signals and focus changes it causes itself are not taken for the user's. loadOutfileformWindow()
 * must run before the dialog can appear, since it makes the window and hooks showState() into the
 * dialog.
 */
#include "plot/outfileform.h"

#include "shared/mainwindowstate.h"
#include "files/filedialogform.h"
#include "plot/outfiledialog.h"
#include "platform/files.h"
#include "shared/outfilelists.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "platform/windowplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace files {

namespace {

namespace f = outfileform;
using f::DialogControl;
using namespace filedialogform;

// Codes as translateKeyEvent() delivers them and Form_KeyDown() takes them, not Qt::Key values.
constexpr int16_t keyEnter = 13, keyEsc = 27;
// This entry exists only in the shown list, never in f::Dir1.items, so with it the list rows run
// one ahead of the items.
const std::string parentFolderEntry = "[..]";

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

// The folder list shows the way up first, unless it stands at a drive's root.
bool hasParentEntry() {
    return f::Dir1.path.size() > 3;
}

// Cuts at the last backslash but keeps the one that belongs to a root: C:\A\B gives C:\A, while
// C:\A has its backslash at index 2 and gives the three characters C:\. A path without a backslash
// comes back unchanged.
std::string parentFolder(const std::string& path) {
    const size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? path : path.substr(0, cut <= 2 ? 3 : cut);
}

std::string childFolder(const std::string& path, const std::string& name) {
    return path.size() == 3 ? path + name : path + "\\" + name;
}

// Holds widgets and no dialog data of its own. Whatever must outlast a refresh has to be in the
// state, because the next copyState() overwrites the widgets.
class OutfileWindow : public QWidget {
  public:
    OutfileWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint) {
        setObjectName("outfileform");
        Label1 = label(this, "Label1");
        Label2 = label(this, "Label2");
        Label3 = label(this, "Label3");
        outnaambox = lineEdit(this, "outnaambox");
        File1 = new QListWidget(this);
        File1->setObjectName("File1");
        Drive1 = new QComboBox(this);
        Drive1->setObjectName("Drive1");
        Dir1 = new QListWidget(this);
        Dir1->setObjectName("Dir1");
        okbutton = button(this, "okbutton");
        QFont bold = okbutton->font();
        bold.setBold(true);
        okbutton->setFont(bold);
        annuleerbutton = button(this, "annuleerbutton");
        nieuweklantframe = new QGroupBox(this);
        nieuweklantframe->setObjectName("nieuweklantframe");
        clientnametext = lineEdit(nieuweklantframe, "clientnametext");
        nieuweklantbutton = button(nieuweklantframe, "nieuweklantbutton");
        exportoptionsframe = new QGroupBox(this);
        exportoptionsframe->setObjectName("exportoptionsframe");
        outtypelabel = label(exportoptionsframe, "outtypelabel");
        outformaat = combo(exportoptionsframe, "outformaat");
        outkadercheck = new QCheckBox(exportoptionsframe);
        outkadercheck->setObjectName("outkadercheck");
        outresolulabel = label(exportoptionsframe, "outresolulabel");
        outresolubox = combo(exportoptionsframe, "outresolubox");
        outcompatlabel = label(exportoptionsframe, "outcompatlabel");
        outcompatbox = combo(exportoptionsframe, "outcompatbox");
        outlangstfiguurlabel = label(exportoptionsframe, "outlangstfiguurlabel");
        outlangstfiguurbox = lineEdit(exportoptionsframe, "outlangstfiguurbox");

        // textEdited comes only from the user's typing, not from setText(), so the three text
        // fields need no copying_ test.
        connect(outnaambox, &QLineEdit::textEdited, this,
                [this](const QString& text) { after([text] { f::setNameText(platform::nameFromQString(text)); }); });
        connect(outlangstfiguurbox, &QLineEdit::textEdited, this, [this](const QString& text) {
            after([text] { f::setLongestFigureText(platform::fromQString(text)); });
        });
        connect(clientnametext, &QLineEdit::textEdited, this, [this](const QString& text) {
            after([text] { f::setClientNameText(platform::nameFromQString(text)); });
        });
        // currentRowChanged also fires when code fills the list or moves the row, hence the
        // copying_ test. Row -1 means that no row is current and is not passed on.
        connect(File1, &QListWidget::currentRowChanged, this, [this](int row) {
            if (copying_ || row < 0) return;
            after([row] { f::setFileIndex(row); });
        });
        connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            // The row number is taken here, before after() runs, because the refresh that follows
            // the handler rebuilds the list and the item may no longer exist.
            const int row = Dir1->row(item);
            after([row] {
                if (hasParentEntry() && row == 0) {
                    f::setFolder(parentFolder(f::Dir1.path));
                    return;
                }
                const size_t k = static_cast<size_t>(row - (hasParentEntry() ? 1 : 0));
                if (k < f::Dir1.items.size()) f::setFolder(childFolder(f::Dir1.path, f::Dir1.items[k]));
            });
        });
        // activated reports only the user's choice, not setCurrentIndex(), so the combo boxes can
        // be filled in copyState() without a handler running.
        connect(Drive1, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setDriveIndex(index); }); });
        connect(outformaat, QOverload<int>::of(&QComboBox::activated), this,
                [this](int index) { after([index] { f::setTypeRow(static_cast<int16_t>(index)); }); });
        // This choice and the next one only store the index. No handler runs and the window is not
        // refreshed.
        connect(outresolubox, QOverload<int>::of(&QComboBox::activated), this,
                [](int index) { files::outresolubox.listIndex = static_cast<int16_t>(index); });
        connect(outcompatbox, QOverload<int>::of(&QComboBox::activated), this,
                [](int index) { files::outcompatbox.listIndex = static_cast<int16_t>(index); });
        // clicked is used rather than toggled, because toggled would also answer the setChecked()
        // in copyState().
        connect(outkadercheck, &QCheckBox::clicked, this,
                [this](bool checked) { after([checked] { f::setBoxChecked(checked); }); });
        connect(okbutton, &QPushButton::clicked, this, [this] { after(f::okbutton_Click); });
        connect(annuleerbutton, &QPushButton::clicked, this, [this] { after(f::annuleerbutton_Click); });
        connect(nieuweklantbutton, &QPushButton::clicked, this, [this] { after(f::nieuweklantbutton_Click); });
        // findChildren() searches all levels, so the controls inside the two group boxes get the
        // filter too. The loop has to stay after the last control is made, or a later one would
        // keep Enter and Esc to itself.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        platform::registerFormWindow(f::formId, this);
    }

    // Brings every control up to the dialog's state and shows or hides the window by it.
    void copyState() {
        // From here until the flag is cleared, row changes in File1, focus losses and activation
        // changes are ignored. Without it a refresh could call handlers that start another
        // refresh.
        copying_ = true;
        setWindowTitle(platform::toQString(f::form.caption));
        // The state's size includes the window frame, but setFixedSize() sets the area inside it,
        // so the frame's part comes off first. The lower limit of one pixel keeps the size valid
        // when the state holds none yet.
        setFixedSize(std::max(1, px(f::form.width - nonClientWidth)), std::max(1, px(f::form.height - nonClientHeight)));
        platform::placeWindow(this, QPoint(px(f::form.left), px(f::form.top)));
        // Pairs each widget with the state that places it. A control left out of this table would
        // never follow its state.
        const std::pair<QWidget*, const DialogControl*> controls[] = {
            {Label1, &f::Label1},
            {Label2, &f::Label2},
            {Label3, &f::Label3},
            {outnaambox, &f::outnaambox},
            {File1, &f::File1.control},
            {Drive1, &f::Drive1.control},
            {Dir1, &f::Dir1.control},
            {okbutton, &f::okbutton},
            {annuleerbutton, &f::annuleerbutton},
            {nieuweklantframe, &f::nieuweklantframe},
            {clientnametext, &f::clientnametext},
            {nieuweklantbutton, &f::nieuweklantbutton},
            {exportoptionsframe, &f::exportoptionsframe},
            {outtypelabel, &f::outtypelabel},
            {outformaat, &f::outformaatControl},
            {outkadercheck, &f::outkadercheckControl},
            {outresolulabel, &f::outresolulabel},
            {outresolubox, &f::outresoluboxControl},
            {outcompatlabel, &f::outcompatlabel},
            {outcompatbox, &f::outcompatboxControl},
            {outlangstfiguurlabel, &f::outlangstfiguurlabel},
            {outlangstfiguurbox, &f::outlangstfiguurbox}};
        for (const auto& [w, state] : controls) {
            // Has to be read before place(), since Qt takes the focus away from a widget that gets
            // disabled. The window then takes the focus itself, so that keys still arrive through
            // keyPressEvent().
            const bool focused = w->hasFocus();
            place(w, *state);
            if (focused && !w->isEnabled()) setFocus();
        }
        for (const auto& [l, state] : {std::pair{Label1, &f::Label1}, std::pair{Label2, &f::Label2},
                                       std::pair{Label3, &f::Label3}, std::pair{outtypelabel, &f::outtypelabel},
                                       std::pair{outresolulabel, &f::outresolulabel},
                                       std::pair{outcompatlabel, &f::outcompatlabel},
                                       std::pair{outlangstfiguurlabel, &f::outlangstfiguurlabel}})
            l->setText(platform::toQString(state->caption));
        // The folder list shows the folder's sub-folders: the caption above it names the folder
        // itself.
        const QString folder = platform::toQString(platform::shownPath(f::Dir1.path));
        // Comes after the loop that sets the captions, because it replaces the plain caption of
        // Label3. With an empty path that caption stays.
        if (!f::Dir1.path.empty()) showFolder(Label3, f::Label3.caption, f::Dir1.path);
        for (const auto& [b, state] : {std::pair{okbutton, &f::okbutton},
                                       std::pair{annuleerbutton, &f::annuleerbutton},
                                       std::pair{nieuweklantbutton, &f::nieuweklantbutton}})
            b->setText(platform::toQString(state->caption));
        nieuweklantframe->setTitle(platform::toQString(f::nieuweklantframe.caption));
        outkadercheck->setText(platform::toQString(f::outkadercheckControl.caption));
        // Only the value 1 shows a tick; any other value shows the box empty.
        outkadercheck->setChecked(files::outkadercheck == 1);
        setText(outnaambox, f::outnaambox.caption);
        setText(clientnametext, f::clientnametext.caption);
        setText(outlangstfiguurbox, f::outlangstfiguurbox.caption);
        fillList(File1, f::File1.items);
        // The row is set only when it differs. A listIndex of -1 leaves no row current.
        if (File1->currentRow() != f::File1.listIndex) File1->setCurrentRow(f::File1.listIndex);
        // Works on a copy, so that the parent entry does not get into f::Dir1.items and shift the
        // indexes used by the click handler.
        std::vector<std::string> folders = f::Dir1.items;
        if (hasParentEntry()) folders.insert(folders.begin(), parentFolderEntry);
        fillList(Dir1, folders);
        Dir1->setToolTip(folder);
        fillCombo(Drive1, filedialogform::shownDriveEntries(f::Drive1.items), f::Drive1.listIndex);
        fillCombo(outformaat, files::outformaat.entries, files::outformaat.listIndex);
        fillCombo(outresolubox, files::outresolubox.entries, files::outresolubox.listIndex);
        fillCombo(outcompatbox, files::outcompatbox.entries, files::outcompatbox.listIndex);
        // Cleared before the window is shown, because changeEvent() must see the activation that
        // follows in order to set activeFormId.
        copying_ = false;
        // Acts only when the widget and the state disagree. A refresh of a window that is already
        // open therefore neither raises it again nor moves the focus back to the name box.
        if (f::form.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
            outnaambox->setFocus();
        } else if (!f::form.visible && isVisible()) {
            hide();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // True swallows the key here; false lets the focused control have it as usual.
        if (event->type() == QEvent::KeyPress) return keyEvent(watched, static_cast<QKeyEvent*>(event));
        // A focus loss during a refresh comes from the placing of controls, not from the user
        // leaving the field. The event itself is always passed on, since the control needs it too.
        if (event->type() == QEvent::FocusOut && !copying_) {
            if (watched == outnaambox) after(f::outnaambox_LostFocus);
            if (watched == outlangstfiguurbox) after(f::outlangstfiguurbox_LostFocus);
        }
        return QWidget::eventFilter(watched, event);
    }

    // Reached when the window itself has the focus or when a child ignored the key. Enter and Esc
    // pressed in a child were already used up by eventFilter(), so they are not handled twice.
    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(this, event)) QWidget::keyPressEvent(event);
    }

    // Moving the focus to the OK button takes it off a text field, which makes eventFilter() run
    // that field's LostFocus handler.
    void mousePressEvent(QMouseEvent* event) override {
        after(f::Form_Click);
        okbutton->setFocus();
        QWidget::mousePressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // Starts as true, so the window still closes if the handler breaks off before it gives an
        // answer.
        bool unload = true;
        runTrapped([&unload] { unload = f::Form_Unload(); });
        // The handler refused, so the window stays and shows whatever the handler changed. An
        // accepted close only hides the widget, as WA_DeleteOnClose is not set, and the object
        // stays usable.
        if (!unload) {
            event->ignore();
            copyState();
            return;
        }
        event->accept();
    }

    void changeEvent(QEvent* event) override {
        // The event comes both on gaining and on losing activation; only the gain makes this the
        // active form.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_)
            commands::activeFormId = f::formId;
        QWidget::changeEvent(event);
    }

  private:
    // Runs one of the dialog's handlers and shows what it changed.
    void after(const std::function<void()>& handler) {
        runTrapped(handler);
        // Either condition is enough: a handler that hid the dialog leaves the widget still
        // visible, and one that opened it has only the state set. When both are off there is
        // nothing to show.
        if (isVisible() || f::form.visible) copyState();
    }

    // The form sees every key before the control that has the focus: Enter and Esc are its own.
    bool keyEvent(QObject* watched, QKeyEvent* event) {
        const int16_t code = static_cast<int16_t>(platform::translateKeyEvent(*event).key);
        if (code != keyEnter && code != keyEsc) return false;
        // Read before the handler runs, because Form_KeyDown() may change whether OK is enabled.
        const bool pressesOk = code == keyEnter && f::okbutton.enabled;
        after([code] { f::Form_KeyDown(code); });
        // In the name box Enter counts twice, first as a key for the form and then as a key press
        // for the field, in that order. The handlers are separate after() calls, so the window is
        // refreshed between them.
        if (code == keyEnter && watched == outnaambox) after([] { f::outnaambox_KeyPress(keyEnter); });
        if (code == keyEnter && !pressesOk && isVisible()) okbutton->setFocus();
        // Reporting the key as used stops the focused button or list from acting on it as well.
        return true;
    }

    // These are children of the window or of its group boxes, and Qt deletes them with their
    // parent. Inside the class the bare names mean the widgets; the state of the same name needs
    // its prefix, as in files::outformaat.
    QLabel *Label1, *Label2, *Label3, *outtypelabel, *outresolulabel, *outcompatlabel, *outlangstfiguurlabel;
    QLineEdit *outnaambox, *clientnametext, *outlangstfiguurbox;
    QListWidget *File1, *Dir1;
    QComboBox *Drive1, *outformaat, *outresolubox, *outcompatbox;
    QCheckBox* outkadercheck;
    QPushButton *okbutton, *annuleerbutton, *nieuweklantbutton;
    QGroupBox *nieuweklantframe, *exportoptionsframe;
    bool copying_ = false;
};

// A QPointer turns null by itself when the window is deleted, so the null tests below hold after a
// reset.
QPointer<OutfileWindow> window;

// Stays hooked after resetOutfileformWindow() and then does nothing.
void showState() {
    if (window) window->copyState();
}

} // namespace

// A repeated call keeps the existing window, sets the hook again and refreshes the widgets.
void loadOutfileformWindow() {
    if (!window) window = new OutfileWindow;
    f::windowHooks.showState = showState;
    window->copyState();
}

void resetOutfileformWindow() {
    delete window.data();
}

QWidget* outfileformWindow() {
    return window.data();
}

} // namespace files
