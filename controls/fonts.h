#pragma once

#include <QFont>

// The windows' fonts are all Arial, in a few sizes and weights.
QFont arialFont(double points, bool bold, bool underline = false);
