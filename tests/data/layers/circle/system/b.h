/*
 * Declares b(), which b.cpp defines and a.cpp includes.
 */
#pragma once

void b();
