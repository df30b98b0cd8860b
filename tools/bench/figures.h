// Samples of one measured quantity and the figures printed for them.
#pragma once

#include <string>
#include <vector>

struct figures {
    double median = 0;
    double worst = 0;
    double best = 0;
    std::size_t count = 0;
};

// Worst is the largest sample; the median of an even count is the mean of the middle two.
figures summarise(std::vector<double> samples);

// "name: median X unit, worst Y unit (N samples)" on stdout.
void print_figures(const std::string& name, const std::vector<double>& samples, const char* unit, double goal);

// The goal table: each figure headless and in a window, its goal and the
// window's figure as a multiple of the headless one.
class goal_table {
public:
    // A window figure below zero is "not measured in a window".
    void add(const std::string& name, double headless, double window, const char* unit, const std::string& goal,
             bool met);
    void add_text(const std::string& name, const std::string& window, const std::string& goal, bool met);
    void print() const;

private:
    struct row {
        std::string name, headless, window, goal, ratio;
        bool met = false;
    };
    std::vector<row> rows_;
};

struct interval_summary {
    std::size_t count = 0;
    double median = 0, p1 = 0, p99 = 0, longest = 0;
    int over_goal = 0;  // intervals over 33 ms
    std::string text(double ms) const;
};
interval_summary summarise_intervals(std::vector<double> intervals_ms);
