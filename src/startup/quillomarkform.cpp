/*
 * Shows the program's main window from state kept in globals. The constructor makes a widget for
 * each entry of mainWindowControls and an action for each menu item, and connects them to
 * handlers. An event stores its value in the state or passes it to deliverInput, the handler
 * changes the state, and showState copies the result back to the widgets, so widgets are not set
 * directly by handlers. Code without access to the window reaches it through mainWindowHooks,
 * which go by theForm. Form_Load runs after the constructor, since it puts pictures into boxes
 * that must exist.
 */
#include "startup/quillomarkform.h"

#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "commands/debugboxform.h"
#include "commands/mainwindowlayout.h"
#include "startup/mainwindowload.h"
#include "commands/menuitems.h"
#include "shared/commandwidth.h"
#include "shared/messages.h"
#include "commands/paletteclicks.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "commands/windowinput.h"
#include "shared/windowsettings.h"
#include "files/filehaalform.h"
#include "commands/colourchooserform.h"
#include "text/fontviewform.h"
#include "text/fontsubstformwindow.h"
#include "text/fontviewformwindow.h"
#include "text/multilineformwindow.h"
#include "plot/outfileform.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/events.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/programpictures.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "trace/scanformwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>

namespace commands {

// A frame, picture box or label of the window: its background, border, picture, caption and
// the clicks and moves its handlers want.
class ControlBox : public QWidget {
  public:
    // state_ is a reference, not a copy: a repaint shows the current state without being told of
    // changes, and the state must outlive the box.
    ControlBox(const ControlState& state, QWidget* parent) : QWidget(parent), state_(state) {}

    // onClick runs when the button is released inside the box, onPress as soon as it goes down.
    // onMove also needs mouse tracking if it is to run with no button held.
    std::function<void()> onClick;
    std::function<void(QMouseEvent*)> onPress;
    std::function<void()> onMove;
    QPixmap picture;
    bool crossed = false;         // a box crossed by two lines (no colour)
    bool centredCaption = false;
    bool shortCaption = false;    // a label whose caption is not drawn (frames)
    const std::array<LineControl, 3>* lines = nullptr; // a ruler frame's lines, in twips
    std::function<void(QPainter&)> extra;

  protected:
    // Painted from back to front: the background, the picture, the cross and lines, the extra
    // drawing, then the caption and the border, so that a picture that fills the box cannot cover
    // those last two.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), toColour(state_.backColour));
        if (!picture.isNull()) {
            // The picture keeps its proportions and is centred: one of 32 by 32 in a box of 24 by
            // 20 becomes 20 by 20 and starts at x = 2.
            const QPixmap scaled = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        }
        if (crossed) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(0, 0, width() - 1, height() - 1);
            p.drawLine(0, height() - 1, width() - 1, 0);
        }
        if (lines) {
            const float tpp = twipsPerPixel;
            for (const LineControl& l : *lines) {
                if (!l.visible) continue;
                p.setPen(QPen(toColour(l.colour), 1));
                // Line positions are in twips; at 15 twips to the pixel an end at 150 is drawn at
                // pixel 10.
                p.drawLine(QPointF(l.x1 / tpp, l.y1 / tpp), QPointF(l.x2 / tpp, l.y2 / tpp));
            }
        }
        if (extra) extra(p);
        if (!state_.caption.empty() && !shortCaption) {
            p.setPen(toColour(state_.foreColour));
            p.drawText(rect(), (centredCaption ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap,
                       platform::toQString(state_.caption));
        }
        if (state_.borderStyle == 1) {
            p.setPen(QPen(Qt::black, 1));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle it is
            // given, so the rectangle is made one pixel smaller to keep them visible.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (onPress) onPress(e);
        // Accepting the press keeps it from passing to the parent and makes this box receive the
        // release that onClick waits for.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Moving off the box before letting go cancels the click.
        if (onClick && rect().contains(e->position().toPoint())) onClick();
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (onMove) onMove();
        QWidget::mouseMoveEvent(e);
    }

  public:
    // Red is in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue.
    static QColor toColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

  private:
    const ControlState& state_;
};

namespace {

QuillomarkForm* theForm = nullptr;

// The rulers' numbers and unit names.
QFont rulerNumberFont() {
    QFont font("DejaVu Serif");
    font.setPointSizeF(6.75);
    return font;
}

// A ruler label in the ruler font, made smaller (down to 5 points) until its text fits the room.
void fitToRulerWidth(QLabel* label, int room) {
    QFont font = rulerNumberFont();
    // Starts at 6.75 points and goes down by 0.25, so at most seven steps. The label's text must
    // be set before the call, because the text is what gets measured.
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(label->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

// Menus whose items can be highlighted while disabled, as keyboard navigation and reopening the
// last menu item need.
class MenuStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Disabled items can then still be the active one, which openMenuItem relies on when it
        // highlights an item that is disabled at the moment.
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The part of the window's outer frame on the left and at the bottom that the layout's canvas
// origin counts in (a 4-pixel border and the canvas's 2-pixel inset in the window's design).
// The window reports its outer rectangle with this frame around its client area, whatever the
// window manager draws, so that the cursor mapping lands on the canvas's pixels.
constexpr int frameLeft = 6, frameBottom = 2;

int whole(double v) {
    return static_cast<int>(std::lround(v));
}

// A menu item as the menu shows it. A caption that ends in a column naming the item's fixed key
// ("Exit               F8" with F8) has that column drawn as the menu's own key column, where
// the key would otherwise show a second time.
QString menuItemText(const MenuControl& item) {
    const QString caption = platform::toQString(item.caption);
    if (item.accelerator.empty()) return caption;
    const QString key = QKeySequence(QString::fromStdString(item.accelerator)).toString(QKeySequence::NativeText);
    const QString trimmed = caption.trimmed();
    // The space in front of the key is required, so a caption whose last word merely ends in the
    // same letters is left whole.
    if (!trimmed.endsWith(" " + key)) return caption;
    // For "Exit               F8" the key's two characters are cut off, the spaces trimmed and a
    // tab put in, giving "Exit", tab, "F8".
    return trimmed.chopped(key.size()).trimmed() + '\t' + key;
}

void hookShowState() {
    if (theForm) theForm->showState();
}

int mouseButtons(Qt::MouseButtons b) {
    // The held buttons add up, so left and right together give 3. mouseButton uses the same values
    // for the one button that caused an event, and 0 for other buttons.
    return (b & Qt::LeftButton ? 1 : 0) + (b & Qt::RightButton ? 2 : 0) + (b & Qt::MiddleButton ? 4 : 0);
}

int mouseButton(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

// The canvas's mouse event with where the pointer was on the screen when it happened.
platform::InputEvent onScreen(platform::InputEvent input, const QMouseEvent& e) {
    input.onScreen = true;
    input.screenX = e.globalPosition().x();
    input.screenY = e.globalPosition().y();
    return input;
}

} // namespace

QuillomarkForm* QuillomarkForm::instance() {
    return theForm;
}

QuillomarkForm::QuillomarkForm() {
    // Set before the hooks are installed, since they find the window through this pointer and do
    // nothing while it is null.
    theForm = this;
    setWindowTitle("Quillomark");
    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    // The controls come first, because connectHandlers uses the pointers that buildControls fills
    // in.
    buildControls();
    buildMenus();
    connectHandlers();
    mainWindowHooks.showState = hookShowState;
    mainWindowHooks.applySize = [] {
        if (theForm) theForm->applySize();
    };
    // Moves the command label alone, without the cost of a full showState, and leaves it untouched
    // when it is already in place.
    placeCommandLabel = [] {
        if (theForm == nullptr) return;
        const ControlState& s = commands::commandbox;
        const QRect r(s.left, s.top, s.width, s.height);
        if (theForm->commandbox->geometry() != r) theForm->commandbox->setGeometry(r);
    };
    mainWindowHooks.applyState = [] {
        if (theForm) theForm->applyState();
    };
    mainWindowHooks.openMenuItem = [](int16_t menu, int16_t item, int16_t submenuItem) {
        if (theForm) theForm->openMenuItem(menu, item, submenuItem);
    };
    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    showDebugboxWindow = [] {
        if (theForm) theForm->debugbox()->showAndActivate();
    };
    // The message dialog disables the window and gives it back its enabled state and the focus
    // through the registry.
    platform::registerFormWindow(mainFormId, this);
    platform::keepDialogsWithTheirOwners(this);
}

QuillomarkForm::~QuillomarkForm() {
    // The application outlives the window, so the filter and the hooks are taken back here; later
    // calls then find no hook instead of a destroyed window.
    qApp->removeEventFilter(this);
    mainWindowHooks = MainWindowHooks{};
    placeCommandLabel = nullptr;
    showDebugboxWindow = nullptr;
    // A newer window may have put itself in theForm, and then the pointer stays.
    if (theForm == this) theForm = nullptr;
}

// ---- Building

void QuillomarkForm::buildControls() {
    QFont small = font();
    small.setPointSizeF(platform::mainWindowFontPoints);
    for (const NamedControl& c : mainWindowControls()) {
        // A control inside a frame needs the frame's widget as parent, so the table must list a
        // frame before its contents; otherwise at throws.
        QWidget* parent = c.frame.empty() ? client_ : widgets_.at(c.frame);
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::canvas:
            w = tekening = new platform::CanvasWidget(platform::tekening, parent);
            break;
        case ControlKind::xRulerBox:
            w = xlineaalbox = new platform::CanvasWidget(render::xlineaalbox, parent);
            break;
        case ControlKind::yRulerBox:
            w = ylineaalbox = new platform::CanvasWidget(render::ylineaalbox, parent);
            break;
        case ControlKind::horizontalScroll:
            w = tekeningxScroll = new QScrollBar(Qt::Horizontal, parent);
            break;
        case ControlKind::verticalScroll:
            w = tekeningyScroll = new QScrollBar(Qt::Vertical, parent);
            break;
        case ControlKind::dropDownList:
            w = cmlistbox = new QComboBox(parent);
            cmlistbox->setFont(small);
            break;
        case ControlKind::frame:
        case ControlKind::pictureBox:
        case ControlKind::label: {
            auto* box = new ControlBox(*c.control, parent);
            box->setFont(small);
            // Of the three kinds made as a ControlBox, labels alone draw their caption.
            box->shortCaption = c.kind != ControlKind::label;
            w = box;
            break;
        }
        }
        w->setObjectName(QString::fromStdString(c.name));
        widgets_[c.name] = w;
    }

    // The cast is not checked, so a name given here must belong to a frame, picture box or label;
    // a name missing from the table makes at throw.
    auto box = [&](const std::string& name) { return static_cast<ControlBox*>(widgets_.at(name)); };
    xtoolbar = box("xtoolbar");
    ytoolbar = box("ytoolbar");
    fillframe = box("fillframe");
    modezoomframe = box("modezoomframe");
    linenamebox = box("linenamebox");
    selectionframe = box("selectionframe");
    linecolbox = box("linecolbox");
    linecolboxachter = box("linecolboxachter");
    xlineaalframe = box("xlineaalframe");
    ylineaalframe = box("ylineaalframe");
    lineaalmovebox = box("lineaalmovebox");
    togglescrollsbutton = box("togglescrollsbutton");
    openxtoolbutton = box("openxtoolbutton");
    openytoolbutton = box("openytoolbutton");
    openlineaalboxbutton = box("openlineaalboxbutton");
    cminchlabel = box("cminchlabel");
    commandbox = box("commandbox");
    filenamebox = box("filenamebox");
    filesizebox = box("filesizebox");
    Picture100 = box("Picture100");
    resolutielabel = box("resolutielabel");
    closextoolbutton = box("closextoolbutton");
    closextooltextbutton = box("closextooltextbutton");
    xtoolbartextframe = box("xtoolbartextframe");
    compilelabel = box("compilelabel");
    uitlijnlabel = box("uitlijnlabel");
    closeytoolbutton = box("closeytoolbutton");
    owncolorframe = box("owncolorframe");
    pipetkleurbox = box("pipetkleurbox");
    pipetkleurUITbox = box("pipetkleurUITbox");
    filcoldownpg = box("filcoldownpg");
    filcoldown = box("filcoldown");
    folcolup = box("folcolup");
    folcoluppg = box("folcoluppg");
    colornrlabel = box("colornrlabel");
    viewmodelabel = box("viewmodelabel");
    zoomlabel = box("zoomlabel");
    cursorlabelx = box("cursorlabelx");
    cursorlabely = box("cursorlabely");
    totpointslabel = box("totpointslabel");
    linename = box("linename");
    selXlabel = box("selXlabel");
    selYlabel = box("selYlabel");
    Shapepic3 = box("Shapepic3");
    Shapepic4 = box("Shapepic4");
    for (size_t i = 0; i < 9; ++i) {
        topPictures[i] = box("Picture" + std::to_string(i));
        // The tool bar's pictures are numbered from 50, so index i stands for "Picture50" to
        // "Picture58"; connectHandlers adds the same 50 for the click.
        toolPictures[i] = box("Picture" + std::to_string(50 + i));
        xtooltextlabel[i] = box("xtooltextlabel(" + std::to_string(i) + ")");
        xtooltextlabel[i]->centredCaption = true;
    }
    // These numbers have gaps, so the boxes are kept by number and not by position.
    for (int16_t n : {101, 102, 103, 105, 106, 107, 110, 111})
        alignPictures[n] = box("Picture" + std::to_string(n));
    for (size_t i = 0; i < 3; ++i)
        filcolB[i] = box("filcolB(" + std::to_string(i) + ")");
    for (size_t i = 0; i < 14; ++i)
        filcol[i] = box("filcol(" + std::to_string(i) + ")");

    for (ControlBox* b : {closextoolbutton, closextooltextbutton, closeytoolbutton, filcolB[0], pipetkleurUITbox,
                          linecolboxachter})
        b->crossed = true;
    // The frames point to the global line arrays, so moved ruler lines show at the next repaint
    // without being copied.
    xlineaalframe->lines = &xlineaallijn;
    ylineaalframe->lines = &ylineaallijn;
    togglescrollsbutton->extra = [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        const float tpp = twipsPerPixel;
        // In twips: at 15 to the pixel this is a square of 10 pixels, placed 2 pixels in from the
        // corner.
        if (Shape5.visible) p.drawRect(QRectF(30 / tpp, 30 / tpp, 150 / tpp, 150 / tpp));
        if (Line12.visible) p.drawLine(QPointF(2, 2), QPointF(10, 10));
        if (Line13.visible) p.drawLine(QPointF(2, 10), QPointF(10, 2));
    };
    linecolbox->extra = [](QPainter& p) {
        const float tpp = twipsPerPixel;
        // The colour is read at each repaint, so the sample line follows the current drawing
        // colour.
        p.setPen(QPen(ControlBox::toColour(drawkleur.foreColour), 5.0));
        p.drawLine(QPointF(60 / tpp, 180 / tpp), QPointF(180 / tpp, 60 / tpp));
    };
    for (ControlBox* b : {openxtoolbutton, openytoolbutton, openlineaalboxbutton})
        b->extra = [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(QRectF(3, 3, 8, 8));
        };

    const QFont rulerFont = rulerNumberFont();
    for (size_t k = 0; k < xlineaallabel.size(); ++k) {
        xlineaallabel[k] = new QLabel(xlineaalbox);
        ylineaallabel[k] = new QLabel(ylineaalbox);
        for (QLabel* l : {xlineaallabel[k], ylineaallabel[k]}) {
            l->setFont(rulerFont);
            // Mouse events pass through the labels to the ruler underneath, so a click on a number
            // counts as a click on the ruler.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    // The loop variable is a reference to the array's pointer; a plain copy would leave the array
    // unfilled.
    for (QLabel*& l : panellabel) {
        l = new QLabel(tekening);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
    }
    tekening->setFocusPolicy(Qt::StrongFocus);
    // Moves arrive with no button held too: they keep the cursor labels and ruler ticks current.
    tekening->setMouseTracking(true);
    for (QWidget* w : {static_cast<QWidget*>(xlineaalbox), static_cast<QWidget*>(ylineaalbox), client_})
        w->installEventFilter(this);
}

// The pictures lie in the program folder, which is current once the load runs.
void QuillomarkForm::loadPictures() {
    // The cast gives null for the canvas, the rulers, the scroll bars and the list, which hold no
    // picture. A box whose picture is null paints none.
    for (const NamedControl& c : mainWindowControls())
        if (auto* b = dynamic_cast<ControlBox*>(widgets_.at(c.name))) b->picture = platform::programPicture(c.name);
    setWindowIcon(QIcon(platform::programPicturePath("quillomark")));
}

// Nine menus of item actions; a submenu hangs on its parent item. A "-" caption makes a
// separator that keeps its index.
void QuillomarkForm::buildMenus() {
    // Pairs each list of menu state with the list of its actions. The state list's address becomes
    // the key in actions_, so look-ups need the global list itself and not a copy.
    const std::pair<const std::vector<MenuControl>*, std::vector<QAction*>*> arrays[] = {
        {&commands::filemenuitem, &filemenuitem},       {&commands::schermmenuItem, &schermmenuItem},
        {&commands::figuurmenuItem, &figuurmenuItem},   {&commands::tekenmenuitem, &tekenmenuitem},
        {&commands::editmenuItem, &editmenuItem},       {&commands::lijnmenuItem, &lijnmenuItem},
        {&commands::tekstmenuitem, &tekstmenuitem},     {&commands::ComplexmenuItem, &ComplexmenuItem},
        {&commands::ExtramenuItem, &ExtramenuItem},     {&commands::recentfileitem, &recentfileitem},
        {&commands::gridmenuItem, &gridmenuItem},       {&commands::VolgordeMenuItem, &VolgordeMenuItem},
        {&commands::overlaymenuitem, &overlaymenuitem}, {&commands::bitmapmenuitem, &bitmapmenuitem},
        {&commands::optimizeMenuItem, &optimizeMenuItem}, {&commands::outlijnmenuItem, &outlijnmenuItem},
    };
    for (const auto& [items, actions] : arrays)
        actions_[items] = actions;

    auto* style = new MenuStyle;
    // setStyle does not take ownership of a style, so the window is made its parent and deletes
    // it.
    style->setParent(this);
    std::map<const std::vector<MenuControl>*, QMenu*> parents;
    for (const MenuBarMenu& m : commands::menuBar()) {
        QMenu* menu = menuBar()->addMenu(platform::toQString(m.title->caption));
        menu->setStyle(style);
        menus_.push_back(menu);
        parents[m.items] = menu;
        std::vector<QAction*>& actions = *actions_.at(m.items);
        for (size_t i = 0; i < m.items->size(); ++i) {
            // The text stays empty here; showMenus fills in caption, check mark, enabling and
            // visibility from the state.
            QAction* a = menu->addAction(QString());
            const int16_t index = static_cast<int16_t>(i);
            const std::vector<MenuControl>* items = m.items;
            // The list's address and the index are captured by value, because the loop's variables
            // are gone when the action is triggered.
            connect(a, &QAction::triggered, this, [this, items, index] {
                mainMenuItem_Click(*items, index);
                showState();
            });
            const std::string& key = (*m.items)[i].accelerator;
            if (!key.empty()) a->setShortcut(QKeySequence(QString::fromStdString(key)));
            // Separators are added too, so an action's position equals its item's index in the
            // state.
            actions.push_back(a);
        }
    }
    for (const Submenu& s : commands::submenus()) {
        // The parent actions were made by the loop above, so submenus can be attached only after
        // it.
        QAction* parentItem = actions_.at(s.parentMenu)->at(static_cast<size_t>(s.parentItem));
        auto* sub = new QMenu(this);
        sub->setStyle(style);
        parentItem->setMenu(sub);
        // The item that opens a submenu runs its own command too, as it opens.
        const std::vector<MenuControl>* parentItems = s.parentMenu;
        const int16_t parentIndex = s.parentItem;
        connect(sub, &QMenu::aboutToShow, this, [this, parentItems, parentIndex] {
            mainMenuItem_Click(*parentItems, parentIndex);
            showState();
        });
        std::vector<QAction*>& actions = *actions_.at(s.items);
        for (size_t i = 0; i < s.items->size(); ++i) {
            QAction* a = sub->addAction(QString());
            const int16_t index = static_cast<int16_t>(i);
            const std::vector<MenuControl>* items = s.items;
            connect(a, &QAction::triggered, this, [this, items, index] {
                submenuItem_Click(*items, index);
                showState();
            });
            actions.push_back(a);
        }
    }
}

void QuillomarkForm::connectHandlers() {
    // Wraps a handler so that its changes to the state are shown straight after it. The box keeps
    // its own copy of the handler, which outlives this function.
    auto click = [this](ControlBox* b, std::function<void()> handler) {
        b->onClick = [this, handler] {
            handler();
            showState();
        };
    };
    for (int16_t i = 0; i < 9; ++i) {
        click(topPictures[static_cast<size_t>(i)], [i] { Picture_Click(i); });
        click(toolPictures[static_cast<size_t>(i)], [i] { Picture_Click(static_cast<int16_t>(50 + i)); });
        click(xtooltextlabel[static_cast<size_t>(i)], [i] { xtooltextlabel_Click(i); });
    }
    for (auto& [n, b] : alignPictures) {
        // The number is copied to an ordinary variable, because a structured binding cannot be
        // captured by a lambda before C++20.
        const int16_t picture = n;
        click(b, [picture] { Picture_Click(picture); });
    }
    // While the debug window shows, the first two buttons probe the pixel under the mouse.
    for (ControlBox* b : {topPictures[0], topPictures[1]})
        b->onPress = [this, b](QMouseEvent* e) {
            // With the debug window closed the press does nothing, and the release still runs the
            // picture's click.
            if (!debugboxVisible) return;
            // One image of the box is taken for the whole probe. pixelAt refers to it, so it is
            // valid during this call alone.
            const QImage shot = b->grab().toImage();
            const auto pixelAt = [&shot](int32_t x, int32_t y) -> int32_t {
                if (!shot.valid(x, y)) return -1;
                const QRgb c = shot.pixel(x, y);
                // Packs the colour the way toColour takes it apart: red 255, green 128, blue 0
                // gives 255 + 256 * 128 = 33023. A position outside the image gives -1.
                return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
            };
            debugPixelProbe(pixelAt, e->position().x(), e->position().y());
            showState();
        };
    click(closextoolbutton, closextoolbutton_Click);
    click(closextooltextbutton, closextooltextbutton_Click);
    click(closeytoolbutton, closeytoolbutton_Click);
    click(openxtoolbutton, openxtoolbutton_Click);
    click(openytoolbutton, openytoolbutton_Click);
    click(openlineaalboxbutton, openlineaalboxbutton_Click);
    click(togglescrollsbutton, togglescrollsbutton_Click);
    for (int16_t i = 0; i < 14; ++i) {
        click(filcol[static_cast<size_t>(i)], [i] { filcol_Click(i); });
        // Tracking makes the colour boxes report moves with no button held, so hovering is enough
        // to run the handler.
        filcol[static_cast<size_t>(i)]->setMouseTracking(true);
        filcol[static_cast<size_t>(i)]->onMove = [this, i] {
            filcol_MouseMove(i);
            showState();
        };
    }
    for (int16_t i = 0; i < 3; ++i)
        click(filcolB[static_cast<size_t>(i)], [i] { filcolB_Click(i); });
    click(pipetkleurbox, pipetkleurbox_Click);
    click(pipetkleurUITbox, pipetkleurUITbox_Click);
    click(filcoldown, filcoldown_Click);
    click(filcoldownpg, filcoldownpg_Click);
    click(folcolup, folcolup_Click);
    click(folcoluppg, folcoluppg_Click);
    for (auto [b, handler] : {std::pair<ControlBox*, void (*)()>{linecolbox, linecolbox_MouseMove},
                              {pipetkleurbox, pipetkleurbox_MouseMove}}) {
        b->setMouseTracking(true);
        b->onMove = [this, handler] {
            handler();
            showState();
        };
    }
    // activated comes from a choice by the user and not from setCurrentIndex, so showState cannot
    // set off this handler. The index is stored first, for the handler to read.
    connect(cmlistbox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        commands::cmlistbox.listIndex = static_cast<int16_t>(index);
        cmlistbox_Click();
        showState();
    });
    // A bar reports its value when the user lets it go, not while the slider is dragged: the
    // change handler moves the cursor into the canvas.
    tekeningxScroll->setTracking(false);
    tekeningyScroll->setTracking(false);
    connect(tekeningxScroll, &QScrollBar::valueChanged, this, [this](int v) {
        // The new value goes into the state before the handler runs; otherwise the showState that
        // follows would move the bar back.
        commands::tekeningxScroll.value = v;
        tekeningxScroll_Change();
        showState();
    });
    connect(tekeningyScroll, &QScrollBar::valueChanged, this, [this](int v) {
        commands::tekeningyScroll.value = v;
        tekeningyScroll_Change();
        showState();
    });
    // Clicks on the status labels reach the running command as a click outside the canvas.
    for (ControlBox* b : {commandbox, filenamebox, filesizebox, linename})
        click(b, outsideCanvas_Click);
    // This box acts when the button goes down, unlike the boxes connected through click, which
    // wait for the release.
    lineaalmovebox->onPress = [this](QMouseEvent*) {
        lineaalmovebox_MouseDown();
        showState();
    };
}

// ---- The window's own events

void QuillomarkForm::readWindowMetrics() {
    screenDpi = static_cast<float>(logicalDpiY());
    // The conversion factor is read after screenDpi is set and measureScreen has run; keep this
    // order, since the sizes below are all converted with it.
    measureScreen();
    const float tpp = twipsPerPixel;
    const QPoint clientOnScreen = client_->mapToGlobal(QPoint(0, 0));
    const QRect frame = frameGeometry();
    // The height of title bar and menu bar together: a frame top at 100 and a client top at 152
    // give 52, and the frame height becomes 54.
    const int titleAndMenu = clientOnScreen.y() - frame.top();
    clientWidth = client_->width();
    clientHeight = client_->height();
    windowFrameWidth = 2 * frameLeft;
    windowFrameHeight = titleAndMenu + frameBottom;
    // State in twips, from the client size plus the assumed frame: 800 pixels wide gives 800 + 12
    // = 812, which at 15 twips to the pixel is 12180.
    mainWindowWidth = static_cast<float>((clientWidth + windowFrameWidth) * tpp);
    mainWindowHeight = static_cast<float>((clientHeight + windowFrameHeight) * tpp);
    mainWindowLeft = static_cast<float>((clientOnScreen.x() - frameLeft) * tpp);
    mainWindowTop = static_cast<float>(frame.top() * tpp);
    const Qt::WindowStates s = windowState();
    // Minimised is tested first, because Qt can report a minimised window as maximised too.
    mainWindowState = s & Qt::WindowMinimized ? windowMinimised : s & Qt::WindowMaximized ? windowMaximised
                                                                                        : windowNormal;
    mainWindowVisible = isVisible();
}

void QuillomarkForm::layOutFromWindow() {
    // While applySize or applyState is changing the window, the resulting resize must not run
    // Form_Resize again and overwrite the sizes being applied.
    if (applying_) return;
    readWindowMetrics();
    Form_Resize();
}

void QuillomarkForm::applySize() {
    applying_ = true;
    // The window's size includes the menu bar and the stored client height does not, so 600 with a
    // menu bar of 22 asks for 622. The minimum guards against a zero or negative size.
    resize(std::max(clientWidth, 1), std::max(clientHeight, 0) + menuBar()->sizeHint().height());
    applying_ = false;
}

void QuillomarkForm::applyState() {
    applying_ = true;
    switch (mainWindowState) {
    case windowMaximised:
        setWindowState(Qt::WindowMaximized);
        break;
    case windowMinimised:
        setWindowState(Qt::WindowMinimized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
    applying_ = false;
}

void QuillomarkForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOutFromWindow();
}

void QuillomarkForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A move leaves the client size as it is, so the stored position is refreshed without a new
    // layout.
    if (!applying_) readWindowMetrics();
}

void QuillomarkForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Maximising, minimising and restoring come in here, and each needs the layout worked out
    // again for the new client area.
    if (event->type() == QEvent::WindowStateChange) layOutFromWindow();
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
}

void QuillomarkForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window manager's frame is not known before the window is shown, so the metrics read
    // during the load are read once more.
    readWindowMetrics();
}

DebugboxForm* QuillomarkForm::debugbox() {
    // Made at the first request and kept; as a child of this window it is destroyed along with it.
    if (!debugbox_) debugbox_ = new DebugboxForm(this);
    return debugbox_;
}

void QuillomarkForm::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    Form_Activate();
}

void QuillomarkForm::closeEvent(QCloseEvent* event) {
    // A true result from Form_Unload means the window stays open.
    if (Form_Unload())
        event->ignore();
    else
        event->accept();
    showState();
}

// A key for this window, seen once, by the control it goes to first (the focused one, or the
// window itself): its code to Form_KeyDown and its character to Form_KeyPress. A key that a key
// rule acts on is taken before Qt looks for a menu accelerator, so it acts once, through
// Form_KeyDown.
bool QuillomarkForm::previewKey(QWidget* receiver, QEvent* event) {
    // The filter sits on the whole application, so keys meant for dialogs and other windows arrive
    // here too and are let through.
    if (receiver->window() != this) return false;
    QWidget* first = QApplication::focusWidget();
    if (receiver != (first != nullptr ? first : this)) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // A key that a control lets pass goes on to its parents; a handler may have moved the focus
    // meanwhile (a message box that closed), so the same event is recognised and not seen twice.
    const KeySeen seen{event, event->type(), e->timestamp(), e->key()};
    if (seen == lastKeySeen_) return false;
    lastKeySeen_ = seen;
    const platform::InputEvent key = platform::translateKeyEvent(*e);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Qt sends this event before it looks for a shortcut. Accepting it makes the key come back
        // as an ordinary KeyPress; a key no rule owns is left for the menus.
        if (!keyRuleOwnsKey(key.key, key.shift)) return false;
        event->accept();
        return true;
    case QEvent::KeyPress: {
        // The key's code is delivered before its character, so Form_KeyDown runs ahead of
        // Form_KeyPress.
        platform::deliverInput(key);
        const std::string typed = platform::fromQString(e->text());
        // A character the program's character set lacks comes back as "?": no character typed.
        const bool lacking = !typed.empty() && typed[0] == '?' && !e->text().startsWith(QLatin1Char('?'));
        // Control characters below 8, such as 1 for Ctrl+A, are not delivered as typed, while
        // Backspace (8), Tab, Enter and Escape are. The cast keeps characters above 127 from
        // counting as negative.
        if (!typed.empty() && !lacking && static_cast<unsigned char>(typed[0]) >= 8)
            platform::deliverInput(platform::typedKey(static_cast<unsigned char>(typed[0])));
        showState();
        // Returning false lets the focused control handle the key as well.
        return false;
    }
    case QEvent::KeyRelease:
        // A key held down gives repeated presses; the releases Qt inserts between them are
        // dropped, so one release arrives when the key is let go.
        if (e->isAutoRepeat()) return false;
        platform::deliverInput(key);
        showState();
        return false;
    default:
        return false;
    }
}

// The canvas's mouse: positions in canvas pixels. A double click does nothing.
bool QuillomarkForm::canvasMouse(QEvent* event) {
    using K = platform::InputEvent;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPointF at = e->position();
    if (type != QEvent::MouseMove) {
        // The second press of a double click comes as the double click itself: a press like any
        // other, or its release would find no button held and a quick second click were lost.
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        // A press or release names the single button that changed, while the move below carries
        // the sum of the buttons held.
        platform::deliverInput(onScreen(platform::mouseAt(press ? K::mouseDown : K::mouseUp, mouseButton(e->button()),
                                                          at.x(), at.y()),
                                         *e));
        showState();
        return false;
    }
    // Every move, buttons or not: unless it redrew the canvas, only the cursor labels, the ruler
    // ticks, the canvas and its pointer can have changed.
    const int32_t redraws = render::redrawCanvasCalls;
    platform::deliverInput(onScreen(platform::mouseAt(K::mouseMove, mouseButtons(e->buttons()), at.x(), at.y()), *e));
    if (render::redrawCanvasCalls != redraws) {
        showState();
        return false;
    }
    for (QWidget* w : {static_cast<QWidget*>(cursorlabelx), static_cast<QWidget*>(cursorlabely),
                       static_cast<QWidget*>(xlineaalbox), static_cast<QWidget*>(ylineaalbox),
                       static_cast<QWidget*>(tekening)})
        w->update();
    showPointer();
    return false;
}

bool QuillomarkForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Receivers that are not widgets, such as the native window object that gets a key first,
        // give null here and the event goes on.
        return w != nullptr && previewKey(w, event);
    }
    if (watched == tekening) return canvasMouse(event);
    // A click on a ruler or on the window's bare surface (not one that a control let pass on).
    if ((watched == xlineaalbox || watched == ylineaalbox || watched == client_) &&
        type == QEvent::MouseButtonRelease) {
        auto* w = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The release must lie inside the widget, and on the client area not over a child, so a
        // click that began there and ended elsewhere does not count.
        if (w->rect().contains(at) && (w != client_ || client_->childAt(at) == nullptr)) {
            outsideCanvas_Click();
            showState();
        }
    }
    return false;
}

// Opens a menu of the menu bar with one of its items highlighted and the cursor on it, and that
// item's submenu on one of its items.
void QuillomarkForm::openMenuItem(int16_t menu, int16_t item, int16_t submenuItem) {
    // An index outside the menu bar is ignored. An item that does not exist leaves the menu merely
    // opened, by the return further down.
    if (menu < 0 || static_cast<size_t>(menu) >= menus_.size()) return;
    QMenu* bar = menus_[static_cast<size_t>(menu)];
    activateWindow();
    menuBar()->setActiveAction(bar->menuAction());
    QAction* itemAction = menuAction(*commands::menuBar()[static_cast<size_t>(menu)].items, item);
    if (itemAction == nullptr) return;
    bar->setActiveAction(itemAction);
    QMenu* shown = bar;
    QAction* highlighted = itemAction;
    if (submenuItem >= 0 && itemAction->menu() != nullptr) {
        QMenu* sub = itemAction->menu();
        // The submenu opens at the top right corner of its parent item, unless highlighting that
        // item has already opened it.
        if (!sub->isVisible()) sub->popup(bar->mapToGlobal(bar->actionGeometry(itemAction).topRight()));
        // value gives null for an index past the end, and then the parent item stays the
        // highlighted one.
        if (QAction* subAction = sub->actions().value(submenuItem)) {
            sub->setActiveAction(subAction);
            shown = sub;
            highlighted = subAction;
        }
    }
    // The pointer is placed on the centre of the innermost item reached, so that the mouse and the
    // highlight agree.
    QCursor::setPos(shown->mapToGlobal(shown->actionGeometry(highlighted).center()));
}

// ---- Showing the state

QWidget* QuillomarkForm::controlWidget(const std::string& name) const {
    const auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

QAction* QuillomarkForm::menuAction(const std::vector<MenuControl>& items, int16_t index) const {
    // The search goes by the list's address, so a copy with equal contents finds nothing and gives
    // null.
    const auto it = actions_.find(&items);
    if (it == actions_.end() || index < 0 || static_cast<size_t>(index) >= it->second->size()) return nullptr;
    return it->second->at(static_cast<size_t>(index));
}

void QuillomarkForm::showMenus() {
    const auto& bar = commands::menuBar();
    for (size_t m = 0; m < bar.size(); ++m) {
        // menus_ was filled in the order of menuBar, so one index serves both.
        QMenu* menu = menus_[m];
        menu->setTitle(platform::toQString(bar[m].title->caption));
        menu->menuAction()->setEnabled(bar[m].title->enabled);
        menu->menuAction()->setVisible(bar[m].title->visible);
    }
    for (const auto& [items, actions] : actions_)
        for (size_t i = 0; i < items->size() && i < actions->size(); ++i) {
            const MenuControl& item = (*items)[i];
            QAction* a = (*actions)[i];
            const bool separator = item.caption == "-";
            a->setSeparator(separator);
            a->setText(separator ? QString() : menuItemText(item));
            // An item can be checked only while its state says so, which keeps an empty check box
            // from showing at other items. Qt toggles a checked item when it is clicked, and this
            // puts it back to what the state says.
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            a->setEnabled(item.enabled);
            a->setVisible(item.visible);
        }
}

void QuillomarkForm::showPanelLabels() {
    for (size_t k = 0; k < panellabel.size(); ++k) {
        const ControlState& c = commands::panellabel[k];
        panellabel[k]->setText(platform::toQString(c.caption));
        // The label is sized after its text is set and before it shows, so a longer caption is not
        // cut off.
        panellabel[k]->adjustSize();
        panellabel[k]->move(c.left, c.top);
        panellabel[k]->setVisible(c.visible);
    }
}

void QuillomarkForm::showRulerLabels() {
    for (size_t k = 0; k < xlineaallabel.size(); ++k) {
        const render::RulerLabel& x = render::xlineaallabel[k];
        const render::RulerLabel& y = render::ylineaallabel[k];
        // The numbers stand one pixel lower than the design puts them, and the vertical ruler's
        // unit name in a size that fits the ruler: the ruler font's letters reach higher and
        // wider than the design's did, and would be cut at the rulers' edges.
        xlineaallabel[k]->setText(platform::toQString(x.caption));
        xlineaallabel[k]->adjustSize();
        xlineaallabel[k]->move(std::max(x.left, -2), -1);
        ylineaallabel[k]->setText(platform::toQString(y.caption));
        // The room is what remains to the right of the label, less 2 pixels: a ruler 20 wide with
        // the label at 3 leaves 15. Text is set first because fitToRulerWidth measures it.
        fitToRulerWidth(ylineaallabel[k], ylineaallabel[k]->parentWidget()->width() - y.left - 2);
        ylineaallabel[k]->adjustSize();
        ylineaallabel[k]->move(y.left, std::max(y.top, -1));
    }
}

void QuillomarkForm::showPointer() {
    // Sets the canvas's cursor alone; a custom pointer is looked up by its number, so picture 3 is
    // "muispicture3".
    switch (tekeningPointer) {
    case CanvasPointer::crossHair:
        tekening->setCursor(Qt::CrossCursor);
        break;
    case CanvasPointer::arrow:
        tekening->setCursor(Qt::ArrowCursor);
        break;
    case CanvasPointer::hourglass:
        tekening->setCursor(Qt::WaitCursor);
        break;
    case CanvasPointer::fourWay:
        tekening->setCursor(Qt::SizeAllCursor);
        break;
    case CanvasPointer::resizeNeSw:
        tekening->setCursor(Qt::SizeBDiagCursor);
        break;
    case CanvasPointer::resizeNwSe:
        tekening->setCursor(Qt::SizeFDiagCursor);
        break;
    case CanvasPointer::resizeVertical:
        tekening->setCursor(Qt::SizeVerCursor);
        break;
    case CanvasPointer::resizeHorizontal:
        tekening->setCursor(Qt::SizeHorCursor);
        break;
    case CanvasPointer::custom:
        tekening->setCursor(
            platform::pictureCursor("muispicture" + std::to_string(tekeningPointerPicture), Qt::CrossCursor));
        break;
    }
}

void QuillomarkForm::showState() {
    const float tpp = twipsPerPixel;
    setWindowTitle(platform::toQString(mainWindowCaption));
    for (const NamedControl& c : mainWindowControls()) {
        QWidget* w = widgets_.at(c.name);
        const ControlState& s = *c.control;
        // Controls directly on the window have their place in pixels; those inside a frame have it
        // in twips and are converted, so 150 becomes 10 at 15 twips to the pixel.
        QRect r(s.left, s.top, s.width, s.height);
        if (!c.frame.empty())
            r = QRect(whole(s.left / tpp), whole(s.top / tpp), whole(s.width / tpp), whole(s.height / tpp));
        // The canvas takes its size from the drawing surface and not from the control's state, so
        // that widget pixels and canvas pixels match one to one.
        if (c.kind == ControlKind::canvas) r.setSize(QSize(platform::tekening.width(), platform::tekening.height()));
        if (w->geometry() != r) w->setGeometry(r);
        w->setVisible(s.visible);
        w->setEnabled(s.enabled);
        const QString tip = platform::toQString(s.toolTip);
        if (w->toolTip() != tip) w->setToolTip(tip);
        if (auto* b = dynamic_cast<ControlBox*>(w)) b->update();
    }
    for (auto [bar, state] : {std::pair<QScrollBar*, const ScrollBarControl*>{tekeningxScroll, &commands::tekeningxScroll},
                              {tekeningyScroll, &commands::tekeningyScroll}}) {
        // Without the blocker, setting the range or value would emit valueChanged and run the
        // scroll handler as if the user had moved the bar.
        const QSignalBlocker quiet(bar);
        bar->setRange(state->min, state->max);
        bar->setSingleStep(state->smallChange);
        bar->setPageStep(state->largeChange);
        // The value comes after the range, because a bar limits its value to the range it has at
        // that moment.
        bar->setValue(state->value);
    }
    {
        const QSignalBlocker quiet(cmlistbox);
        if (cmlistbox->count() != static_cast<int>(commands::cmlistbox.items.size())) {
            cmlistbox->clear();
            for (const std::string& item : commands::cmlistbox.items)
                cmlistbox->addItem(platform::toQString(item));
        }
        // Set after any refill, since clearing and adding items changes the current index.
        cmlistbox->setCurrentIndex(commands::cmlistbox.listIndex);
    }
    showMenus();
    showRulerLabels();
    showPanelLabels();
    showPointer();
    xlineaalbox->update();
    ylineaalbox->update();
    tekening->update();
}

// ---- The load

namespace {

// The dialogs' windows, made hidden as the load reaches them.
void loadDialogWindow(int16_t formId) {
    // An id that is not listed makes no window here; the dialogs installed separately in Form_Load
    // make theirs when they first show.
    if (formId == 2) files::loadFilehaalformWindow();
    if (formId == 7) files::loadOutfileformWindow();
    if (formId == cad::importform::formId) cad::loadImportformWindow();
    if (formId == plot::plotformId) plot::loadPlotformWindow();
    if (formId == 15) startup::loadColourChooserWindow();
    if (formId == text::fontviewform::fontviewformId) text::loadFontviewformWindow();
}

} // namespace

void QuillomarkForm::Form_Load() {
    mainWindowVisible = false;
    loadPictures();
    readWindowMetrics();
    // The hook must be in place before loadMainWindow runs, because the dialogs' windows are made
    // through it during the load.
    mainWindowHooks.loadForm = loadDialogWindow;
    trace::installScanformWindow(); // the vectorise dialog's window is made when it first shows
    text::installFontSubstitutionWindows(); // likewise the font substitution's windows
    text::installMultilineformWindow();     // and the table editor's
    loadMainWindow();
    const float tpp = twipsPerPixel;
    // The position is taken after the load, which may have changed it, and converted from twips to
    // pixels.
    move(whole(mainWindowLeft / tpp), whole(mainWindowTop / tpp));
    showState();
}

} // namespace commands
