#pragma once

#include "drive_info/control.h"
