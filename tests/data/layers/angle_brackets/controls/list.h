/*
 * Empty class List, which system/drive.h includes through angle brackets.
 */
#pragma once

class List {};
