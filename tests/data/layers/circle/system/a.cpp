/*
 * Defines a() and includes b.h, whose source includes a.h back.
 */
#include "system/a.h"

#include "system/b.h"

void a() {}
