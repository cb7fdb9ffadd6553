#pragma once

#include <cmath>
#include <map>

/// A Gaussian, tabulated at every second `step` from 0 up to `range`.
struct FastGaussianEvaluator {
    double sigma = 1;
    double range = 0;
    double step = 1;
    std::map<double, double> table{};

    /// Fills the table; it stays empty unless the step is positive.
    void Initialize()
    {
        table.clear();
        const double count = step > 0 ? std::ceil(range / (2 * step)) : 0;
        double x = 0;
        for (int i = 0; i < count; ++i, x += 2 * step)
            table[x] = std::exp(x * x * (-0.5 / (sigma * sigma)));
    }
};
