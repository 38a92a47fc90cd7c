#pragma once

#include <controls/list.h>
