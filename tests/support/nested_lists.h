#pragma once

#include <QByteArray>

// A settings value of lists nested `depth` deep, serialised and escaped as QSettings writes it:
// decoding it takes a stack frame or more a level, so a deep one overflows the stack.
inline QByteArray nestedListsValue(int depth) {
    return "@Variant(" + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\x1").repeated(depth) +
           "\\0\\0\\0\\t\\0\\0\\0\\0)";
}
