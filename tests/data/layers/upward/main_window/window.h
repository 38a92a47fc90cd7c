/*
 * Empty class Window, which core/rule.h includes from main_window.
 */
#pragma once

class Window {};
