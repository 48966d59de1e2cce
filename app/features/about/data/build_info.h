#pragma once

#include <QString>

// The program's version (the project's version in CMake) and how this copy was built.
namespace BuildInfo {
QString version();
// "Debug, GCC 12.2.0, Qt 6.4.2 (execute avec Qt 6.4.2)".
QString build();
} // namespace BuildInfo
