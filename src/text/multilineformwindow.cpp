/*
 * Shows the state kept in multilineform as Qt widgets and passes what the user does in them back
 * to its handlers. The constructor lays the widgets out once, measuring captions and fonts to find
 * their widths, and connects their signals. copyState then goes the other way and writes the state
 * into the widgets, with copying_ set so that the signals it causes run no handler. showState,
 * installed as a hook, makes the window when the form first becomes visible and copies the state
 * into it from then on.
 */
#include "text/multilineformwindow.h"

#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "shared/mainwindowstate.h"
#include "text/fontviewformwindow.h"
#include "text/multilineform.h"
#include "text/textformwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace text {

namespace {

namespace m = multilineform;
using commands::ControlState;
using commands::ListControl;



// The lowest byte is red, then green, then blue, so 0xFF0000 gives (0, 0, 255), a pure blue.
// buttonFace is tested first because it stands for a palette colour, not for three colour bytes.
QColor colourOf(int32_t c, const QPalette& palette) {
    if (c == m::buttonFace) return palette.color(QPalette::Button);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A text box sets its text this many pixels in from its frame on either side.
constexpr int lineEditTextMargin = 2;

// The list's font: the platform's fixed-pitch font at 9 points.
constexpr double listPoints = 9;
// The list's columns: the header labels over them and the 1-based character position where the
// row's field starts.
struct HeaderColumn {
    // first stands on the upper header line; second stands on the line below it and may be null.
    ControlState* first;
    ControlState* second;
    int column;
};

// Each column as wide as its field or its headers in the window font (and a blank), in cells.
std::vector<int> columnCells(const std::vector<HeaderColumn>& headers, int rowLength, double cell) {
    std::vector<int> cells;
    for (size_t i = 0; i < headers.size(); ++i) {
        // A field ends where the next one starts, so columns 1 and 5 give 4 cells. The last field
        // runs to the end of the row.
        const int next = i + 1 < headers.size() ? headers[i + 1].column : rowLength + 1;
        int width = next - headers[i].column;
        for (const ControlState* h : {headers[i].first, headers[i].second}) {
            if (h == nullptr) continue;
            double w = 0, height = 0;
            platform::measureLabelText(h->caption, w, height);
            // Pixels are rounded up to whole cells and one blank is added: a header 50 pixels wide
            // over cells of 7 needs 8 + 1 = 9 cells, even if its field has only 4 characters.
            width = std::max(width, static_cast<int>(std::ceil(w / cell)) + 1);
        }
        cells.push_back(width);
    }
    return cells;
}

// A row of the list with each field padded to its column's width.
std::string spreadRow(const std::string& row, const std::vector<HeaderColumn>& headers,
                      const std::vector<int>& cells) {
    std::string shown;
    for (size_t i = 0; i < headers.size(); ++i) {
        const auto start = static_cast<size_t>(headers[i].column - 1);
        // A short row simply ends here; substr would throw for a start past the end of the string.
        if (start >= row.size()) break;
        const size_t end =
            i + 1 < headers.size() ? static_cast<size_t>(headers[i + 1].column - 1) : row.size();
        std::string field = row.substr(start, end - start);
        // The cells are at least as many as the field's characters, so this only adds blanks: a
        // field of 4 characters in 9 cells gets 5. The last field needs no padding, since nothing
        // follows it.
        if (i + 1 < headers.size()) field.resize(std::max(field.size(), static_cast<size_t>(cells[i])), ' ');
        shown += field;
    }
    return shown;
}

// The widgets are children of the window, which deletes them, so the plain pointers below need no
// clean-up. The state stays in multilineform.
class MultilineWindow : public TextFormWindow {
  public:
    MultilineWindow()
        : TextFormWindow({&m::form, m::Form_KeyDown, m::Form_QueryUnload, m::Form_GotFocus,
                          [](size_t i) { m::numberBox_Validate(static_cast<m::NumberBox>(i)); }}) {
        setObjectName("multilineform");
        double cell = 7, line = 16;
        // Measured at the same point size as the list's font, because the cell width converts
        // header pixels to cells and cells back to header positions.
        platform::measureFixedPitchCell(listPoints, cell, line);
        QFont fixed(platform::toQString(platform::fixedPitchFamily()));
        // The hint lets Qt choose another fixed-pitch font if the family is missing; the columns
        // line up only when characters are equally wide.
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setPointSizeF(listPoints);

        Lijst = new QListWidget(this);
        Lijst->setObjectName("Lijst");
        Lijst->setFont(fixed);
        Lijst->setSelectionMode(QAbstractItemView::ExtendedSelection);
        Lijst->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The positions must ascend, as a field's length is the distance to the next one: the
        // field under fontlabel takes characters 18 to 33.
        headers_ = {
            {&m::nrlabel, nullptr, 1},           {&m::txtlabel, nullptr, 5},
            {&m::fontlabel, nullptr, 18},        {&m::hooglabel, &m::cmlabel, 34},
            {&m::rotatelabel, &m::degreeslabel, 40}, {&m::breedlabel2, &m::Label1, 46},
            {&m::italiclabel2, &m::degr2label, 52}, {&m::roundlabel2, &m::degr3label, 58},
            {&m::radisulabel2, &m::cm2label, 64}, {&m::spatielabel2, nullptr, 70},
            {&m::interlinelabel2, nullptr, 76},  {&m::lijninglabel2, nullptr, 82},
        };
        // Kept for the window's life, because copyState must spread the rows with the same widths
        // the headers are placed by.
        cells_ = columnCells(headers_, 82, cell);
        int rowCells = 0;
        for (int c : cells_) rowCells += c;
        const int listLeft = px(120), listTop = px(600);
        // At least 10035 twips, and more when the columns need it: 100 cells of 7 pixels ask for 7
        // * 101 + 30 = 737 pixels.
        const int listWidth = std::max(px(10035), static_cast<int>(cell * (rowCells + 1)) + 30);
        Lijst->setGeometry(listLeft, listTop, listWidth, px(2400));
        connect(Lijst, &QListWidget::itemSelectionChanged, this, [this] {
            if (copying_) return;
            after([&] {
                // The selection and the current row go into the state before Lijst_Click runs, so
                // the handler finds the new choice there. The loop stops at the shorter of the two
                // lists.
                for (int r = 0; r < Lijst->count() && static_cast<size_t>(r) < m::Lijst.selected.size(); ++r)
                    m::Lijst.selected[static_cast<size_t>(r)] = Lijst->item(r)->isSelected();
                m::Lijst.listIndex = Lijst->currentRow();
                m::Lijst_Click();
            });
        });
        // The headers stand over the list's character columns.
        const int textLeft = listLeft + Lijst->frameWidth() + 3;
        int columnStart = 0;
        for (size_t i = 0; i < headers_.size(); ++i) {
            const HeaderColumn& h = headers_[i];
            // Computed from the cells so far rather than from rounded widths, so rounding does not
            // add up: with cells of 7.5 pixels and columns of 5 cells, the third starts at 75, not
            // at 37 + 37 = 74.
            const int x = textLeft + static_cast<int>(cell * columnStart);
            const int width = static_cast<int>(cell * cells_[i]);
            header(*h.first, x, px(120), width);
            if (h.second != nullptr) header(*h.second, x, px(360), width);
            columnStart += cells_[i];
        }

        const int below = listTop + px(2400) + px(120);
        // Takes positions in twips relative to the area under the list. That area's top is known
        // in pixels, so it is converted back before the offset is added.
        const auto at = [&](double left, double top, double width, double height) {
            return Place{left, twipsOf(below) + top, width, height};
        };
        Text1 = new QPlainTextEdit(this);
        Text1->setObjectName("Text1");
        Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
        Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        place(Text1, at(120, 0, 3000, 1300));
        // textChanged also fires when copyState sets the text, hence the test of copying_.
        connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
            if (copying_) return;
            after([&] { m::typeText(textFromBox(Text1->toPlainText())); });
        });
        // The family box as wide as the longest family name (and its arrow).
        double familyWidth = 2400;
        // The width is set once, from the names the state holds when the window is made.
        for (const std::string& family : m::fontcombobox.items) {
            double w = 0, h = 0;
            platform::measureLabelText(family, w, h);
            familyWidth = std::max(familyWidth, twipsOf(static_cast<int>(std::ceil(w)) + 40));
        }
        fontcombobox = combo("fontcombobox", at(3240, 0, familyWidth, 315), m::selectFamilyRow);
        fontstylecombobox = combo("fontstylecombobox", at(3240, 400, familyWidth, 315), m::selectStyleRow);
        label(helplabel, m::helplabel, at(3240, 800, 2400, 500));
        helplabel->setWordWrap(true);

        // Both arrays follow the order of m::NumberBox, since one index picks the label, the name
        // and the box. Changing one order means changing the others.
        const ControlState* labels[] = {&m::hoogtelabel,   &m::breedlabel,     &m::spatielabel, &m::italiclabel,
                                        &m::rotationlabel, &m::interlinelabel, &m::roundlabel,  &m::radiuslabel};
        const char* names[] = {"hoogtebox",   "breedbox",     "spatiebox", "italicbox",
                               "rotationbox", "interlinebox", "roundbox",  "radiusbox"};
        // Each column's labels as wide as the widest of their texts, the boxes after them, each
        // box as wide as the longest number its ranges let it show ("-999.9999") and its frame.
        double labelWidth[2] = {1500, 1500};
        double boxWidth = 700;
        {
            // A temporary box supplies the font metrics and frame width before the real boxes are
            // made.
            QLineEdit measure;
            const int frame = measure.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &measure);
            boxWidth = std::max(boxWidth, twipsOf(measure.fontMetrics().horizontalAdvance("-999.9999") +
                                                  2 * frame + 2 * lineEditTextMargin + 2));
        }
        for (size_t i = 0; i < m::numberBoxCount; ++i) {
            double w = 0, h = 0;
            platform::measureLabelText(labels[i]->caption, w, h);
            labelWidth[i / 4] = std::max(labelWidth[i / 4], twipsOf(static_cast<int>(std::ceil(w)) + 2));
        }
        // With the family box at its least width this is 3240 + 2400 + 120 = 5760; a wider family
        // box pushes both columns to the right.
        const double firstColumn = std::max(5760.0, 3240 + familyWidth + 120);
        const double columnLeft[2] = {firstColumn, firstColumn + labelWidth[0] + 20 + boxWidth + 60};
        double right = 0;
        for (size_t i = 0; i < m::numberBoxCount; ++i) {
            // Four boxes to a column: index 5 goes to column 5 / 4 = 1 and row 5 % 4 = 1, 360
            // twips down.
            const double left = columnLeft[i / 4], top = 360.0 * static_cast<double>(i % 4);
            // The reference is good only until the vector grows again, so it is used at once.
            QLabel*& l = boxLabels.emplace_back();
            label(l, *const_cast<ControlState*>(labels[i]), at(left, top + 30, labelWidth[i / 4], 255));
            auto* edit = new QLineEdit(this);
            edit->setObjectName(names[i]);
            place(edit, at(left + labelWidth[i / 4] + 20, top, boxWidth, 315));
            right = std::max(right, left + labelWidth[i / 4] + 20 + boxWidth);
            const auto box = static_cast<m::NumberBox>(i);
            // textEdited fires for typing but not for setText, so copying_ need not be tested. The
            // text is only stored here; numberBox_Validate is reached through the base class.
            connect(edit, &QLineEdit::textEdited, this,
                    [box](const QString& t) { m::numberBox(box).caption = platform::fromQString(t); });
            boxes.push_back(edit);
        }
        label(lijninglabel, m::lijninglabel, at(120, 1400, 1200, 255));
        alignmentlistbox = new QListWidget(this);
        alignmentlistbox->setObjectName("alignmentlistbox");
        place(alignmentlistbox, at(1380, 1400, 1740, 900));
        // Tall enough for its rows (left, centre, right and "-") in the window's font.
        {
            // An empty list has no row height to give (sizeHintForRow returns -1), so a row is put
            // in for measuring and cleared again, before the signal is connected.
            alignmentlistbox->addItem("-");
            const int rows = static_cast<int>(m::alignmentlistbox.items.size());
            alignmentlistbox->setFixedHeight(std::max(alignmentlistbox->height(),
                                                      std::max(rows, 4) * alignmentlistbox->sizeHintForRow(0) +
                                                          2 * alignmentlistbox->frameWidth()));
            alignmentlistbox->clear();
        }
        // Row -1 means no current row, as after a clear, and is no choice of the user.
        connect(alignmentlistbox, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!copying_ && row >= 0) after([&] { m::selectAlignmentRow(static_cast<int16_t>(row)); });
        });

        OKline = new QFrame(this);
        OKline->setObjectName("OKline");
        OKline->setAutoFillBackground(true);
        // Without tracking, Qt sends mouse moves only while a button is held down, and eventFilter
        // would miss plain hovering.
        OKline->setMouseTracking(true);
        place(OKline, at(5700, 1500, 1560, 495));
        OKline->installEventFilter(this);
        button(resetbutton, m::resetbutton, "resetbutton", at(3240, 1560, 1400, 375), m::resetbutton_Click);
        button(okbutton, m::okbutton, "okbutton", at(5760, 1560, 1440, 375), [] {
            // The hourglass over the editor while the lines are written.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m::okbutton_Click();
            QApplication::restoreOverrideCursor();
        });
        button(anuleerbutton, m::anuleerbutton, "anuleerbutton", at(7440, 1560, 1440, 375), m::anuleerbutton_Click);
        // OKline reaches 60 twips beyond the button on each side; the button must lie on top to be
        // seen and clicked.
        okbutton->raise();

        // Wide enough for the list and for the number boxes, whose right edge is still in twips.
        // bottom() is the last pixel inside the widget, hence the + 1.
        setFixedSize(std::max({px(10275), listLeft + listWidth + px(120), px(right + 120)}),
                     std::max(below + px(2400), alignmentlistbox->geometry().bottom() + 1 + px(120)));
        watchChildren();
        platform::registerFormWindow(m::multilineformId, this);
    }

    // Widgets are rewritten mostly where they differ from the state, which keeps the cursor and
    // scroll position while the user works. copying_ must stay set until the end.
    void copyState() override {
        copying_ = true;
        move(px(m::form.left), px(m::form.top));
        setWindowTitle(platform::toQString(m::form.caption));
        setEnabled(m::form.enabled);
        copyButtonsAndLabels();
        {
            const QSignalBlocker quiet(Lijst);
            std::vector<std::string> shown, rows;
            for (int r = 0; r < Lijst->count(); ++r)
                shown.push_back(platform::fromQString(Lijst->item(r)->text()));
            for (const std::string& item : m::Lijst.items)
                rows.push_back(spreadRow(item, headers_, cells_));
            // The padded rows are compared, as those are what the list holds.
            if (shown != rows) {
                Lijst->clear();
                for (const std::string& row : rows)
                    Lijst->addItem(platform::toQString(row));
            }
            // NoUpdate moves the current row without touching the selection, which the next loop
            // sets from the state.
            if (m::Lijst.listIndex >= 0 && m::Lijst.listIndex < Lijst->count())
                Lijst->setCurrentRow(m::Lijst.listIndex, QItemSelectionModel::NoUpdate);
            for (int r = 0; r < Lijst->count() && static_cast<size_t>(r) < m::Lijst.selected.size(); ++r)
                Lijst->item(r)->setSelected(m::Lijst.selected[static_cast<size_t>(r)]);
            Lijst->setEnabled(m::Lijst.enabled);
        }
        // setPlainText moves the cursor to the start and drops the undo history, so text that
        // already matches is left alone.
        if (textFromBox(Text1->toPlainText()) != m::Text1.caption) Text1->setPlainText(textToBox(m::Text1.caption));
        Text1->setEnabled(m::Text1.enabled);
        copyCombo(fontcombobox, m::fontcombobox);
        copyCombo(fontstylecombobox, m::fontstylecombobox);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ControlState& state = m::numberBox(static_cast<m::NumberBox>(i));
            if (platform::fromQString(boxes[i]->text()) != state.caption) boxes[i]->setText(platform::toQString(state.caption));
            boxes[i]->setEnabled(state.enabled);
        }
        copyListRows(alignmentlistbox, m::alignmentlistbox);
        alignmentlistbox->setEnabled(m::alignmentlistbox.enabled);
        QPalette marker = OKline->palette();
        marker.setColor(QPalette::Window, colourOf(m::OKline.backColour, palette()));
        OKline->setPalette(marker);
        // Raised and activated only on becoming visible; doing so at each copy would keep pulling
        // the focus here.
        if (m::form.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!m::form.visible && isVisible()) {
            hide();
        }
        copying_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The move is still passed on to the base class after the handler has run.
        if (watched == OKline && event->type() == QEvent::MouseMove && m::form.visible) after(m::OKline_MouseMove);
        return TextFormWindow::eventFilter(watched, event);
    }

  private:
    static double twipsOf(int pixels) {
        return pixels * static_cast<double>(commands::twipsPerPixel);
    }

    // Takes pixels, unlike place. The caption is not set here: the entry in buttonsAndLabels ties
    // the label to its state for later copying.
    void header(ControlState& state, int x, int y, int width) {
        auto* l = new QLabel(this);
        l->setGeometry(x, y, width, px(240));
        buttonsAndLabels.push_back({l, &state});
    }

    QComboBox* combo(const char* name, const Place& p, void (*select)(int16_t)) {
        auto* widget = new QComboBox(this);
        widget->setObjectName(name);
        place(widget, p);
        // activated fires when the user picks a row, even the one already shown, and not on
        // setCurrentIndex.
        connect(widget, QOverload<int>::of(&QComboBox::activated), this, [this, select](int row) {
            if (!copying_) after([&] { select(static_cast<int16_t>(row)); });
        });
        return widget;
    }

    static void copyCombo(QComboBox* widget, const ListControl& state) {
        const QSignalBlocker quiet(widget);
        std::vector<std::string> shown;
        for (int r = 0; r < widget->count(); ++r)
            shown.push_back(platform::fromQString(widget->itemText(r)));
        if (shown != state.items) {
            widget->clear();
            for (const std::string& item : state.items)
                widget->addItem(platform::toQString(item));
        }
        // Set after the refill, because clearing and adding items changes the current index; -1
        // shows no choice.
        widget->setCurrentIndex(state.listIndex);
        widget->setEnabled(state.enabled);
    }

    std::vector<HeaderColumn> headers_;
    std::vector<int> cells_; // each column's width in character cells
    QListWidget *Lijst, *alignmentlistbox;
    QPlainTextEdit* Text1;
    QComboBox *fontcombobox, *fontstylecombobox;
    QLabel *helplabel, *lijninglabel;
    std::vector<QLabel*> boxLabels;
    QFrame* OKline;
    QPushButton *resetbutton, *okbutton, *anuleerbutton;
};

// Becomes null by itself if the window is deleted, and showState then makes a new one.
QPointer<MultilineWindow> window;

void showState() {
    if (!window) {
        // Nothing to hide if no window was made yet.
        if (!m::form.visible) return;
        window = new MultilineWindow;
    }
    window->copyState();
}

} // namespace

void installMultilineformWindow() {
    m::hooks.showState = showState;
}

QWidget* multilineformWindow() {
    return window.data();
}

} // namespace text
