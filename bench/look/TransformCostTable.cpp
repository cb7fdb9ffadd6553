// Measures what the transform library takes for a line of every length that the lens blur may use, a multiple of 16
// up to the longest of the table, and prints the table of look/lensblur/convolution/TransformCosts.cpp. Each figure is
// the best of the repeats, so that other work on the machine counts as little as it can.
//
//     transform_cost_table [--repeats N] > table.txt

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/TransformCosts.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    int repeats = 7;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0)
            repeats = std::max(1, std::stoi(argv[i + 1]));
    }
    for (int length = 16; length <= kLongestCostedLength; length += 16) {
        const auto [real, complex] = FFTPlan::MeasureLine(length, repeats);
        std::printf("    {%.0f, %.0f}, // %d\n", real, complex, length);
        std::fflush(stdout);
    }
    return 0;
}
