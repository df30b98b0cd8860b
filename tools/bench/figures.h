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
void print_figures(const std::string& name, const std::vector<double>& samples, const char* unit,
                   double goal);
