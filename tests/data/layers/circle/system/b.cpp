/*
 * Defines b() and includes a.h, closing the include cycle with a.cpp.
 */
#include "system/b.h"

#include "system/a.h"

void b() {}
