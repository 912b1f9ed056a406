// Starts Qt and shows the program's window with its canvas.
#include "commands/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillomark");

    QMainWindow window;
    window.setWindowTitle("Quillomark");
    platform::tekening.resize(1024, 700);
    commands::setDrawingColours();
    platform::tekening.clear();
    window.setCentralWidget(new platform::CanvasWidget(platform::tekening, &window));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
