/*
 * Empty class Control, which picture_button/button.h includes from this sibling folder.
 */
#pragma once

class Control {};
