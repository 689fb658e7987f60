// ProgressTenths: when a long batch run (the benchmark pass, an export) has done another
// tenth of its work, so that its progress line on standard error comes ten times, not every
// frame.
#pragma once

#include <algorithm>

class ProgressTenths {
public:
    // True the first time fraction (0 … 1) reaches 0 %, 10 %, … 100 %; percent is then the
    // whole percentage done.
    bool reached(double fraction, int* percent)
    {
        const int done = static_cast<int>(100 * std::min(1.0, std::max(0.0, fraction)));
        if (done / 10 <= lastTenth_)
            return false;
        lastTenth_ = done / 10;
        *percent = done;
        return true;
    }

private:
    int lastTenth_ = -1;
};
