#pragma once

// "tarvelo backup ...": a backup of the database run from a script, without any window or
// display, before the application object of a window exists.
class BackupCommandLauncher {
public:
    static bool isRequested(int argc, char **argv);
    // The command's exit status.
    static int run(int argc, char **argv);
};
