// Measures what the transform library takes for a line of every length that the lens blur may use, a multiple of 16
// up to the longest of the table, and prints the table of look/lensblur/convolution/TransformCosts.cpp. Each figure is
// the best of the repeats, so that other work on the machine counts as little as it can. The lines run the plans that
// the program carries.
//
// With --plans it times the candidate plans of every length that `FastTransformSize` chooses by that table, and prints
// the library's record of the quickest, which look/lensblur/convolution/TransformPlans.txt holds and the program
// carries. Its plans change the figures of the table, which is then to be measured again.
//
//     transform_cost_table [--repeats N] > table.txt
//     transform_cost_table --plans > src/look/lensblur/convolution/TransformPlans.txt

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/TransformCosts.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr int kStep = 16;

void PrintPlans()
{
    std::set<int> lengths;
    for (int height = kStep; height <= kLongestCostedLength; height += kStep) {
        for (int width = kStep; width <= kLongestCostedLength; width += kStep) {
            const Vector2<int> size = FastTransformSize({width, height});
            lengths.insert(size.x);
            lengths.insert(size.y);
        }
    }
    const std::string plans = FFTPlan::MeasuredPlans({lengths.begin(), lengths.end()});
    std::fputs(plans.c_str(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int repeats = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plans") == 0) {
            PrintPlans();
            return 0;
        }
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc)
            repeats = std::max(1, std::stoi(argv[i + 1]));
    }
    for (int length = kStep; length <= kLongestCostedLength; length += kStep) {
        const auto [real, complex] = FFTPlan::MeasureLine(length, repeats);
        std::printf("    {%.0f, %.0f}, // %d\n", real, complex, length);
        std::fflush(stdout);
    }
    return 0;
}
