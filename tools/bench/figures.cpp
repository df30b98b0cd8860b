#include "figures.h"

#include <algorithm>
#include <cstdio>

figures summarise(std::vector<double> samples)
{
    figures result;
    result.count = samples.size();
    if (samples.empty()) return result;
    std::sort(samples.begin(), samples.end());
    std::size_t middle = samples.size() / 2;
    result.median = samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    result.worst = samples.back();
    result.best = samples.front();
    return result;
}

void print_figures(const std::string& name, const std::vector<double>& samples, const char* unit,
                   double goal)
{
    figures f = summarise(samples);
    if (f.count == 0) {
        std::printf("%-34s no sample\n", name.c_str());
        return;
    }
    const char* verdict = goal <= 0 ? "" : f.worst <= goal ? "  (goal met)" : "  (GOAL MISSED)";
    std::printf("%-34s median %8.3f %s, worst %8.3f %s, best %8.3f %s over %zu%s\n", name.c_str(),
                f.median, unit, f.worst, unit, f.best, unit, f.count, verdict);
    if (goal > 0) std::printf("%-34s goal: at most %.3f %s\n", "", goal, unit);
    std::fflush(stdout);
}
