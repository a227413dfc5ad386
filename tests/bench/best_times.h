// The console report of Google Benchmark, keeping the fastest repetition of each benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace querlo::bench {

class BestTimes : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> best;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.str();
      // CPU time: on a shared machine the time spent descheduled is not the reading's.
      const double time = run.GetAdjustedCPUTime();
      best[name] = best.count(name) ? std::min(best[name], time) : time;
    }
  }
};

}  // namespace querlo::bench
