/*
 * Estimates the colour temperature of a white point and builds the matrix that adapts colours from
 * one white to another. TemperatureFromXY searches the table of isotemperature lines for the pair
 * around the point and interpolates between them in mired. BradfordWhiteAdaptation works
 * separately, comparing both whites as cone responses that it gets through WhiteXY::ToXyz.
 */
#include "raw/color/ColorTemperature.h"

namespace {

struct IsotemperatureLine {
    float mired; ///< A million over the temperature.
    float u;     ///< Where the line crosses the Planckian locus, in CIE 1960 coordinates.
    float v;
    float slope;

    float SignedDistance(float pointU, float pointV) const
    {
        // The numerator is the vertical offset from the line; the root turns it into the
        // perpendicular distance. The sign tells the side, which the search in TemperatureFromXY
        // relies on.
        return ((pointV - v) - (pointU - u) * slope) / std::sqrt(1 + slope * slope);
    }
};

constexpr std::array<IsotemperatureLine, 31> kRobertsonLines{{
    {0, 0.18006F, 0.26352F, -0.24341F},   {10, 0.18066F, 0.26589F, -0.25479F},  {20, 0.18133F, 0.26846F, -0.26876F},
    {30, 0.18208F, 0.27119F, -0.28539F},  {40, 0.18293F, 0.27407F, -0.3047F},   {50, 0.18388F, 0.27709F, -0.32675F},
    {60, 0.18494F, 0.28021F, -0.35156F},  {70, 0.18611F, 0.28342F, -0.37915F},  {80, 0.1874F, 0.28668F, -0.40955F},
    {90, 0.1888F, 0.28997F, -0.44278F},   {100, 0.19032F, 0.29326F, -0.47888F}, {125, 0.19462F, 0.30141F, -0.58204F},
    {150, 0.19962F, 0.30921F, -0.70471F}, {175, 0.20525F, 0.31647F, -0.84901F}, {200, 0.21142F, 0.32312F, -1.0182F},
    {225, 0.21807F, 0.32909F, -1.2168F},  {250, 0.22511F, 0.33439F, -1.4512F},  {275, 0.23247F, 0.33904F, -1.7298F},
    {300, 0.2401F, 0.34308F, -2.0637F},   {325, 0.24702F, 0.34655F, -2.4681F},  {350, 0.25591F, 0.34951F, -2.9641F},
    {375, 0.264F, 0.352F, -3.5814F},      {400, 0.27218F, 0.35407F, -4.3633F},  {425, 0.28039F, 0.35577F, -5.3762F},
    {450, 0.28863F, 0.35714F, -6.7262F},  {475, 0.29685F, 0.35823F, -8.5955F},  {500, 0.30505F, 0.35907F, -11.324F},
    {525, 0.3132F, 0.35968F, -15.628F},   {550, 0.32129F, 0.36011F, -23.325F},  {575, 0.32931F, 0.36038F, -40.77F},
    {600, 0.33724F, 0.36051F, -116.45F},
}};

constexpr RawMatrix<float, 3, 3> kBradford{
    {0.8951F, 0.2664F, -0.1614F, -0.7502F, 1.7135F, 0.0367F, 0.0389F, -0.0685F, 1.0296F}};
constexpr RawMatrix<float, 3, 3> kBradfordInverse{
    {0.986993F, -0.147054F, 0.159963F, 0.432305F, 0.51836F, 0.049291F, -0.008529F, 0.040043F, 0.968487F}};

} // namespace

std::array<float, 3> WhiteXY::ToXyz() const
{
    constexpr float kLowest = 0.000001F;
    constexpr float kHighest = 0.999999F;
    float pinnedX = std::clamp(x, kLowest, kHighest);
    float pinnedY = std::clamp(y, kLowest, kHighest);
    // Shrinking both by one factor keeps their ratio and leaves Z positive. For x = 0.8 and y =
    // 0.4 the sum is 1.2, and the pair becomes about 0.6667 and 0.3333.
    if (const float sum = pinnedX + pinnedY; sum > kHighest) {
        pinnedX *= kHighest / sum;
        pinnedY *= kHighest / sum;
    }
    return {pinnedX / pinnedY, 1, (1 - pinnedX - pinnedY) / pinnedY};
}

float TemperatureFromXY(WhiteXY white)
{
    // Shared denominator of the conversion from CIE 1931 xy to CIE 1960 uv.
    const float denominator = 1.5F - white.x + 6 * white.y;
    const auto distance = [&](std::size_t line) {
        return kRobertsonLines[line].SignedDistance(2 * white.x / denominator, 3 * white.y / denominator);
    };

    // Starting at 1 guarantees a previous line; the last line ends the search whatever the
    // distance.
    std::size_t line = 1;
    while (line < kRobertsonLines.size() - 1 && distance(line) > 0)
        ++line;

    const float beyond = std::min(distance(line), 0.0F);
    const float share = line == 1 ? 0 : -beyond / (distance(line - 1) - beyond);
    return 1e6F / (kRobertsonLines[line - 1].mired * share + kRobertsonLines[line].mired * (1 - share));
}

RawMatrix<float, 3, 3> BradfordWhiteAdaptation(WhiteXY from, WhiteXY to)
{
    const std::array<float, 3> source = kBradford * from.ToXyz();
    const std::array<float, 3> target = kBradford * to.ToXyz();
    std::array<float, 3> scales{};
    // A source response of zero or less cannot be a divisor and takes the upper limit of 10.
    for (int cone = 0; cone < 3; ++cone)
        scales[cone] = source[cone] > 0 ? std::clamp(target[cone] / source[cone], 0.1F, 10.0F) : 10;
    // Read from the right: XYZ to cone responses, scaling, and back to XYZ.
    return kBradfordInverse * RawMatrix<float, 3, 3>::Diagonal(scales) * kBradford;
}
