#pragma once

// The fixed gaps that separate the elements of every form.
struct AppGaps {
    static constexpr int small = 4;
    static constexpr int medium = 8;
    static constexpr int large = 16;
};
