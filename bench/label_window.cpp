// The empty window of bare_window with one label in the main window's font, measured before the
// window is shown, as the main window's labels and boxes are: the start of any window that
// shows text, for the start-up benchmark to compare with. Built a second time as
// label_curl_window, linked with libcurl as the program is: the loading and linking of libcurl
// and the libraries it brings, before main, added to that start.

#ifdef LINK_LIBCURL
#include <curl/curl.h>
#endif

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[]) {
#ifdef LINK_LIBCURL
    curl_version_info(CURLVERSION_NOW); // a call, so the linker keeps the library
#endif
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
