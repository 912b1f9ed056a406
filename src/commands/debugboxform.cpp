#include "commands/debugboxform.h"

#include "commands/debugbox.h"
#include "shared/mainwindowstate.h"
#include "platform/textcodec.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace commands {

// The page: each value in the next print zone of 14 characters, in its colour.
class DebugPage : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QFontMetrics m(font());
        const int zone = 14 * m.horizontalAdvance('0');
        int y = m.ascent();
        for (const DebugLine& line : Pic1) {
            int x = 0;
            for (const DebugCell& cell : line) {
                const QString text = platform::toQString(cell.text);
                const int32_t c = cell.colour;
                p.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                p.drawText(x, y, text);
                x = ((x + m.horizontalAdvance(text)) / zone + 1) * zone;
            }
            y += m.height();
        }
    }
};

namespace {

int px(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

template <class W> W* place(W* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

} // namespace

DebugboxForm::DebugboxForm(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName("debugbox");
    setWindowTitle("debugbox,  for development  use only");
    resize(px(9930), px(10695));
    // A few controls are a little larger than designed, so their texts show whole in the window
    // font: the paging button, the colour button and the two labels above the page.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(7.5);
    Text2 = place(new QLineEdit(this), 60, 0, 1335, 285);
    Label1 = place(new QLabel("pointer%", this), 1440, 0, 1095, 255);
    Command1 = place(new QPushButton("go", this), 2640, 0, 615, 255);
    Command2 = place(new QPushButton("half verder", this), 3480, 180, 1215, 255);
    Label2 = place(new QLabel("Fily1( )", this), 1560, 240, 735, 240);
    Label3 = place(new QLabel("lijn( )", this), 5640, 240, 975, 255);
    Label5 = place(new QLabel("Fily2( )", this), 7860, 240, 735, 240);
    Pic1 = place(new DebugPage(this), 120, 480, 9735, 9135);
    Pic1->setFont(fixed);
    // The counters' line reaches to the colour boxes: five-digit row counts fit.
    Label4 = place(new QLabel(this), 120, 9720, 8940, 495);
    Label4->setFont(fixed);
    // The command list is wider than designed (4155), so that its rows show whole beside the
    // arrow; the figure list beside it gives up the room.
    menulist = place(new QComboBox(this), 360, 10320, 5040, 315);
    figarrlist = place(new QComboBox(this), 5520, 10320, 3495, 315);
    backkeurrood = place(new QLineEdit(this), 9120, 9660, 555, 285);
    backkeurgroen = place(new QLineEdit(this), 9120, 9900, 555, 285);
    backkeurblauw = place(new QLineEdit(this), 9120, 10140, 555, 285);
    backkleurbutton = place(new QPushButton("ok", this), 9120, 10440, 555, 240);

    connect(Command1, &QPushButton::clicked, this, [this] {
        readBoxes();
        debugbox_Command1_Click();
        showState();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        debugbox_Command2_Click();
        showState();
    });
    connect(backkleurbutton, &QPushButton::clicked, this, [this] {
        readBoxes();
        debugbox_backkleurbutton_Click();
        showState();
        showMainWindowState();
    });
    // The window sees its keys first: "+" and "-" page also while a box has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void DebugboxForm::readBoxes() {
    commands::Text2 = platform::fromQString(Text2->text());
    commands::backkeurrood = platform::fromQString(backkeurrood->text());
    commands::backkeurgroen = platform::fromQString(backkeurgroen->text());
    commands::backkeurblauw = platform::fromQString(backkeurblauw->text());
}

void DebugboxForm::showAndActivate() {
    debugbox_Form_Activate();
    showState();
    show();
    raise();
    activateWindow();
}

void DebugboxForm::showState() {
    Text2->setText(platform::toQString(commands::Text2));
    Label4->setText(platform::toQString(commands::Label4));
    for (auto [box, items] : {std::pair<QComboBox*, const std::vector<std::string>*>{menulist, &commands::menulist},
                              {figarrlist, &commands::figarrlist}}) {
        box->clear();
        for (const std::string& item : *items)
            box->addItem(platform::toQString(item));
    }
    backkeurrood->setText(platform::toQString(commands::backkeurrood));
    backkeurgroen->setText(platform::toQString(commands::backkeurgroen));
    backkeurblauw->setText(platform::toQString(commands::backkeurblauw));
    Pic1->update();
}

void DebugboxForm::closeEvent(QCloseEvent* event) {
    debugbox_Hide();
    QWidget::closeEvent(event);
}

bool DebugboxForm::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == "+" || text == "-") {
            debugbox_Form_KeyPress(static_cast<int16_t>(text.at(0).unicode()));
            const QString typed = Text2->text();
            showState();
            Text2->setText(typed); // the character still reaches the text box
        }
    }
    return false;
}

} // namespace commands
