#pragma once
// Printing through Qt's printer support: the print dialog, and the work log
// on the printer the user picks. Held by the print library (PrintModule.cpp)
// and, linked in, by the tests and the picture drawer.

#include "desktop/Printing.h"

namespace qx70 {

Printing& QtPrinting();

}  // namespace qx70
