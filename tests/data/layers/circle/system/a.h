/*
 * Declares a(), which a.cpp defines and b.cpp includes.
 */
#pragma once

void a();
