// The development window debugbox on the screen: its page, counters, lists and colour boxes
// show the plain state of debugbox.h; its buttons and keys call that module's handlers.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace commands {

class DebugPage;

class DebugboxForm : public QWidget {
  public:
    explicit DebugboxForm(QWidget* owner);

    // Shows the window in front with the state dumped afresh.
    void showAndActivate();
    // Copies the plain state to the controls.
    void showState();

    QLineEdit *Text2 = nullptr, *backkeurrood = nullptr, *backkeurgroen = nullptr, *backkeurblauw = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *backkleurbutton = nullptr;
    DebugPage* Pic1 = nullptr;
    QComboBox *menulist = nullptr, *figarrlist = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void readBoxes();
};

} // namespace commands
