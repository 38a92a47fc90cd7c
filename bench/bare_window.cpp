// An empty frameless Qt window of the main window's size, for the start-up benchmark to
// compare the program's start with.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(652, 258);
    window.show();
    return app.exec();
}
