#pragma once

#include <QString>

// The status strip's text: the free bytes grouped by threes with the user's locale's
// thousands separator ("###,###,###,###,##0 Bytes"), then " left on iPod".
QString freeSpaceLine(double freeBytes);
