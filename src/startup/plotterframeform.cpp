/*
 * Shows the plotter panel's plain state in Qt widgets and hands the user's input to the handlers
 * that work on that state. Inside the class an unqualified name such as plotlist is the widget,
 * while plot::plotlist is the state it shows. A user event goes through afterEvent, which runs the
 * handler and then copies the state back to the widgets, so a value the handler changed replaces
 * what the user entered. The widgets hold no settings of their own.
 */
#include "startup/plotterframeform.h"

#include "platform/textcodec.h"
#include "startup/plotterpanel.h"
#include "startup/menustart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace plot {

namespace {

// Refills the box from scratch. The entries go in before the index, because clear drops the
// selection and an index without its entry selects nothing; a listIndex of -1 leaves the box
// without a choice.
void showList(QComboBox* box, const ChoiceList& list) {
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& entry : list.entries) box->addItem(platform::toQString(entry));
    box->setCurrentIndex(list.listIndex);
    box->setEnabled(list.enabled);
}

// Copies the enabled flag alone; the state's visible flag has no effect on these widgets.
void showControl(QWidget* widget, const commands::ControlState& state) {
    widget->setEnabled(state.enabled);
}

} // namespace

// The widgets are made without a parent; adding them to the grid, which is installed on this
// panel, makes the panel their owner.
PlotterframeForm::PlotterframeForm(QWidget* parent) : QGroupBox("Plotter", parent) {
    plotlist = new QComboBox;
    Label10 = new QLabel("Plotter no.");
    plotnumbox = new QLabel;
    Label5 = new QLabel("Length, Panel X");
    panelxbox = new QLineEdit;
    Label6 = new QLabel("Width, Panel Y");
    panelybox = new QLineEdit;
    cmlistbox = new QComboBox;
    Label7 = new QLabel("Output port");
    plotpoortbox = new QComboBox;
    Label8 = new QLabel("Baudrate");
    baudbox = new QComboBox;
    Label9 = new QLabel("Par,Data,Stop");
    paritybox = new QComboBox;
    Label12 = new QLabel("Handshake");
    handshakebox = new QComboBox;
    plotterdetailsbutton = new QPushButton("details");
    plotOKbutton = new QPushButton("OK");
    cancelbutton = new QPushButton("Cancel");

    const std::pair<QLabel*, const char*> names[] = {{Label10, "Label10"}, {Label5, "Label5"}, {Label6, "Label6"},
                                                     {Label7, "Label7"},   {Label8, "Label8"}, {Label9, "Label9"},
                                                     {Label12, "Label12"}};
    for (const auto& [label, name] : names) label->setObjectName(name);
    // The labels keep their whole text; the boxes beside them give way.
    int labelWidth = 0;
    // The widest label sets the width of column 0 for all rows: hints of 70, 95 and 80 pixels
    // would give 95.
    for (QLabel* label : {Label10, Label5, Label6, Label7, Label8, Label9, Label12})
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QWidget* box : std::initializer_list<QWidget*>{panelxbox, panelybox}) box->setMinimumWidth(40);
    // The plotter list spans the panel; its longest plotter's name must not widen the columns.
    plotlist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    plotlist->setMinimumContentsLength(8);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setColumnMinimumWidth(0, labelWidth);
    // Column 1 alone stretches, so it takes the width the labels and the right column leave.
    grid->setColumnStretch(1, 1);
    grid->addWidget(plotlist, 0, 0, 1, 3);
    grid->addWidget(Label10, 1, 0);
    grid->addWidget(plotnumbox, 1, 1);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(panelxbox, 2, 1);
    grid->addWidget(cmlistbox, 2, 2);
    grid->addWidget(Label6, 3, 0);
    grid->addWidget(panelybox, 3, 1);
    grid->addWidget(Label7, 4, 0);
    grid->addWidget(plotpoortbox, 4, 1);
    grid->addWidget(Label8, 5, 0);
    grid->addWidget(baudbox, 5, 1);
    grid->addWidget(Label9, 6, 0);
    grid->addWidget(paritybox, 6, 1);
    grid->addWidget(Label12, 7, 0);
    grid->addWidget(handshakebox, 7, 1);
    grid->addWidget(plotterdetailsbutton, 1, 2);
    grid->addWidget(plotOKbutton, 6, 2);
    grid->addWidget(cancelbutton, 7, 2);

    bindList(plotlist, plot::plotlist);
    bindList(cmlistbox, plot::cmlistbox);
    bindList(plotpoortbox, plot::plotpoortbox);
    bindList(baudbox, plot::baudbox);
    bindList(paritybox, plot::paritybox);
    bindList(handshakebox, plot::handshakebox);
    // Leaving the field or pressing Enter ends the edit. The text must be in the caption before
    // the check runs, as panelxbox_Validate takes no argument.
    connect(panelxbox, &QLineEdit::editingFinished, this, [this] {
        afterEvent([this] {
            plot::panelxbox.caption = platform::fromQString(panelxbox->text());
            panelxbox_Validate();
        });
    });
    connect(panelybox, &QLineEdit::editingFinished, this, [this] {
        afterEvent([this] {
            plot::panelybox.caption = platform::fromQString(panelybox->text());
            panelybox_Validate();
        });
    });
    connect(plotterdetailsbutton, &QPushButton::clicked, this, [this] { afterEvent(plotterdetailsbutton_Click); });
    connect(plotOKbutton, &QPushButton::clicked, this, [this] { afterEvent(plotOKbutton_Click); });
    // Cancel runs the start dialog's reset, which Esc and the language choice use too.
    connect(cancelbutton, &QPushButton::clicked, this, [this] { afterEvent(startup::cancelbutton_Click); });
    showState();
}

// The activated signal comes from a user's choice and not from setCurrentIndex, so refilling a box
// in showState does not run the handler again. The list is captured by reference and must outlive
// the panel.
void PlotterframeForm::bindList(QComboBox* box, ChoiceList& list) {
    connect(box, &QComboBox::activated, this,
            [this, &list](int index) { afterEvent([&list, index] { selectListEntry(list, static_cast<int16_t>(index)); }); });
}

// The order matters: the panel shows the handler's result first, then the start dialog's
// afterHandler repaints the whole dialog, which calls showState here a second time.
template <class Handler> void PlotterframeForm::afterEvent(Handler handler) {
    handler();
    showState();
    if (afterHandler) afterHandler();
}

// Text typed but not yet finished in an edit is overwritten by the stored caption.
void PlotterframeForm::showState() {
    for (auto [box, list] : {std::pair<QComboBox*, const ChoiceList*>{plotlist, &plot::plotlist},
                             {cmlistbox, &plot::cmlistbox},
                             {plotpoortbox, &plot::plotpoortbox},
                             {baudbox, &plot::baudbox},
                             {paritybox, &plot::paritybox},
                             {handshakebox, &plot::handshakebox}})
        showList(box, *list);
    plotnumbox->setText(platform::toQString(plot::plotnumbox.caption));
    for (auto [edit, state] : {std::pair<QLineEdit*, const commands::ControlState*>{panelxbox, &plot::panelxbox},
                               {panelybox, &plot::panelybox}}) {
        const QSignalBlocker block(edit);
        edit->setText(platform::toQString(state->caption));
    }
    showControl(Label8, plot::Label8);
    showControl(Label9, plot::Label9);
    showControl(Label12, plot::Label12);
    showControl(plotterdetailsbutton, plot::plotterdetailsbutton);
    showControl(plotOKbutton, plot::plotOKbutton);
    setVisible(Plotterframe.visible);
    // Focus comes after the enabled flags, since Qt ignores setFocus on a disabled widget.
    if (panelFocus == "plotlist") plotlist->setFocus();
    if (panelFocus == "plotOKbutton") plotOKbutton->setFocus();
    // A focus request counts once; if it stayed, each later repaint would pull the focus back.
    panelFocus.clear();
}

} // namespace plot
