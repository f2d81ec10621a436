#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The usual table without colours, whose escape codes would run into the ratio lines, and
// each benchmark's best time over its runs: other work on the machine only adds time.
class MejoresTiempos : public benchmark::ConsoleReporter {
public:
    MejoresTiempos() : ConsoleReporter(OO_Tabular) {}

    // Time per iteration in the benchmark's unit, by name without arguments; 0 when it did
    // not run.
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                double& t = times[r.run_name.function_name];
                const double now = r.GetAdjustedRealTime();
                t = t > 0 ? std::min(t, now) : now;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};
