/*
 * Backs the Dialogs interface with Qt's message boxes, desktop services and override cursor. It
 * also keeps one process-wide pointer that setDialogs sets and dialogs() checks on each call, so
 * the QtDialogs is used only while that pointer is null.
 */
#include "controls/dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace {
Dialogs *installed = nullptr;
}

void QtDialogs::messageBox(const QString &text, const QString &title, Icon icon) {
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning,
                    title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::openWithDefaultHandler(const QString &address) {
    QDesktopServices::openUrl(QUrl(address));
}

void QtDialogs::setHourglass(bool busy) {
    // Qt stacks override cursors, so every pushed one is popped first: repeated setHourglass(true)
    // leaves a single wait cursor, and one false clears them all.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

Dialogs &dialogs() {
    static QtDialogs real;
    return installed ? *installed : real;
}

void setDialogs(Dialogs *replacement) {
    installed = replacement;
}
