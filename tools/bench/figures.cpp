/*
 * Turns raw samples into sorted statistics and prints them, either as single lines with a verdict
 * against a goal or as rows of a table drawn with bars. Samples to be sorted arrive by value, so
 * the caller's order is left alone. goal_table gathers rows through add and add_text and writes
 * nothing until print, which shows them in the order added.
 */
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
    // An even count averages the middle pair, so 1, 2, 4, 9 gives 3; an odd count takes the middle
    // sample.
    result.median = samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    result.worst = samples.back();
    result.best = samples.front();
    return result;
}

void print_figures(const std::string& name, const std::vector<double>& samples, const char* unit, double goal)
{
    figures f = summarise(samples);
    if (f.count == 0) {
        std::printf("%-34s no sample\n", name.c_str());
        return;
    }
    // The worst sample decides, not the median; a goal of 0 or less means none is set.
    const char* verdict = goal <= 0 ? "" : f.worst <= goal ? "  (goal met)" : "  (GOAL MISSED)";
    std::printf("%-34s median %8.3f %s, worst %8.3f %s, best %8.3f %s over %zu%s\n", name.c_str(), f.median, unit,
                f.worst, unit, f.best, unit, f.count, verdict);
    if (goal > 0) std::printf("%-34s goal: at most %.3f %s\n", "", goal, unit);
    std::fflush(stdout);
}

namespace {

std::string number(double value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

}  // namespace

void goal_table::add(const std::string& name, double headless, double window, const char* unit, const std::string& goal,
                     bool met)
{
    row r{name, number(headless, unit), window < 0 ? "-" : number(window, unit), goal, "-", met};
    // A negative window figure means not measured, and the headless check avoids dividing by zero.
    if (window >= 0 && headless > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2fx", window / headless);
        r.ratio = ratio;
    }
    rows_.push_back(r);
}

void goal_table::add_text(const std::string& name, const std::string& window, const std::string& goal, bool met)
{
    // An empty goal counts as met, and print then leaves that column blank.
    rows_.push_back(row{name, "-", window, goal, "-", met || goal.empty()});
}

void goal_table::print() const
{
    std::printf("\n| %-46s | %-10s | %-26s | %-15s | %-9s | %-6s |\n", "figure (medians)", "headless", "window", "goal",
                "window / headless", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(12, '-').c_str(),
                std::string(28, '-').c_str(), std::string(17, '-').c_str(), std::string(19, '-').c_str(),
                std::string(8, '-').c_str());
    for (const row& r : rows_)
        std::printf("| %-46s | %-10s | %-26s | %-15s | %-17s | %-6s |\n", r.name.c_str(), r.headless.c_str(),
                    r.window.c_str(), r.goal.c_str(), r.ratio.c_str(),
                    r.goal.empty() ? ""
                    : r.met        ? "yes"
                                   : "NO");
    std::fflush(stdout);
}

std::string interval_summary::text(double ms) const { return count ? number(ms, "ms") : "not measured"; }

interval_summary summarise_intervals(std::vector<double> intervals_ms)
{
    interval_summary s;
    s.count = intervals_ms.size();
    if (intervals_ms.empty()) return s;
    std::sort(intervals_ms.begin(), intervals_ms.end());
    auto at = [&](double fraction) {
        // Rounds down and stops at the last element: for 250 values, 0.99 gives 247.5 and picks
        // index 247.
        return intervals_ms[std::min(intervals_ms.size() - 1, std::size_t(fraction * double(intervals_ms.size())))];
    };
    s.median = at(0.5);
    s.p1 = at(0.01);
    s.p99 = at(0.99);
    s.longest = intervals_ms.back();
    // Each comparison adds 0 or 1; an interval of exactly 33.0 is not counted.
    for (double t : intervals_ms) s.over_goal += t > 33.0;
    return s;
}
