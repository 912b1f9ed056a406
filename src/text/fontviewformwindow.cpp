/*
 * Builds the font dialog's window from Qt widgets and keeps it in step with the plain state in
 * fontviewform. Input flows one way: a widget's signal runs the matching handler or stores the
 * typed text in the state. Output flows the other way: the showState hook calls copyState, which
 * writes the state back into the widgets. Those writes make widgets signal too, so the flag
 * copying_ and signal blockers keep them from being taken for user input. loadFontviewformWindow
 * has to run first, as it loads the form, makes the window and sets the hook.
 */
#include "text/fontviewformwindow.h"

#include "platform/canvaswidget.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "shared/mainwindowstate.h"
#include "text/fontviewform.h"
#include "text/strokefonts.h"
#include "text/textformwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <string>
#include <vector>

namespace text {

namespace {

namespace f = fontviewform;
using commands::ControlState;
using commands::ListControl;


// The red part sits in the lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0) and
// 0xFF0000 gives (0, 0, 255). Bits above the third byte are dropped.
QColor colourOf(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}


// Ties one parameter box to the state of its label and to the object name of its edit field. The
// label is a pointer to the form's own state, so rows can be built and thrown away freely.
struct BoxRow {
    f::ParameterBox box;
    ControlState* label;
    const char* name;
};

// Holds widgets and no dialog values of its own: what the user enters goes into fontviewform and
// comes back through copyState. A new control therefore needs both a connection in the constructor
// and a line in copyState, unless a shared helper such as list covers it.
class FontviewWindow : public TextFormWindow {
  public:
    FontviewWindow()
        : TextFormWindow({&f::form, f::Form_KeyDown, f::Form_QueryUnload, f::Form_GotFocus,
                          [](size_t i) { f::parameterBox_Validate(static_cast<f::ParameterBox>(i)); }}) {
        setObjectName("fontviewform");
        button(cmdListTrueType, f::cmdListTrueType, "cmdListTrueType", {120, 120, 1500, 375}, f::cmdListTrueType_Click);
        button(CmdListFonts, f::CmdListFonts, "CmdListFonts", {1680, 120, 1080, 375}, f::CmdListFonts_Click);
        // Wide enough for "Own stroke fonts".
        soortfontbox = new QComboBox(this);
        soortfontbox->setObjectName("soortfontbox");
        place(soortfontbox, {2820, 120, 1920, 315});
        // The signal activated comes from the user's choice and not from setCurrentIndex, so this
        // connection needs no copying_ test.
        connect(soortfontbox, QOverload<int>::of(&QComboBox::activated), this,
                [this](int i) { after([&] { f::selectFontKindRow(static_cast<int16_t>(i)); }); });
        label(fontslabel, f::fontslabel, {120, 560, 3000, 255});
        label(variationslabel, f::variationslabel, {3240, 560, 1500, 255});
        // The stroke fonts' heading and list lie over the two system font lists and their
        // headings: both areas start at 120 and end at 4740 (120 + 4620, and 3240 + 1500).
        label(qloflistlabel, f::qloflistlabel, {120, 560, 4620, 255});
        fontslabel->setObjectName("fontslabel");
        variationslabel->setObjectName("variationslabel");
        qloflistlabel->setObjectName("qloflistlabel");
        fontfamilielistbox = list(f::fontfamilielistbox, "fontfamilielistbox", {120, 840, 3000, 2160}, f::selectFamilyRow);
        fontstylelistbox = list(f::fontstylelistbox, "fontstylelistbox", {3240, 840, 1500, 2160}, f::selectStyleRow);
        qlofontslist = list(f::qlofontslist, "qlofontslist", {120, 840, 4620, 2160}, f::selectOwnFontRow);
        // The stroke font rows line up their file names by column, which needs a fixed-pitch font;
        // the style hint asks for one where Courier is not installed.
        QFont courier("Courier");
        courier.setStyleHint(QFont::TypeWriter);
        qlofontslist->setFont(courier);

        // Eight boxes at a pitch of 360 run from 120 to 2640, which leaves top at 3000 for the
        // alignment list below them.
        double top = 120;
        for (const BoxRow& row : boxRows()) {
            // emplace_back adds an empty pointer and hands out a reference to it, which label
            // fills with the new widget.
            label(boxLabels.emplace_back(), *row.label, {4900, top + 30, 1900, 255});
            QLineEdit* edit = new QLineEdit(this);
            edit->setObjectName(row.name);
            place(edit, {6840, top, 1000, 315});
            // Copied out of the row because the handler outlives the loop, and the vector from
            // boxRows is gone once the loop ends.
            const f::ParameterBox box = row.box;
            // Typing stores the raw text and nothing more; the number is checked by
            // parameterBox_Validate, so a half-typed value is left alone. textEdited stays silent
            // on setText, so copyState does not feed back into the state.
            connect(edit, &QLineEdit::textEdited, this,
                    [box](const QString& t) { f::parameterBox(box).caption = platform::fromQString(t); });
            // The position in boxes doubles as the ParameterBox value, here and in copyState, so
            // the fields have to be added in enum order.
            boxes.push_back(edit);
            top += 360;
        }
        label(lijninglabel, f::lijninglabel, {4900, top + 30, 1900, 255});
        alignmentlistbox = list(f::alignmentlistbox, "alignmentlistbox", {6840, top, 1000, 900}, f::selectAlignmentRow);

        button(okbutton, f::okbutton, "okbutton", {8040, 120, 2040, 375}, f::okbutton_Click);
        button(anuleerbutton, f::anuleerbutton, "anuleerbutton", {8040, 555, 2040, 375}, f::anuleerbutton_Click);
        button(savedefaultbutton, f::savedefaultbutton, "savedefaultbutton", {8040, 990, 2040, 375},
               f::savedefaultbutton_Click);
        button(getdefaultfontbutton, f::getdefaultfontbutton, "getdefaultfontbutton", {8040, 1425, 2040, 375},
               f::getdefaultfontbutton_Click);
        button(resetbutton, f::resetbutton, "resetbutton", {8040, 1860, 2040, 375}, f::resetbutton_Click);
        button(fontsubstshowbutton, f::fontsubstshowbutton, "fontsubstshowbutton", {8040, 2295, 2040, 375},
               f::fontsubstshowbutton_Click);
        button(Kleurbutton, f::Kleurbutton, "Kleurbutton", {8040, 2730, 1380, 375}, f::Kleurbutton_Click);
        colorbox = new QLabel(this);
        colorbox->setObjectName("colorbox");
        colorbox->setFrameShape(QFrame::Box);
        colorbox->setAutoFillBackground(true);
        place(colorbox, {9540, 2730, 540, 375});

        label(sampletextlabel, f::sampletextlabel, {120, 3120, 3000, 255});
        TxtSample = new QPlainTextEdit(this);
        TxtSample->setObjectName("TxtSample");
        TxtSample->setLineWrapMode(QPlainTextEdit::NoWrap);
        TxtSample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        TxtSample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        place(TxtSample, {120, 3400, 6600, 700});
        // textChanged also fires on setPlainText, so without the copying_ test a copy of the state
        // would run the typing handler.
        connect(TxtSample, &QPlainTextEdit::textChanged, this, [this] {
            if (copying_) return;
            after([&] { f::typeSampleText(textFromBox(TxtSample->toPlainText())); });
        });
        label(usedfontlabel, f::usedfontlabel, {120, 4190, 1500, 255});
        usedfontbox = new QLineEdit(this);
        usedfontbox->setObjectName("usedfontbox");
        usedfontbox->setReadOnly(true);
        place(usedfontbox, {1680, 4160, 4000, 315});
        label(typefontlabel, f::typefontlabel, {5760, 4190, 2200, 255});
        label(ongelijklabel, f::ongelijklabel, {120, 4520, 7800, 255});
        // A label paints its Window colour only with this switched on; the red set below would not
        // show otherwise.
        ongelijklabel->setAutoFillBackground(true);
        QPalette red = ongelijklabel->palette();
        red.setColor(QPalette::Window, QColor(255, 0, 0));
        ongelijklabel->setPalette(red);

        outpicture = new platform::CanvasWidget(f::outpicture, this);
        outpicture->setObjectName("outpicture");
        // The position is scaled by px but the size is not, since the canvas size is already in
        // pixels.
        outpicture->setGeometry(px(120), px(4860), f::outpictureWidth, f::outpictureHeight);
        previewscalebar = new QScrollBar(Qt::Vertical, this);
        previewscalebar->setObjectName("previewscalebar");
        previewscalebar->setGeometry(px(120) + f::outpictureWidth + 4, px(4860), 17, f::outpictureHeight);
        // Both setRange and setValue can change the value and so fire this signal during a copy,
        // which the copying_ test filters out.
        connect(previewscalebar, &QScrollBar::valueChanged, this, [this](int v) {
            if (!copying_) after([&] { f::setPreviewScale(v); });
        });
        // The 25 added to the canvas width covers the gap of 4, the scroll bar of 17 and 4 to
        // spare. The larger of the two widths wins, so neither the buttons nor the preview is cut
        // off.
        setFixedSize(std::max(px(10200), px(120) * 2 + f::outpictureWidth + 25),
                     px(4860) + f::outpictureHeight + px(120));

        watchChildren();
        platform::registerFormWindow(f::fontviewformId, this);
    }

    // Writes the whole state into the widgets. The early return needs both tests: when the state
    // has just been hidden but the window is still up, the copy must go on to reach the hide at
    // its end.
    void copyState() override {
        // Hidden, it has nothing to show (the text engine's renderings move the lists many times
        // a redraw); its showing copies everything.
        if (!f::form.visible && !isVisible()) return;
        // Stays set until the last line, so a return added in between would leave the window deaf
        // to the user.
        copying_ = true;
        move(px(f::form.left), px(f::form.top));
        setWindowTitle(platform::toQString(f::form.caption));
        setEnabled(f::form.enabled);
        copyButtonsAndLabels();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ControlState& state = f::parameterBox(static_cast<f::ParameterBox>(i));
            // Written only when different, because setText moves the cursor to the end, which
            // would disturb someone typing in the middle of a number.
            if (platform::fromQString(boxes[i]->text()) != state.caption) boxes[i]->setText(platform::toQString(state.caption));
            boxes[i]->setEnabled(state.enabled);
        }
        for (const auto& [widget, state] : lists) {
            copyListRows(widget, *state);
            widget->setVisible(state->visible);
            widget->setEnabled(state->enabled);
        }
        // A stroke font's row names the font; its tip where the font's file lies.
        for (int r = 0; r < qlofontslist->count() && static_cast<size_t>(r) < f::qlofontsPaths.size(); ++r)
            qlofontslist->item(r)->setToolTip(
                platform::toQString(shownStrokeFontPath(f::qlofontsPaths[static_cast<size_t>(r)])));
        {
            const QSignalBlocker quiet(soortfontbox);
            if (soortfontbox->count() != static_cast<int>(f::soortfontbox.items.size())) {
                soortfontbox->clear();
                for (const std::string& item : f::soortfontbox.items)
                    soortfontbox->addItem(platform::toQString(item));
            }
            // Set after the refill, since clear and addItem change the current row themselves.
            soortfontbox->setCurrentIndex(f::soortfontbox.listIndex);
            soortfontbox->setVisible(f::soortfontbox.visible);
        }
        // Puts the stroke font list on top of the system font lists it shares its place with. This
        // settles the stacking only; whether it shows was set from its state above.
        qlofontslist->raise();
        // Compared in the state's CR LF form, so equal texts are left untouched; setPlainText
        // would reset the cursor and the undo history at each keystroke.
        if (textFromBox(TxtSample->toPlainText()) != f::TxtSample.caption) TxtSample->setPlainText(textToBox(f::TxtSample.caption));
        showUsedFont();
        QPalette colour = colorbox->palette();
        colour.setColor(QPalette::Window, colourOf(f::colorbox.backColour));
        colorbox->setPalette(colour);
        colorbox->setVisible(f::colorbox.visible);
        // The range goes before the value because the bar clips a value to its current range: with
        // Qt's initial 0 to 99, a scale of 200 would end up as 99.
        previewscalebar->setRange(f::previewscalebar.min, f::previewscalebar.max);
        previewscalebar->setSingleStep(f::previewscalebar.smallChange);
        previewscalebar->setPageStep(f::previewscalebar.largeChange);
        previewscalebar->setValue(f::previewscalebar.value);
        outpicture->update();
        // Comes after the copying above, so the window appears with its contents already filled
        // in.
        if (f::form.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!f::form.visible && isVisible()) {
            hide();
        }
        copying_ = false;
    }

  private:
    // The rows follow the enum from height (0) to radius (7). The constructor fills boxes in this
    // order and copyState reads it back by index, so a row moved here would show and check the
    // wrong value.
    static std::vector<BoxRow> boxRows() {
        return {{f::ParameterBox::height, &f::hoogtelabel, "hoogtebox"},
                {f::ParameterBox::width, &f::breedlabel, "breedbox"},
                {f::ParameterBox::spacing, &f::spatielabel, "spatiebox"},
                {f::ParameterBox::italic, &f::italiclabel, "italicbox"},
                {f::ParameterBox::rotation, &f::rotationlabel, "rotationbox"},
                {f::ParameterBox::interline, &f::interlinelabel, "interlinebox"},
                {f::ParameterBox::round, &f::roundlabel, "roundbox"},
                {f::ParameterBox::radius, &f::radiuslabel, "radiusbox"}};
    }

    // Makes a list, connects it and enters it in lists, from which copyState refreshes its rows,
    // visibility and enabled state. A row of -1 means that no row is current and is not passed on.
    // The signal reports a change of row, so a click on the row already current does not run
    // select.
    QListWidget* list(ListControl& state, const char* name, const Place& p, void (*select)(int16_t)) {
        auto* widget = new QListWidget(this);
        widget->setObjectName(name);
        place(widget, p);
        connect(widget, &QListWidget::currentRowChanged, this, [this, select](int row) {
            if (!copying_ && row >= 0) after([&] { select(static_cast<int16_t>(row)); });
        });
        lists.push_back({widget, &state});
        return widget;
    }

    QPushButton *cmdListTrueType, *CmdListFonts, *okbutton, *anuleerbutton, *savedefaultbutton, *getdefaultfontbutton,
        *resetbutton, *fontsubstshowbutton, *Kleurbutton;
    QLabel *fontslabel, *variationslabel, *qloflistlabel, *lijninglabel, *sampletextlabel, *usedfontlabel,
        *typefontlabel, *ongelijklabel, *colorbox;
    std::vector<QLabel*> boxLabels;
    QComboBox* soortfontbox;
    QListWidget *fontfamilielistbox, *fontstylelistbox, *qlofontslist, *alignmentlistbox;
    QPlainTextEdit* TxtSample;
    QLineEdit* usedfontbox;

    // The font used, whole where the box has the room; else a stroke font's file keeps its end
    // (the folder's start gives way to an ellipsis) and a font's name its start. The whole text is
    // the box's tip.
    void showUsedFont() {
        const QString used = platform::toQString(f::usedfontbox.caption);
        QStyleOptionFrame opt;
        opt.initFrom(usedfontbox);
        // initFrom does not fill in the frame's width, and the contents rectangle asked for below
        // depends on it.
        opt.lineWidth = usedfontbox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, usedfontbox);
        // The box sets its text two pixels in from its contents on either side.
        const int room = usedfontbox->style()->subElementRect(QStyle::SE_LineEditContents, &opt, usedfontbox).width() - 4;
        // A slash marks the caption as a file path, whose end tells the most; a font name without
        // one is cut at its end instead.
        const QString shown =
            usedfontbox->fontMetrics().elidedText(used, used.contains('/') ? Qt::ElideLeft : Qt::ElideRight, room);
        if (usedfontbox->text() != shown) usedfontbox->setText(shown);
        // setText leaves the cursor at the end, which can scroll the box; position 0 brings the
        // start into view.
        usedfontbox->setCursorPosition(0);
        usedfontbox->setToolTip(used);
    }
    platform::CanvasWidget* outpicture;
    QScrollBar* previewscalebar;
    // Pairs each list widget with the state it shows. The states are globals of the form, so the
    // pointers stay valid as long as the window.
    std::vector<std::pair<QListWidget*, ListControl*>> lists;
};

// Turns null by itself when the window is deleted; showState then does nothing, and the next
// loadFontviewformWindow makes a new one.
QPointer<FontviewWindow> window;

void showState() {
    if (window) window->copyState();
}

} // namespace

// Can be called repeatedly: a loaded form and an existing window are kept. The form is loaded
// first so that the first copy reads filled state, and the hook is set once there is a window to
// follow it.
void loadFontviewformWindow() {
    if (!f::loaded) f::Form_Load();
    if (!window) window = new FontviewWindow;
    f::hooks.showState = showState;
    window->copyState();
}

// Null until loadFontviewformWindow has made the window.
QWidget* fontviewformWindow() {
    return window.data();
}

// Makes the widget's rows and current row match the state, with its signals blocked so that this
// does not count as a choice by the user. Rows are rebuilt only when their texts differ, which
// spares long lists the work and keeps their scroll position. A listIndex of -1 leaves no row
// current.
void copyListRows(QListWidget* widget, const commands::ListControl& state) {
    const QSignalBlocker quiet(widget);
    std::vector<std::string> shown;
    for (int r = 0; r < widget->count(); ++r)
        shown.push_back(platform::fromQString(widget->item(r)->text()));
    if (shown != state.items) {
        widget->clear();
        for (const std::string& item : state.items)
            widget->addItem(platform::toQString(item));
    }
    widget->setCurrentRow(state.listIndex);
}

// Qt separates lines by LF alone while the state uses CR LF, so a CR goes in before each LF:
// "A\nB" becomes "A\r\nB".
std::string textFromBox(const QString& shown) {
    std::string joined;
    for (char c : platform::fromQString(shown)) {
        if (c == '\n') joined += '\r';
        joined += c;
    }
    return joined;
}

// The way back from textFromBox: dropping the CRs turns "A\r\nB" into "A\nB", which the text box
// shows as two lines.
QString textToBox(const std::string& kept) {
    std::string s;
    for (char c : kept)
        if (c != '\r') s += c;
    return platform::toQString(s);
}

} // namespace text
