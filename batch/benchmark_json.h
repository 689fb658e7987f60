// The benchmark report as JSON (--report-json FILE), for CI dashboards: the same header, phase
// table, whole pass, stages and score as the text report, as named fields. Like the text
// report a pure function of the figures.
#pragma once

#include <string>
#include <vector>

#include "batch/benchmark_report.h"

std::string formatBenchmarkJson(const BenchmarkSetup& setup, const TimelinePhases& phases,
                                const std::vector<TimedFrame>& frames);
