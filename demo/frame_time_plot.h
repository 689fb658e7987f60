// The benchmark's frame times as a picture: an SVG document (any browser shows it) with frame
// time over show time, the phases of the show shaded behind the line, axes with ticks, the
// median marked and a title. Relies on benchmark_report.h for the frames.
#pragma once

#include <string>
#include <vector>

#include "demo/benchmark_report.h"

// Counted frames only (warm-up frames are left out, as in the report).
std::string frameTimePlotSvg(const std::vector<TimedFrame>& frames, const std::string& title);
