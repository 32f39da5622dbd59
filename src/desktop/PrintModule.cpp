// libqx70-print.so: the program's printing (see Printing.h), its one export.
#include <QtGlobal>

#include "desktop/QtPrinting.h"

extern "C" Q_DECL_EXPORT qx70::Printing* qx70Printing() { return &qx70::QtPrinting(); }
