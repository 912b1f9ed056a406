// The plotter panel's widget Plotterframe, which the start dialog hosts: its controls show the
// panel's state (startup/plotterpanel.h) and their events run the panel's handlers.
#pragma once

#include <QGroupBox>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plot {

struct ChoiceList;

class PlotterframeForm : public QGroupBox {
  public:
    explicit PlotterframeForm(QWidget* parent = nullptr);

    // Copies the panel's state to the controls (after any handler, also one run from outside).
    void showState();
    // Run after every handler of the panel, for the window that hosts it.
    std::function<void()> afterHandler;

    QComboBox *plotlist, *cmlistbox, *plotpoortbox, *baudbox, *paritybox, *handshakebox;
    QLabel *Label10, *plotnumbox, *Label5, *Label6, *Label7, *Label8, *Label9, *Label12;
    QLineEdit *panelxbox, *panelybox;
    QPushButton *plotterdetailsbutton, *plotOKbutton, *cancelbutton;

  private:
    void bindList(QComboBox* box, ChoiceList& list);
    template <class Handler> void afterEvent(Handler handler);
};

} // namespace plot
