#include "startup/menustartform.h"

#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "startup/plotterframeform.h"
#include "startup/plotterpanel.h"
#include "render/redraw.h"
#include "render/zoomfit.h"
#include "startup/languagechoice.h"
#include "startup/menustart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

namespace startup {

namespace {

constexpr int16_t menustartFormId = 6;
// The dialog's size counts its border and title bar, which the window system adds; the client
// area keeps room for the plotter panel, the lowest control (bottom at 4155 twips).
constexpr float nonClientWidth = 90, nonClientHeight = 165;

MenustartForm* theForm = nullptr;

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

void place(QWidget* w, float left, float top, float width, float height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void showControl(QWidget* w, const commands::ControlState& state) {
    w->setVisible(state.visible);
    w->setEnabled(state.enabled);
}

// Progress lines end in CR LF; the box breaks lines on the LF alone.
QString boxText(const std::string& caption) {
    QString text = platform::toQString(caption);
    text.replace("\r\n", "\n");
    return text;
}

void showStateHook() {
    if (theForm) theForm->showState();
}

void endProgramHook(int code) {
    QCoreApplication::exit(code);
}

} // namespace

MenustartForm::MenustartForm()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    theForm = this;
    setObjectName("menustart");
    setFixedSize(px(menustartWidth - nonClientWidth), px(menustartHeight - nonClientHeight));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont title = font();
    title.setPointSize(24);
    // The title's font is narrower on the design's system: a wider one is made smaller to fit.
    while (title.pointSize() > 12 && QFontMetrics(title).horizontalAdvance("Quillomark") > px(2535))
        title.setPointSize(title.pointSize() - 1);
    Label1->setFont(title);
    place(Label1, 360, 165, 2535, 570);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    place(Label2, 4380, 600, 2055, 255);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    place(Label3, 4380, 240, 2055, 255);
    kleurbox = new QLabel(this);
    place(kleurbox, 3240, 240, 255, 255);
    Picture1 = new QLabel(this);
    Picture1->setAlignment(Qt::AlignCenter);
    place(Picture1, 780, 1200, 1560, 1080);

    // The Setup frame and its Language button are wider than designed (2535 and 2295 twips), so
    // "Language / Taal / Sprache" shows whole in the window font; the frame still ends before
    // the language list.
    setupframe = new QGroupBox(this);
    setupframe->setObjectName("setupframe");
    place(setupframe, 240, 2400, 2745, 1215);
    plotterbutton = new QPushButton(setupframe);
    place(plotterbutton, 345, 240, 1935, 375);
    Taalbutton = new QPushButton(setupframe);
    place(Taalbutton, 120, 720, 2505, 375);

    infobox = new QPlainTextEdit(this);
    infobox->setReadOnly(true);
    infobox->setObjectName("infobox");
    place(infobox, 3480, 1080, 2295, 1455);
    taalinfolabel = new QLabel(this);
    taalinfolabel->setObjectName("taalinfolabel");
    place(taalinfolabel, 3000, 1680, 1575, 255);
    talen = new QListWidget(this);
    talen->setObjectName("talen");
    place(talen, 3000, 1920, 675, 1230);

    startbutton = new QPushButton(this);
    startbutton->setObjectName("startbutton");
    startbutton->setAutoDefault(true);
    place(startbutton, 5160, 3540, 1215, 495);

    Plotterframe = new plot::PlotterframeForm(this);
    // Wider than designed (4275), so its labels keep their whole texts beside the lists.
    place(Plotterframe, 240, 900, 4755, 3255);
    // Opaque, as it covers the logo and the Setup frame while open.
    Plotterframe->setAutoFillBackground(true);
    Plotterframe->afterHandler = [this] { showState(); };

    connect(startbutton, &QPushButton::clicked, this, [this] { afterEvent(startbutton_Click); });
    connect(Taalbutton, &QPushButton::clicked, this, [this] { afterEvent(Taalbutton_Click); });
    connect(plotterbutton, &QPushButton::clicked, this, [this] { afterEvent(plot::plotterbutton_Click); });
    // A choice refills the list through the reset, so it runs once the list's own event is over.
    auto choose = [this](QListWidgetItem* item) {
        const int16_t row = static_cast<int16_t>(talen->row(item));
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                // A double click also activates: the list is closed by then.
                if (!startup::talen.visible || row >= static_cast<int>(startup::talen.entries.size())) return;
                afterEvent([row] { plot::selectListEntry(startup::talen, row); });
            },
            Qt::QueuedConnection);
    };
    connect(talen, &QListWidget::itemClicked, this, choose);
    connect(talen, &QListWidget::itemActivated, this, choose);
    // The dialog sees Esc before its controls do, except in an open drop-down list (the plotter
    // panel's): eventFilter lets Esc close that list alone.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] { afterEvent([] { menustart_KeyPress(27); }); });
    qApp->installEventFilter(this);

    menustartHooks.showState = showStateHook;
    menustartHooks.loadMainWindow = loadMainWindowHook;
    menustartHooks.showMainWindow = showMainWindowHook;
    menustartHooks.endProgram = endProgramHook;
    platform::registerFormWindow(menustartFormId, this);
    showState();
}

MenustartForm::~MenustartForm() {
    qApp->removeEventFilter(this);
    if (theForm == this) {
        theForm = nullptr;
        menustartHooks.showState = nullptr;
        menustartHooks.endProgram = nullptr;
    }
}

template <class Handler> void MenustartForm::afterEvent(Handler handler) {
    handler();
    showState();
}

void MenustartForm::loadPictures() {
    for (auto [label, name] : {std::pair<QLabel*, const char*>{kleurbox, "pictures/kleurbox.bmp"},
                               {Picture1, "pictures/logo.png"}})
        if (QFile::exists(name)) label->setPixmap(QPixmap(name));
    picturesLoaded_ = true;
}

void MenustartForm::showState() {
    if (showing_) return;
    showing_ = true;
    if (!picturesLoaded_ && !platform::programFolder.empty()) loadPictures();
    setWindowTitle(platform::toQString(menustartCaption));
    move(px(menustartLeft), px(menustartTop));
    Label1->setText(platform::toQString(startup::Label1.caption));
    Label2->setText(platform::toQString(startup::Label2.caption));
    Label3->setText(platform::toQString(startup::Label3.caption));
    showControl(kleurbox, startup::kleurbox);
    showControl(Picture1, startup::Picture1);
    setupframe->setTitle(platform::toQString(startup::setupframe.caption));
    showControl(setupframe, startup::setupframe);
    plotterbutton->setText(platform::toQString(startup::plotterbutton.caption));
    showControl(plotterbutton, startup::plotterbutton);
    Taalbutton->setText(platform::toQString(startup::Taalbutton.caption));
    showControl(Taalbutton, startup::Taalbutton);
    const QString text = boxText(startup::infobox.caption);
    if (infobox->toPlainText() != text) {
        infobox->setPlainText(text);
        infobox->verticalScrollBar()->setValue(infobox->verticalScrollBar()->maximum());
    }
    showControl(infobox, startup::infobox);
    taalinfolabel->setText(platform::toQString(startup::taalinfolabel.caption));
    showControl(taalinfolabel, startup::taalinfolabel);
    {
        const QSignalBlocker quiet(talen);
        talen->clear();
        for (const std::string& entry : startup::talen.entries) talen->addItem(platform::toQString(entry));
        talen->setCurrentRow(startup::talen.listIndex);
    }
    talen->setVisible(startup::talen.visible);
    talen->setEnabled(startup::talen.enabled);
    startbutton->setText(platform::toQString(startup::startbutton.caption));
    showControl(startbutton, startup::startbutton);
    Plotterframe->showState();
    Plotterframe->raise();
    if (isVisible() != menustartVisible) setVisible(menustartVisible);
    if (menustartFocus == "startbutton") startbutton->setFocus();
    if (menustartFocus == "talen") talen->setFocus();
    menustartFocus.clear();
    if (isVisible()) repaint();
    showing_ = false;
}

void MenustartForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !showing_) menustart_Activate();
}

bool MenustartForm::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers an Esc to the window's short-cuts before the open list sees it: the list takes it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        if (QWidget* popup = QApplication::activePopupWidget())
            if (auto* box = qobject_cast<QComboBox*>(popup->parentWidget()); box && box->window() == this) {
                box->hidePopup();
                event->accept();
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void MenustartForm::focusInEvent(QFocusEvent* event) {
    menustart_GotFocus();
    QWidget::focusInEvent(event);
}

void MenustartForm::closeEvent(QCloseEvent* event) {
    menustart_Unload();
    event->accept();
}

void MenustartForm::loadMainWindowHook() {
    if (!theForm) return;
    theForm->mainWindow_.reset();
    theForm->mainWindow_ = std::make_unique<commands::QuillomarkForm>();
    // A window the window system cannot make is the program's failure 480.
    if (!theForm->mainWindow_->winId()) platform::raiseError(platform::errNoPictureMemory);
    theForm->mainWindow_->Form_Load();
}

void MenustartForm::showMainWindowHook() {
    if (!theForm || !theForm->mainWindow_) return;
    theForm->mainWindow_->show();
    QCoreApplication::processEvents();
}

} // namespace startup
