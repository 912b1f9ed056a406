// What the windows of the text dialog and the table editor share: a dialog window over a form's
// plain state that places its controls in twips, runs a handler and then shows the state again
// (`after`), sends Esc from every control to the form's key handler, validates a number box when
// the focus leaves it, asks the form before its close box closes it and tells the form when it
// becomes the active window.
#pragma once

#include "shared/mainwindowstate.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace text {

// A control's place on its form, in twips.
struct Place {
    double left, top, width, height;
};
int px(double twips);
void place(QWidget* widget, const Place& p);

class TextFormWindow : public QWidget {
  public:
    // The form's state and the handlers the window calls.
    struct FormEvents {
        const commands::ControlState* form;
        void (*keyDown)(int16_t keyCode);
        bool (*queryUnload)();
        void (*gotFocus)();
        void (*boxLeft)(size_t box); // number box `box` of `boxes` lost the focus
    };
    explicit TextFormWindow(const FormEvents& events);

    // Brings the window up to the form's state.
    virtual void copyState() = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    template <class Handler> void after(Handler&& handler) {
        handler();
        copyState();
    }
    void button(QPushButton*& widget, commands::ControlState& state, const char* name, const Place& p,
                void (*click)());
    void label(QLabel*& widget, commands::ControlState& state, const Place& p);
    // The buttons' and labels' visibility, enabling and captions.
    void copyButtonsAndLabels();
    // Every child made so far sends its keys and focus changes through eventFilter.
    void watchChildren();

    std::vector<QLineEdit*> boxes;
    std::vector<std::pair<QWidget*, commands::ControlState*>> buttonsAndLabels;
    bool copying_ = false;

  private:
    FormEvents events_;
};

} // namespace text
