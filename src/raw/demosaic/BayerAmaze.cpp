#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/SamplePlane.h"

#include <cmath>

// Samples run 0..1 here. A "difference" is green minus red or blue; a "weight" is the share of the second of two
// directions (vertical against horizontal, rising against falling).

namespace {

constexpr int kWindowSize = 512;
constexpr int kWindowBorder = 16;
constexpr float kEps = 1e-5F;
constexpr float kEpsSquared = 1e-10F;
constexpr float kRatioTolerance = 0.75F;
constexpr float kNyquistThreshold = 0.5F;
constexpr float kClipPoint = 1;
constexpr double kNearClipping = 0.8; ///< Compared in double precision, so that 4/5 of the range counts.

using Plane = SamplePlane<float>;

float Square(float value)
{
    return value * value;
}

float Mix(float first, float second, float shareOfSecond)
{
    return first * (1 - shareOfSecond) + second * shareOfSecond;
}

/// The mean of two values, each with its weight. The weighted means and sums below keep the order of their terms:
/// several results are compared with a threshold, so that a regrouped sum would cross it at other pixels.
float WeightedMean(float first, float firstWeight, float second, float secondWeight)
{
    return (firstWeight * first + secondWeight * second) / (firstWeight + secondWeight);
}

/// The vertical weight from the errors along either axis.
float VerticalWeight(float horizontalError, float verticalError)
{
    return horizontalError / (verticalError + horizontalError);
}

/// `value` held between the two neighbours on `line`.
float BetweenNeighbours(float value, const auto& line)
{
    return std::clamp(value, std::min(line(-1), line(1)), std::max(line(-1), line(1)));
}

/// How clearly a weight favours one direction.
float Decisiveness(float weight)
{
    return std::abs(0.5F - weight);
}

/// The same, in double precision.
double ExactDecisiveness(double weight)
{
    return std::abs(0.5 - weight);
}

/// The variance of the values, times their number squared.
float Spread(std::initializer_list<float> values)
{
    float sum = 0;
    float squares = 0;
    for (const float value : values) {
        sum += value;
        squares += Square(value);
    }
    return static_cast<float>(values.size()) * squares - Square(sum);
}

float AxialSum(const auto& at, int distance)
{
    return at(-distance, 0) + at(0, -distance) + at(0, distance) + at(distance, 0);
}

float DiagonalSum(const auto& at, int distance)
{
    return at(-distance, -distance) + at(-distance, distance) + at(distance, -distance) + at(distance, distance);
}

float KnightSum(const auto& at)
{
    return at(-2, -1) + at(-2, 1) + at(-1, -2) + at(-1, 2) + at(1, -2) + at(1, 2) + at(2, -1) + at(2, 1);
}

/// A smoothing over the red and blue sites around one of them, added to `start`.
float QuincunxSum(const auto& at, const std::array<float, 4>& weights, float start = 0)
{
    return start + weights[0] * at(0, 0) + weights[1] * DiagonalSum(at, 1) + weights[2] * AxialSum(at, 2) +
           weights[3] * DiagonalSum(at, 2);
}

/// Estimates the colour of `near` at the centre, from the centre's colour here and two pixels away.
float EstimateByRatio(float centre, float near, float far)
{
    const float ratio = 2 * near / (kEps + centre + far);
    return std::abs(1 - ratio) < kRatioTolerance ? centre * ratio : near + (centre - far) / 2;
}

/// Pulls an estimate that is much darker than `reference`, or clipped, towards the neighbours on `line`.
float BoundEstimate(float estimate, float reference, const auto& line)
{
    if (estimate < reference) {
        const float bounded = BetweenNeighbours(estimate, line);
        const float share = 2 * (reference - estimate) / (kEps + estimate + reference);
        estimate = 2 * estimate < reference ? bounded : Mix(bounded, estimate, share);
    }
    return estimate > kClipPoint ? BetweenNeighbours(estimate, line) : estimate;
}

/// Reflects a coordinate until it lies in 0..size - 1, which keeps its parity and so its colour.
int Reflect(int position, int size)
{
    const int period = 2 * (size - 1);
    const int phase = std::abs(position) % period;
    return phase < size ? phase : period - phase;
}

/// What is known along the rows, or along the columns.
struct Axis {
    CfaSite step;
    Plane gradient;
    Plane activity; ///< The gradient summed over three cells.
    Plane difference;
    Plane alternative;  ///< The difference by Hamilton and Adams alone.
    Plane disagreement; ///< Between the estimates from the two sides.
    Plane curvature;    ///< Of the interpolated green, squared.

    auto Line(const Plane& plane, int y, int x) const { return plane.Along(y, x, step.y, step.x); }

    /// The share of the side after the cell: large when the side before it is busy.
    float ShareOfAfter(int y, int x) const
    {
        const auto busy = Line(activity, y, x);
        return busy(-1) / (busy(-1) + busy(1));
    }
};

/// What is known along one of the diagonals.
struct Diagonal {
    CfaSite step;
    Plane gradient;
    Plane roughness; ///< Of green.
    Plane opposite;  ///< Blue at red sites and red at blue sites.

    auto Line(const Plane& plane, int y, int x) const { return plane.Along(y, x, step.y, step.x); }
};

/// Interpolates one window, whose outer kWindowBorder cells only supply neighbours.
class AmazeWindow {
public:
    AmazeWindow(const MosaicTile& tile, const IntRect& area) : m_tile(tile), m_area(area) {}

    void Run()
    {
        Load();
        for (Axis* axis : {&m_rows, &m_columns})
            MeasureGradients(*axis);
        ForEachCell(4, [&](int y, int x) { EstimateDifferences(y, x); });
        for (Axis* axis : {&m_rows, &m_columns})
            ForEachCell(4, [&](int y, int x) { SettleDifference(*axis, y, x); });
        ForEachRedBlue(6, [&](int y, int x) { WeighAxes(y, x); });
        FindNyquistTexture();
        InterpolateGreen();
        RefineGreenByDiagonals();
        InterpolateChroma();
        Store();
    }

private:
    Plane NewPlane() const { return {m_area.Height(), m_area.Width()}; }
    Axis NewAxis(CfaSite step) const
    {
        return {step, NewPlane(), NewPlane(), NewPlane(), NewPlane(), NewPlane(), NewPlane()};
    }
    Diagonal NewDiagonal(CfaSite step) const { return {step, NewPlane(), NewPlane(), NewPlane()}; }

    // Windows start at even coordinates, so the tile's pattern holds for window cells too.
    bool IsGreen(int y, int x) const { return m_tile.Colour(y, x) == Cfa::Green; }

    template <typename Visit>
    void ForEachCell(int border, Visit visit) const
    {
        for (int y = border; y < m_area.Height() - border; ++y) {
            for (int x = border; x < m_area.Width() - border; ++x)
                visit(y, x);
        }
    }

    template <typename Visit>
    void ForEachRedBlue(int border, Visit visit) const
    {
        ForEachCell(border, [&](int y, int x) {
            if (!IsGreen(y, x))
                visit(y, x);
        });
    }

    void Load()
    {
        ForEachCell(0, [&](int y, int x) {
            const int sample = m_tile.Sample(Reflect(m_area.top + y, m_tile.Rect().Height()),
                                             Reflect(m_area.left + x, m_tile.Rect().Width()));
            m_cfa(y, x) = m_green(y, x) = static_cast<float>(sample) / kRawMax;
        });
    }

    void MeasureGradients(Axis& axis)
    {
        ForEachCell(1, [&](int y, int x) {
            const auto cfa = axis.Line(m_cfa, y, x);
            axis.gradient(y, x) = std::abs(cfa(1) - cfa(-1));
        });
        ForEachCell(2, [&](int y, int x) {
            const auto gradient = axis.Line(axis.gradient, y, x);
            axis.activity(y, x) = kEps + gradient(1) + gradient(-1) + gradient(0);
        });
    }

    /// The colour of the neighbour on `side` (-1 or 1), estimated at the cell by Hamilton and Adams.
    float EstimateByGradient(const Axis& axis, int y, int x, int side) const
    {
        const auto cfa = axis.Line(m_cfa, y, x);
        return std::min(cfa(side), kClipPoint) + (cfa(0) - cfa(2 * side)) / 2;
    }

    /// The same from the ratio of the two colours, where that is plausible.
    float EstimateAdaptively(const Axis& axis, int y, int x, int side) const
    {
        const auto cfa = axis.Line(m_cfa, y, x);
        const auto busy = axis.Line(axis.activity, y, x);
        const float ratio = cfa(side) * (busy(2 * side) + busy(0)) /
                            (busy(2 * side) * (kEps + cfa(0)) + busy(0) * (kEps + cfa(2 * side)));
        return std::abs(1 - ratio) < kRatioTolerance ? cfa(0) * ratio : EstimateByGradient(axis, y, x, side);
    }

    void EstimateDifferences(int y, int x)
    {
        const auto byGradient = [&](const Axis& axis) {
            return Mix(EstimateByGradient(axis, y, x, -1), EstimateByGradient(axis, y, x, 1), axis.ShareOfAfter(y, x));
        };
        const float centre = m_cfa(y, x);
        const float sign = IsGreen(y, x) ? -1 : 1;
        const bool bright = std::max({centre, byGradient(m_rows), byGradient(m_columns)}) > kNearClipping;

        for (Axis* axis : {&m_rows, &m_columns}) {
            const float plainBefore = EstimateByGradient(*axis, y, x, -1);
            const float plainAfter = EstimateByGradient(*axis, y, x, 1);
            const float before = bright ? plainBefore : EstimateAdaptively(*axis, y, x, -1);
            const float after = bright ? plainAfter : EstimateAdaptively(*axis, y, x, 1);
            axis->difference(y, x) = sign * (Mix(before, after, axis->ShareOfAfter(y, x)) - centre);
            axis->alternative(y, x) = sign * (byGradient(*axis) - centre);
            axis->disagreement(y, x) = std::min(Square(plainBefore - plainAfter), Square(before - after));
        }
    }

    /// Takes the steadier of the two estimates and bounds it in saturated areas.
    void SettleDifference(Axis& axis, int y, int x)
    {
        const auto spread = [&](const Plane& plane) {
            const auto line = axis.Line(plane, y, x);
            return Spread({line(-2), line(0), line(2)});
        };
        float& difference = axis.difference(y, x);
        if (spread(axis.alternative) < spread(axis.difference))
            difference = axis.alternative(y, x);

        const float centre = m_cfa(y, x);
        const float sign = IsGreen(y, x) ? -1 : 1;
        const float estimate = centre + sign * difference;
        const float bounded = sign * (BetweenNeighbours(estimate, axis.Line(m_cfa, y, x)) - centre);
        const float shortfall = -sign * difference;
        if (estimate > kClipPoint || (shortfall > 0 && 3 * shortfall > estimate + centre))
            difference = bounded;
        else if (shortfall > 0)
            difference = Mix(bounded, difference, 1 - 3 * shortfall / (kEps + estimate + centre));
    }

    /// The vertical weight from the errors of the sides before and after a cell along either axis, each axis's
    /// errors weighed by the shares of its sides.
    float WeightBy(int y, int x, const auto& sideError) const
    {
        const auto error = [&](const Axis& axis) {
            const float share = axis.ShareOfAfter(y, x);
            return kEpsSquared + share * sideError(axis, 1) + (1 - share) * sideError(axis, -1);
        };
        return VerticalWeight(error(m_rows), error(m_columns));
    }

    void WeighAxes(int y, int x)
    {
        const float byVariance = WeightBy(y, x, [&](const Axis& axis, int side) {
            const auto d = axis.Line(axis.difference, y, x);
            return Spread({d(0), d(side), d(2 * side), d(3 * side)});
        });
        const float byDisagreement = WeightBy(y, x, [&](const Axis& axis, int side) {
            const auto d = axis.Line(axis.disagreement, y, x);
            return d(0) + d(side) + d(2 * side);
        });
        const bool agree = (0.5 - byVariance) * (0.5 - byDisagreement) > 0;
        m_weight(y, x) =
            agree && ExactDecisiveness(byDisagreement) < ExactDecisiveness(byVariance) ? byVariance : byDisagreement;
    }

    bool LooksLikeNyquistTexture(int y, int x) const
    {
        const auto conflict = [&](int dy, int dx) {
            return Square(m_columns.difference(y + dy, x + dx) - m_rows.difference(y + dy, x + dx));
        };
        const auto energy = [&](int dy, int dx) {
            return Square(m_rows.gradient(y + dy, x + dx)) + Square(m_columns.gradient(y + dy, x + dx));
        };
        const float gradients = QuincunxSum(energy, {0.07384412F, 0.05218182F, 0.036874194F, 0.018413194F}) +
                                0.06207512F * AxialSum(energy, 1) + 0.030997323F * KnightSum(energy);
        return QuincunxSum(conflict, {0.14659728F, 0.103592716F, 0.073203616F, 0.036554355F}) >
               kNyquistThreshold * gradients;
    }

    /// The error of interpolating along `axis`, over the texture around a cell.
    float TextureError(const Axis& axis, int y, int x) const
    {
        constexpr int kReach = 6;
        float sum = 0;
        float squares = 0;
        float count = 0;
        for (int row = y - kReach; row <= y + kReach; row += 2) {
            for (int column = x - kReach; column <= x + kReach; column += 2) {
                if (m_nyquist(row, column) == 0)
                    continue;
                const auto cfa = axis.Line(m_cfa, row, column);
                sum += cfa(0) - (cfa(-1) + cfa(1)) / 2;
                squares += (Square(cfa(0) - cfa(-1)) + Square(cfa(0) - cfa(1))) / 2;
                ++count;
            }
        }
        return std::max(0.0F, count * squares - Square(sum));
    }

    /// Marks detail at the sensor's limit, where the direction has to be judged over a larger area.
    void FindNyquistTexture()
    {
        ForEachRedBlue(6, [&](int y, int x) { m_nyquist(y, x) = LooksLikeNyquistTexture(y, x) ? 1 : 0; });
        ForEachRedBlue(8, [&](int y, int x) {
            const float votes = QuincunxSum(m_nyquist.Around(y, x), {1, 1, 1, 0});
            if (votes != 4)
                m_nyquist(y, x) = votes > 4 ? 1 : 0;
        });
        ForEachRedBlue(8, [&](int y, int x) {
            if (m_nyquist(y, x) != 0) {
                m_weight(y, x) = VerticalWeight(kEpsSquared + TextureError(m_rows, y, x),
                                                kEpsSquared + TextureError(m_columns, y, x));
            }
        });
    }

    /// Replaces a weight by the mean of its diagonal neighbours where that is more decisive.
    static float Consolidate(Plane& weights, int y, int x)
    {
        const float neighbours = DiagonalSum(weights.Around(y, x), 1) / 4;
        if (Decisiveness(weights(y, x)) < Decisiveness(neighbours))
            weights(y, x) = neighbours;
        return weights(y, x);
    }

    void InterpolateGreen()
    {
        const auto setGreen = [&](int y, int x, float weight) {
            m_green(y, x) = m_cfa(y, x) + Mix(m_rows.difference(y, x), m_columns.difference(y, x), weight);
        };
        ForEachRedBlue(8, [&](int y, int x) {
            setGreen(y, x, Consolidate(m_weight, y, x));
            for (Axis* axis : {&m_rows, &m_columns}) {
                const auto green = axis->Line(m_green, y, x);
                axis->curvature(y, x) = m_nyquist(y, x) * Square(green(0) - (green(-1) + green(1)) / 2);
            }
        });
        ForEachRedBlue(8, [&](int y, int x) {
            if (m_nyquist(y, x) == 0)
                return;
            const auto error = [&](const Axis& axis) {
                return QuincunxSum(axis.curvature.Around(y, x), {0.169917F, 0.108947F, 0.069855F, 0.0287182F},
                                   kEpsSquared);
            };
            m_green(y, x) = m_cfa(y, x) + WeightedMean(m_rows.difference(y, x), error(m_columns),
                                                       m_columns.difference(y, x), error(m_rows));
        });
    }

    Diagonal InterpolateAlong(CfaSite step) const
    {
        Diagonal diagonal = NewDiagonal(step);
        ForEachCell(1, [&](int y, int x) {
            const auto cfa = diagonal.Line(m_cfa, y, x);
            diagonal.gradient(y, x) = std::abs(cfa(1) - cfa(-1));
            diagonal.roughness(y, x) = Square(cfa(0) - cfa(-1)) + Square(cfa(0) - cfa(1));
        });
        ForEachRedBlue(8, [&](int y, int x) {
            const auto cfa = diagonal.Line(m_cfa, y, x);
            const auto gradient = diagonal.Line(diagonal.gradient, y, x);
            const float busyBefore = kEps + gradient(0) + gradient(-1) + gradient(-2);
            const float busyAfter = kEps + gradient(0) + gradient(1) + gradient(2);
            const float estimate = WeightedMean(EstimateByRatio(cfa(0), cfa(-1), cfa(-2)), busyAfter,
                                                EstimateByRatio(cfa(0), cfa(1), cfa(2)), busyBefore);
            diagonal.opposite(y, x) = BoundEstimate(estimate, cfa(0), cfa);
        });
        return diagonal;
    }

    /// Where the diagonals tell the direction better than the axes do, derives green from the mean of red and blue.
    void RefineGreenByDiagonals()
    {
        const Diagonal falling = InterpolateAlong({1, 1});
        const Diagonal rising = InterpolateAlong({1, -1});
        Plane risingWeight = NewPlane();
        ForEachRedBlue(8, [&](int y, int x) {
            const auto variance = [&](const Diagonal& diagonal) {
                const auto roughness = diagonal.roughness.Around(y, x);
                return kEpsSquared + 0.13719495F * AxialSum(roughness, 1) + 0.056402527F * KnightSum(roughness);
            };
            risingWeight(y, x) = variance(falling) / (variance(falling) + variance(rising));
        });

        Plane redBlue = NewPlane();
        ForEachRedBlue(10, [&](int y, int x) {
            const float opposite = Mix(falling.opposite(y, x), rising.opposite(y, x), Consolidate(risingWeight, y, x));
            redBlue(y, x) = (m_cfa(y, x) + opposite) / 2;
        });

        ForEachRedBlue(12, [&](int y, int x) {
            if (Decisiveness(risingWeight(y, x)) < Decisiveness(m_weight(y, x)))
                return;
            const auto greenAlong = [&](const Axis& axis) {
                const auto cfa = axis.Line(m_cfa, y, x);
                const auto mean = axis.Line(redBlue, y, x);
                const auto busy = axis.Line(axis.activity, y, x);
                const float green = WeightedMean(EstimateByRatio(mean(0), cfa(-1), mean(-2)), busy(1),
                                                 EstimateByRatio(mean(0), cfa(1), mean(2)), busy(-1));
                return BoundEstimate(green, mean(0), cfa);
            };
            m_green(y, x) = Mix(greenAlong(m_rows), greenAlong(m_columns), m_weight(y, x));
        });
    }

    static float ChromaFromDiagonals(const auto& d)
    {
        float sum = 0;
        float weights = 0;
        for (const auto [dy, dx] : {CfaSite{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
            const float near = d(dy, dx);
            const float far = d(3 * dy, 3 * dx);
            const float across = d(-dy, -dx);
            const float weight = 1 / (kEps + std::abs(near - across) + std::abs(near - far) + std::abs(across - far));
            sum += weight * (1.325F * near - 0.175F * far - 0.075F * d(dy, 3 * dx) - 0.075F * d(3 * dy, dx));
            weights += weight;
        }
        return sum / weights;
    }

    Plane& ChromaOf(int colour) { return colour == Cfa::Red ? m_greenMinusRed : m_greenMinusBlue; }

    void InterpolateChroma()
    {
        ForEachRedBlue(8, [&](int y, int x) { ChromaOf(m_tile.Colour(y, x))(y, x) = m_green(y, x) - m_cfa(y, x); });
        ForEachRedBlue(12, [&](int y, int x) {
            Plane& chroma = ChromaOf(Cfa::Opposite(m_tile.Colour(y, x)));
            chroma(y, x) = ChromaFromDiagonals(chroma.Around(y, x));
        });
        ForEachCell(kWindowBorder, [&](int y, int x) {
            if (!IsGreen(y, x))
                return;
            const auto vertical = m_weight.Around(y, x);
            const float above = vertical(-1, 0);
            const float right = 1 - vertical(0, 1);
            const float left = 1 - vertical(0, -1);
            const float below = vertical(1, 0);
            for (Plane* chroma : {&m_greenMinusRed, &m_greenMinusBlue}) {
                const auto d = chroma->Around(y, x);
                (*chroma)(y, x) = (above * d(-1, 0) + right * d(0, 1) + left * d(0, -1) + below * d(1, 0)) /
                                  (above + right + left + below);
            }
        });
    }

    void Store() const
    {
        ForEachCell(kWindowBorder, [&](int y, int x) {
            std::uint16_t* pixel = m_tile.Pixel(m_area.top + y, m_area.left + x);
            const float green = m_green(y, x);
            pixel[Cfa::Red] = TruncateToRaw(kRawMax * (green - m_greenMinusRed(y, x)) + 0.5F);
            pixel[Cfa::Green] = TruncateToRaw(kRawMax * green + 0.5F);
            pixel[Cfa::Blue] = TruncateToRaw(kRawMax * (green - m_greenMinusBlue(y, x)) + 0.5F);
        });
    }

    const MosaicTile& m_tile;
    IntRect m_area;
    Axis m_rows = NewAxis({0, 1});
    Axis m_columns = NewAxis({1, 0});
    Plane m_cfa = NewPlane();
    Plane m_green = NewPlane();
    Plane m_weight = NewPlane();
    Plane m_nyquist = NewPlane(); ///< 1 or 0.
    Plane m_greenMinusRed = NewPlane();
    Plane m_greenMinusBlue = NewPlane();
};

} // namespace

bool DemosaicAmaze(DemosaicWorkImage& work)
{
    if (work.Width() < 2 || work.Height() < 2)
        return false;

    constexpr int kStep = kWindowSize - 2 * kWindowBorder;
    for (int top = 0; top < work.Height(); top += kStep) {
        for (int left = 0; left < work.Width(); left += kStep) {
            // Each window starts from cleared planes: its steps stop short of its edges, so that cells there would
            // otherwise still hold what the window before found elsewhere in the picture.
            const IntRect output = IntRect(left, top, left + kStep, top + kStep).Intersection(work.Tile().Rect());
            AmazeWindow(work.Tile(), output.Expanded(kWindowBorder)).Run();
        }
    }
    return true;
}
