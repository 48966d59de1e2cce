#pragma once

// "tarvelo verify [--database FILE]": the weighing journal's verification run from a script,
// without any window (Qt's offscreen platform, so no display is needed).
class VerifyCommandLauncher {
public:
    static bool isRequested(int argc, char **argv);
    // The command's exit status.
    static int run(int argc, char **argv);
};
