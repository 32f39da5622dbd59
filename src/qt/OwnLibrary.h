#pragma once
// A library of the program's own that a program loads only when it first
// needs it (the command-line tool's PDF library, the desktop's print
// library): beside the program in the build tree, in `installedFolder`
// (relative to the program's folder) when installed, else wherever the
// system's search path finds it. A library once loaded stays loaded until
// the program ends.

#include <QFunctionPointer>
#include <string>

namespace qx70 {

// The address of `symbol` in `library`, or null with why in `problem` (the
// first reason a library that is there would not load, else that it is not
// installed).
QFunctionPointer ResolveOwnLibrary(const char* library, const char* installedFolder, const char* symbol,
                                   std::string& problem);

// The same from the one file `path`.
QFunctionPointer ResolveLibraryFile(const std::string& path, const char* symbol, std::string& problem);

}  // namespace qx70
