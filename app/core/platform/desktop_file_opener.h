#pragma once

#include "core/platform/file_opener.h"

// Opens through xdg-open, as the toolkit does on Linux desktops, but reads its verdict: xdg-open
// started is not a file opened (it ends at once with an error when no program takes the file).
// One that still runs after verdictMs runs the program in the foreground (outside a desktop
// session): the file is open, and xdg-open is left to end with it. Without xdg-open, the toolkit's
// own launchers are tried.
class DesktopFileOpener : public IFileOpener {
public:
    static constexpr int verdictMs = 1500;

    QCoro::Task<bool> open(QString filePath) override;
};
