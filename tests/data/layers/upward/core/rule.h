#pragma once

#include "main_window/window.h"
