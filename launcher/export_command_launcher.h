#pragma once

// "tarvelo export ...": the weighings export run from a script, without any window. The program
// then needs no display: it takes Qt's offscreen platform, which still finds the system's fonts.
class ExportCommandLauncher {
public:
    static bool isRequested(int argc, char **argv);
    // The command's exit status.
    static int run(int argc, char **argv);
};
