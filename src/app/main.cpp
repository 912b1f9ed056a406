// Starts Qt and shows the program's window.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillomark");

    QMainWindow window;
    window.setWindowTitle("Quillomark");
    auto* canvas = new QLabel(&window);
    canvas->setAutoFillBackground(true);
    QPalette pal = canvas->palette();
    pal.setColor(QPalette::Window, Qt::white);
    canvas->setPalette(pal);
    window.setCentralWidget(canvas);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
