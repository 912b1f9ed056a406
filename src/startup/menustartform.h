// The start dialog's window: its controls at their design places, showing the plain state of
// menustart.h and running its handlers; it hosts the plotter panel's widget and, for the start
// action, loads and shows the main window.
#pragma once

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace commands {
class QuillomarkForm;
}
namespace plot {
class PlotterframeForm;
}

namespace startup {

class MenustartForm : public QWidget {
  public:
    // Registers the window as form 6 and puts its hooks into menustartHooks; ending the program
    // leaves the application's event loop.
    MenustartForm();
    ~MenustartForm() override;

    // Copies the dialog's state to the controls and paints them at once.
    void showState();
    // The main window once the start action has loaded it, else null.
    commands::QuillomarkForm* mainWindow() const { return mainWindow_.get(); }

    QPushButton *startbutton, *Taalbutton, *plotterbutton;
    QGroupBox* setupframe;
    QPlainTextEdit* infobox;
    QListWidget* talen;
    QLabel *taalinfolabel, *kleurbox, *Label1, *Label2, *Label3, *Picture1;
    plot::PlotterframeForm* Plotterframe;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadPictures();
    template <class Handler> void afterEvent(Handler handler);

    std::unique_ptr<commands::QuillomarkForm> mainWindow_;
    bool picturesLoaded_ = false;
    bool showing_ = false; // showState runs: the window's own events change no state then

    // The start action's hooks for the main window.
    static void loadMainWindowHook();
    static void showMainWindowHook();
};

} // namespace startup
