#include "main_window/frm_main.h"

QString frmMain::ReplaceTags(const QString &) {
    return {};
}
