// The main window Quillomark on the screen: its menus, bars, labels, palette, rulers, canvas
// and scroll bars as Qt widgets, placed only by the layout (Form_Resize) and showing the plain
// state of the window's modules. Its handlers hand every click, key and canvas mouse event to
// the modules and then show the state again; the rules live in the modules.
#pragma once

#include "shared/mainwindowstate.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;

namespace platform {
class CanvasWidget;
}

namespace commands {

class ControlBox;
class DebugboxForm;

class QuillomarkForm : public QMainWindow {
  public:
    QuillomarkForm();
    ~QuillomarkForm() override;

    // The load as far as its parts exist, with the window placed and laid out; shows nothing.
    void Form_Load();
    // Copies the plain state to the controls.
    void showState();
    // The widget of a control of mainWindowControls(), by name; nullptr when there is none.
    QWidget* controlWidget(const std::string& name) const;
    // The client area the layout places the controls on.
    QWidget* clientArea() const { return client_; }
    // The action of item index of a menu-bar menu's or a submenu's items.
    QAction* menuAction(const std::vector<MenuControl>& items, int16_t index) const;

    // The one window on screen, if any.
    static QuillomarkForm* instance();

    // Controls by their names.
    ControlBox *xtoolbar = nullptr, *ytoolbar = nullptr, *fillframe = nullptr, *modezoomframe = nullptr,
               *linenamebox = nullptr, *selectionframe = nullptr, *linecolbox = nullptr,
               *linecolboxachter = nullptr, *xlineaalframe = nullptr, *ylineaalframe = nullptr,
               *lineaalmovebox = nullptr, *togglescrollsbutton = nullptr, *openxtoolbutton = nullptr,
               *openytoolbutton = nullptr, *openlineaalboxbutton = nullptr, *cminchlabel = nullptr,
               *commandbox = nullptr, *filenamebox = nullptr, *filesizebox = nullptr, *Picture100 = nullptr,
               *resolutielabel = nullptr, *closextoolbutton = nullptr, *closextooltextbutton = nullptr,
               *xtoolbartextframe = nullptr, *compilelabel = nullptr, *uitlijnlabel = nullptr,
               *closeytoolbutton = nullptr, *owncolorframe = nullptr, *pipetkleurbox = nullptr,
               *pipetkleurUITbox = nullptr, *filcoldownpg = nullptr, *filcoldown = nullptr, *folcolup = nullptr,
               *folcoluppg = nullptr, *colornrlabel = nullptr, *viewmodelabel = nullptr, *zoomlabel = nullptr,
               *cursorlabelx = nullptr, *cursorlabely = nullptr, *totpointslabel = nullptr, *linename = nullptr,
               *selXlabel = nullptr, *selYlabel = nullptr, *Shapepic3 = nullptr, *Shapepic4 = nullptr;
    platform::CanvasWidget *tekening = nullptr, *xlineaalbox = nullptr, *ylineaalbox = nullptr;
    QScrollBar *tekeningxScroll = nullptr, *tekeningyScroll = nullptr;
    QComboBox* cmlistbox = nullptr;
    std::array<ControlBox*, 9> topPictures{};  // Picture0 .. Picture8
    std::array<ControlBox*, 9> toolPictures{}; // Picture50 .. Picture58
    std::map<int16_t, ControlBox*> alignPictures; // Picture101 .. Picture111
    std::array<ControlBox*, 9> xtooltextlabel{};
    std::array<ControlBox*, 3> filcolB{};
    std::array<ControlBox*, 14> filcol{};
    std::array<QLabel*, 11> xlineaallabel{}, ylineaallabel{};
    std::array<QLabel*, 10> panellabel{};
    std::vector<QAction*> filemenuitem, schermmenuItem, figuurmenuItem, tekenmenuitem, editmenuItem, lijnmenuItem,
        tekstmenuitem, ComplexmenuItem, ExtramenuItem, recentfileitem, gridmenuItem, VolgordeMenuItem,
        overlaymenuitem, bitmapmenuitem, optimizeMenuItem, outlijnmenuItem;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void loadPictures();
    void connectHandlers();
    void readWindowMetrics();
    void layOutFromWindow();
    void applySize();
    void applyState();
    void showMenus();
    void showRulerLabels();
    void showPanelLabels();
    void showPointer();
    bool previewKey(QWidget* receiver, QEvent* event);
    bool canvasMouse(QEvent* event);
    void openMenuItem(int16_t menu, int16_t item, int16_t submenuItem);

    QWidget* client_ = nullptr;
    std::map<std::string, QWidget*> widgets_;
    std::vector<QMenu*> menus_;
    std::map<const std::vector<MenuControl>*, std::vector<QAction*>*> actions_;
    bool applying_ = false; // a size or state the program set is being applied
    // The key event previewed last.
    struct KeySeen {
        const QEvent* event = nullptr;
        int type = 0;
        uint64_t timestamp = 0;
        int key = 0;
        bool operator==(const KeySeen&) const = default;
    };
    KeySeen lastKeySeen_;
    DebugboxForm* debugbox_ = nullptr;

  public:
    // The development window, made when first shown.
    DebugboxForm* debugbox();
};

} // namespace commands
