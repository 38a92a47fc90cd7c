// The window of label_window linked with libcurl, as the program is: the loading and linking of
// libcurl and the libraries it brings, before main, added to the start of a window with text.

#include <curl/curl.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[]) {
    curl_version_info(CURLVERSION_NOW); // a call, so the linker keeps the library
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(652, 258);
    QFont font(QStringLiteral("Arial")); // the main window's font, Arial 9 bold
    font.setPointSizeF(9);
    font.setBold(true);
    window.setFont(font);
    auto *title = new QLabel(QStringLiteral("Quillsong"), &window);
    title->setGeometry(296, 2, 65, 17);
    title->sizeHint();
    window.show();
    return app.exec();
}
