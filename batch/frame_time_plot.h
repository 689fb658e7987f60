// The benchmark's frame times as a picture: an SVG document (any browser shows it) with frame time
// over show time, the timeline's phases shaded behind the line, axes with ticks, the median marked
// and a title.
#pragma once

#include <string>
#include <vector>

#include "batch/benchmark_report.h"

// Counted frames only (warm-up frames are left out, as in the report).
std::string frameTimePlotSvg(const std::vector<TimedFrame>& frames, const TimelinePhases& phases,
                             const std::string& title);
