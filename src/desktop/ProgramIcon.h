#pragma once
// Icon 102, the program's icon, shown by the main window and every dialog,
// and the toolbar's pictures. Both come from ready pixels built into the
// program, drawn from the PNG files in resources/.

#include <QIcon>

namespace qx70 {

QIcon ProgramIcon();  // 16, 32 and 48 px

// A toolbar picture by its file name ("new", "open", ...): 16 px, and 32 px
// for a scale factor of 2. An unknown name gives an empty icon.
QIcon ToolbarIcon(const char* picture);

}  // namespace qx70
