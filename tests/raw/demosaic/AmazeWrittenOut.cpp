/*
 * Rebuilds full RGB from a Bayer mosaic in windows of 512 x 512 cells, each a sequence of whole
 * passes over shared planes. Green minus red or blue is first estimated along rows and columns,
 * then mixed by a weight that favours the steadier direction, with special care where detail
 * reaches the sensor's limit. The diagonals then refine green, the differences spread to the
 * remaining cells, and red and blue follow by subtraction. Each pass reads neighbours written by
 * earlier ones, so its range is at most as wide as theirs and the order of passes is fixed.
 * Several passes update their own input in place, which makes the row-by-row order part of the
 * result.
 */
#include "raw/demosaic/AmazeWrittenOut.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kTs = 512;
// Keeps divisors above zero in flat or black areas; epssq does the same for the squared
// quantities.
constexpr float eps = 1e-5F;
constexpr float epssq = 1e-10F;
// A colour ratio is used only if it differs from 1 by less than this, so between 0.25 and 1.75.
constexpr float arthresh = 0.75F;
constexpr float nyqthresh = 0.5F;
// Full scale, since the samples are divided by 65535.
constexpr float clip_pt = 1.0F;
// Each entry is the weight of one ring of neighbours, 4 or 8 cells, or of the centre. Counted that
// way each table sums to about 1; for gausseven 4 * 0.1372 + 8 * 0.0564 = 1. The weighted sums are
// therefore averages and can be compared with each other.
constexpr float gaussodd[] = {0.14659728F, 0.103592716F, 0.073203616F, 0.036554355F};
constexpr float gaussgrad[] = {0.07384412F, 0.06207512F, 0.05218182F, 0.036874194F, 0.030997323F, 0.018413194F};
constexpr float gquinc[] = {0.169917F, 0.108947F, 0.069855F, 0.0287182F};
constexpr float gausseven[] = {0.13719495F, 0.056402527F};

// Takes its bounds in either order, because they are two neighbouring samples and std::clamp needs
// the lower one first: ULIM(0.7, 0.6, 0.2) is 0.6.
float ULIM(float x, float a, float b)
{
    return std::clamp(x, std::min(a, b), std::max(a, b));
}

float HCLIP(float x)
{
    return std::min(x, clip_pt);
}

float SQR(float x)
{
    return x * x;
}

/// One plane of the buffer; its cells keep what earlier windows left in them.
struct Plane {
    std::vector<float> v = std::vector<float>(std::size_t{kTs} * kTs);
    // Row first, then column, both relative to the window and unchecked.
    float& operator()(int i, int j) { return v[std::size_t(i) * kTs + j]; }
};

// Dgrb holds green minus red in plane 0 and green minus blue in plane 1. hcd and vcd are the same
// difference estimated along the row and the column. hvwt is the share of the vertical estimate
// and pmwt the share of rbp, both within 0..1 with 0.5 undecided.
struct Buffer {
    Plane rgb[3], delh, delv, delhsq, delvsq, dirwtsV, dirwtsH, vcd, hcd, vcdalt, hcdalt, vcdsq, hcdsq, cddiffsq, hvwt,
        Dgrb[2], delp, delm, rbint, Dgrbh2, Dgrbv2, dgintv, dginth, Dgrbpsq1, Dgrbmsq1, cfa, pmwt, rbp, rbm;
    // Flags kept as integers, so that neighbours can simply be counted.
    std::vector<int> nyquist = std::vector<int>(std::size_t{kTs} * kTs);
    int& nyq(int i, int j) { return nyquist[std::size_t(i) * kTs + j]; }
};

} // namespace

// Takes width * height samples row by row and returns one RGB triple per sample in the same order.
// The pattern must repeat every two cells and give 0 for red, 1 or 3 for green and 2 for blue.
// Both sides need at least 17 cells, because 16 are mirrored beyond each edge without repeating
// the edge cell.
std::vector<std::array<std::uint16_t, 3>> AmazeWrittenOut(const std::vector<std::uint16_t>& samples, int width,
                                                          int height, const CfaPattern& pattern)
{
    const int W = width;
    const int H = height;
    const auto colourOf = [&](int y, int x) {
        const int c = pattern.At(y, x);
        return c == 3 ? 1 : c;
    };
    const auto sample = [&](int y, int x) { return samples[std::size_t(y) * W + x]; };
    const int c00 = colourOf(0, 0);
    // Row and column parity of the red cells. If the first cell is green, its right neighbour
    // decides: red there gives (0, 1), blue there puts red below, at (1, 0). A blue first cell
    // gives (1, 1).
    const int ey = c00 == 1 ? (colourOf(0, 1) == 0 ? 0 : 1) : c00 == 0 ? 0 : 1;
    const int ex = c00 == 1 ? (colourOf(0, 1) == 0 ? 1 : 0) : c00 == 0 ? 0 : 1;

    std::vector<std::array<std::uint16_t, 3>> out(std::size_t(W) * H);
    // A window loses 16 cells on each side, so steps of 512 - 32 = 480 make the outputs adjoin:
    // the first window writes rows 0..479, the next, at top = 464, starts with row 480.
    for (int top = -16; top < H; top += 480) {
        for (int left = -16; left < W; left += 480) {
            // A fresh buffer for each window: the steps' ranges stop short of the window's edge, so that cells near
            // it would otherwise still hold what the window before left there, from elsewhere in the picture.
            const auto buffer = std::make_unique<Buffer>();
            Buffer& b = *buffer;
            // The last window ends 16 cells beyond the picture, which are mirrored, so that its
            // output reaches the final row.
            const int rr1 = std::min(top + kTs, H + 16) - top;
            const int cc1 = std::min(left + kTs, W + 16) - left;
            // Window coordinates can stand in for picture coordinates because top and left are
            // even and the pattern repeats every two cells.
            const auto colour = [&](int i, int j) { return colourOf(i, j); };
            const auto isRedBlue = [&](int i, int j) { return colour(i, j) != 1; };
            // Reflects about the edge cell itself: -1 becomes 1 and n becomes n - 2. That keeps
            // the parity, so a mirrored sample has the colour its place calls for.
            const auto mirror = [](int v, int n) { return v < 0 ? -v : v >= n ? 2 * (n - 1) - v : v; };
            // Red and blue cells of a row of a range, from its first such column on.
            const auto forRedBlue = [&](int k, auto visit) {
                for (int i = k; i < rr1 - k; ++i) {
                    // Red or blue takes every second cell of a row, starting at k or at the one
                    // after it.
                    const int first = isRedBlue(i, k) ? k : k + 1;
                    for (int j = first; j < cc1 - k; j += 2)
                        visit(i, j);
                }
            };
            const auto forAll = [&](int k, auto visit) {
                for (int i = k; i < rr1 - k; ++i) {
                    for (int j = k; j < cc1 - k; ++j)
                        visit(i, j);
                }
            };

            // The samples, mirrored beyond the picture's edges.
            for (int i = 0; i < rr1; ++i) {
                for (int j = 0; j < cc1; ++j) {
                    const float value = static_cast<float>(sample(mirror(top + i, H), mirror(left + j, W))) / 65535.0F;
                    // The sample also goes into its own colour's plane; later passes rely on plane
                    // 1 holding measured green at green cells.
                    b.cfa(i, j) = b.rgb[colour(i, j)](i, j) = value;
                }
            }
            // Gradients.
            forAll(1, [&](int i, int j) {
                // Both cells compared lie two apart and so have the same colour. A pattern that
                // alternates from one cell to the next therefore shows no gradient here, which the
                // test for the finest detail makes use of.
                b.delh(i, j) = std::fabs(b.cfa(i, j + 1) - b.cfa(i, j - 1));
                b.delv(i, j) = std::fabs(b.cfa(i + 1, j) - b.cfa(i - 1, j));
                b.delhsq(i, j) = SQR(b.delh(i, j));
                b.delvsq(i, j) = SQR(b.delv(i, j));
                // delp runs from lower left to upper right, delm from upper left to lower right.
                b.delp(i, j) = std::fabs(b.cfa(i + 1, j - 1) - b.cfa(i - 1, j + 1));
                b.delm(i, j) = std::fabs(b.cfa(i + 1, j + 1) - b.cfa(i - 1, j - 1));
            });
            // Directional weights, and the diagonal roughness of green.
            forAll(2, [&](int i, int j) {
                // Roughness along the column over three cells. It is large where the picture
                // changes, so each side's estimate is later weighted by the opposite side's
                // roughness.
                b.dirwtsV(i, j) = eps + b.delv(i + 1, j) + b.delv(i - 1, j) + b.delv(i, j);
                b.dirwtsH(i, j) = eps + b.delh(i, j + 1) + b.delh(i, j - 1) + b.delh(i, j);
                if (!isRedBlue(i, j)) {
                    const float c = b.cfa(i, j);
                    // Set at green cells only; the diagonal pass reads it at green cells only,
                    // next to a red or blue one.
                    b.Dgrbpsq1(i, j) = SQR(c - b.cfa(i - 1, j + 1)) + SQR(c - b.cfa(i + 1, j - 1));
                    b.Dgrbmsq1(i, j) = SQR(c - b.cfa(i - 1, j - 1)) + SQR(c - b.cfa(i + 1, j + 1));
                }
            });
            const auto dv = [&](int i, int j) { return b.dirwtsV(i, j); };
            const auto dh = [&](int i, int j) { return b.dirwtsH(i, j); };
            // The share of the estimate from below, and in hwtAt of the one from the right. With
            // roughness 0.3 above and 0.1 below, the lower estimate gets 0.3 / 0.4 = 0.75; in a
            // flat area both get one half.
            const auto vwtAt = [&](int i, int j) { return dv(i - 1, j) / (dv(i + 1, j) + dv(i - 1, j)); };
            const auto hwtAt = [&](int i, int j) { return dh(i, j - 1) / (dh(i, j - 1) + dh(i, j + 1)); };
            // Colour-ratio and gradient estimates of the differences.
            forAll(4, [&](int i, int j) {
                b.nyq(i, j) = 0;
                b.rbint(i, j) = 0;
                const auto cfa = [&](int di, int dj) { return b.cfa(i + di, j + dj); };
                const float c = cfa(0, 0);
                // The neighbour divided by a weighted mean of the two cells around it that share
                // this cell's colour. With 0.4 on both sides of a 0.6 the ratio is 1.5, and 0.4 *
                // 1.5 gives back 0.6.
                const float cru =
                    cfa(-1, 0) * (dv(i - 2, j) + dv(i, j)) / (dv(i - 2, j) * (eps + c) + dv(i, j) * (eps + cfa(-2, 0)));
                const float crd =
                    cfa(1, 0) * (dv(i + 2, j) + dv(i, j)) / (dv(i + 2, j) * (eps + c) + dv(i, j) * (eps + cfa(2, 0)));
                const float crl =
                    cfa(0, -1) * (dh(i, j - 2) + dh(i, j)) / (dh(i, j - 2) * (eps + c) + dh(i, j) * (eps + cfa(0, -2)));
                const float crr =
                    cfa(0, 1) * (dh(i, j + 2) + dh(i, j)) / (dh(i, j + 2) * (eps + c) + dh(i, j) * (eps + cfa(0, 2)));
                // The alternative by differences: the neighbour plus half the step in this cell's
                // own colour. With 0.4 here, 0.3 two above and 0.5 between them it gives 0.55.
                const float guha = HCLIP(cfa(-1, 0)) + (c - cfa(-2, 0)) / 2;
                const float gdha = HCLIP(cfa(1, 0)) + (c - cfa(2, 0)) / 2;
                const float glha = HCLIP(cfa(0, -1)) + (c - cfa(0, -2)) / 2;
                const float grha = HCLIP(cfa(0, 1)) + (c - cfa(0, 2)) / 2;
                // In the dark a ratio can run far from 1; the estimate by differences then takes
                // its place.
                float guar = std::fabs(1 - cru) < arthresh ? c * cru : guha;
                float gdar = std::fabs(1 - crd) < arthresh ? c * crd : gdha;
                float glar = std::fabs(1 - crl) < arthresh ? c * crl : glha;
                float grar = std::fabs(1 - crr) < arthresh ? c * crr : grha;
                const float hwt = hwtAt(i, j);
                const float vwt = vwtAt(i, j);
                // At a green cell the estimate is of red or blue, so the sign turns. The
                // differences thus mean green minus the other colour at every cell and can be
                // compared between neighbours.
                const float sgn = isRedBlue(i, j) ? 1 : -1;
                const float gintvha = vwt * gdha + (1 - vwt) * guha;
                const float ginthha = hwt * grha + (1 - hwt) * glha;
                b.vcdalt(i, j) = sgn * (gintvha - c);
                b.hcdalt(i, j) = sgn * (ginthha - c);
                // Ratios mislead near saturation, so both sets of estimates become the one by
                // differences. The comparison is made in double: the float nearest to 0.8 lies
                // slightly above 0.8 and counts as greater.
                if (double(c) > 0.8 || double(gintvha) > 0.8 || double(ginthha) > 0.8) {
                    guar = guha;
                    gdar = gdha;
                    glar = glha;
                    grar = grha;
                    b.vcd(i, j) = b.vcdalt(i, j);
                    b.hcd(i, j) = b.hcdalt(i, j);
                } else {
                    b.vcd(i, j) = sgn * (vwt * gdar + (1 - vwt) * guar - c);
                    b.hcd(i, j) = sgn * (hwt * grar + (1 - hwt) * glar - c);
                }
                // How far the two opposite estimates disagree, taken from whichever method agrees
                // better.
                b.dgintv(i, j) = std::min(SQR(guha - gdha), SQR(guar - gdar));
                b.dginth(i, j) = std::min(SQR(glha - grha), SQR(glar - grar));
            });
            // The steadier estimate, bounded where it saturates.
            const auto var3 = [](float x1, float x2, float x3) {
                // Nine times the variance of three values, for example 3 * 14 - 36 = 6 for 1, 2,
                // 3. The factor does not matter, as only such sums are compared.
                return 3 * (SQR(x1) + SQR(x2) + SQR(x3)) - SQR(x1 + x2 + x3);
            };
            forAll(4, [&](int i, int j) {
                float& hcd = b.hcd(i, j);
                float& vcd = b.vcd(i, j);
                // hcd and vcd are replaced in place, so the cells to the left and above have
                // already been through this pass while those to the right and below have not.
                // Visiting the cells in another order would change the result.
                if (var3(b.hcdalt(i, j - 2), b.hcdalt(i, j), b.hcdalt(i, j + 2)) <
                    var3(b.hcd(i, j - 2), hcd, b.hcd(i, j + 2)))
                    hcd = b.hcdalt(i, j);
                if (var3(b.vcdalt(i - 2, j), b.vcdalt(i, j), b.vcdalt(i + 2, j)) <
                    var3(b.vcd(i - 2, j), vcd, b.vcd(i + 2, j)))
                    vcd = b.vcdalt(i, j);
                const float c = b.cfa(i, j);
                if (!isRedBlue(i, j)) {
                    // The red or blue value that the difference implies at this green cell; Lh and
                    // Lv are that value held between the two neighbours that measured it.
                    const float Ginth = c - hcd;
                    const float Gintv = c - vcd;
                    const float Lh = ULIM(Ginth, b.cfa(i, j - 1), b.cfa(i, j + 1));
                    const float Lv = ULIM(Gintv, b.cfa(i - 1, j), b.cfa(i + 1, j));
                    if (hcd > 0) {
                        // True when the implied value is below half of green: 3h > (c - h) + c
                        // means h > c / 2. The bounded value then replaces it entirely.
                        if (3 * hcd > (Ginth + c)) {
                            hcd = c - Lh;
                        } else {
                            // Falls from 1 at no difference to about 0 at the limit above, so the
                            // two cases join smoothly. For c = 0.4 and hcd = 0.1, w = 1 - 0.3 /
                            // 0.7 = 0.57.
                            const float w = 1 - 3 * hcd / (eps + Ginth + c);
                            hcd = w * hcd + (1 - w) * (c - Lh);
                        }
                    }
                    if (vcd > 0) {
                        if (3 * vcd > (Gintv + c)) {
                            vcd = c - Lv;
                        } else {
                            const float w = 1 - 3 * vcd / (eps + Gintv + c);
                            vcd = w * vcd + (1 - w) * (c - Lv);
                        }
                    }
                    // A value above full scale is always bounded. Since c is at most 1, this
                    // happens only for a negative difference, so it never meets the blend above.
                    if (Ginth > clip_pt)
                        hcd = c - Lh;
                    if (Gintv > clip_pt)
                        vcd = c - Lv;
                } else {
                    // The same bounds with the signs turned: here the difference is added to give
                    // green, and a negative one means that green is lower than this cell.
                    const float Ginth = c + hcd;
                    const float Gintv = c + vcd;
                    const float Lh = ULIM(Ginth, b.cfa(i, j - 1), b.cfa(i, j + 1));
                    const float Lv = ULIM(Gintv, b.cfa(i - 1, j), b.cfa(i + 1, j));
                    if (hcd < 0) {
                        if (3 * hcd < -(Ginth + c)) {
                            hcd = Lh - c;
                        } else {
                            const float w = 1 + 3 * hcd / (eps + Ginth + c);
                            hcd = w * hcd + (1 - w) * (Lh - c);
                        }
                    }
                    if (vcd < 0) {
                        if (3 * vcd < -(Gintv + c)) {
                            vcd = Lv - c;
                        } else {
                            const float w = 1 + 3 * vcd / (eps + Gintv + c);
                            vcd = w * vcd + (1 - w) * (Lv - c);
                        }
                    }
                    if (Ginth > clip_pt)
                        hcd = Lh - c;
                    if (Gintv > clip_pt)
                        vcd = Lv - c;
                }
                b.vcdsq(i, j) = SQR(vcd);
                b.hcdsq(i, j) = SQR(hcd);
                // Taken after both differences have their final values; it is large where row and
                // column tell different stories.
                b.cddiffsq(i, j) = SQR(vcd - hcd);
            });
            // The vertical weight, from the variances and the disagreements.
            const auto V4 = [](float x0, float x1, float x2, float x3) {
                // The counterpart of var3 for four values, sixteen times their variance.
                return 4 * (SQR(x0) + SQR(x1) + SQR(x2) + SQR(x3)) - SQR(x0 + x1 + x2 + x3);
            };
            forRedBlue(6, [&](int i, int j) {
                const auto vcd = [&](int di) { return b.vcd(i + di, j); };
                const auto hcd = [&](int dj) { return b.hcd(i, j + dj); };
                // Along the direction of an edge the colour difference hardly varies, so the
                // variance over this cell and the three beyond it shows which direction can be
                // relied on.
                const float up = V4(vcd(0), vcd(-1), vcd(-2), vcd(-3));
                const float down = V4(vcd(0), vcd(1), vcd(2), vcd(3));
                const float lf = V4(hcd(0), hcd(-1), hcd(-2), hcd(-3));
                const float rt = V4(hcd(0), hcd(1), hcd(2), hcd(3));
                const float vwt = vwtAt(i, j);
                const float hwt = hwtAt(i, j);
                const float vcdvar = epssq + vwt * down + (1 - vwt) * up;
                const float hcdvar = epssq + hwt * rt + (1 - hwt) * lf;
                const float up1 = b.dgintv(i, j) + b.dgintv(i - 1, j) + b.dgintv(i - 2, j);
                const float down1 = b.dgintv(i, j) + b.dgintv(i + 1, j) + b.dgintv(i + 2, j);
                const float lf1 = b.dginth(i, j) + b.dginth(i, j - 1) + b.dginth(i, j - 2);
                const float rt1 = b.dginth(i, j) + b.dginth(i, j + 1) + b.dginth(i, j + 2);
                const float vcdvar1 = epssq + vwt * down1 + (1 - vwt) * up1;
                const float hcdvar1 = epssq + hwt * rt1 + (1 - hwt) * lf1;
                // A large horizontal variance raises the vertical share. diffwt says the same from
                // the disagreements of opposite estimates.
                const float varwt = hcdvar / (vcdvar + hcdvar);
                const float diffwt = hcdvar1 / (vcdvar1 + hcdvar1);
                // If both weights lean the same way, the more decided one is kept; otherwise
                // diffwt is. So 0.9 with 0.7 gives 0.9, but 0.9 with 0.4 gives 0.4.
                b.hvwt(i, j) = (0.5 - double(varwt)) * (0.5 - double(diffwt)) > 0 &&
                                       std::fabs(0.5 - double(diffwt)) < std::fabs(0.5 - double(varwt))
                                   ? varwt
                                   : diffwt;
            });
            // Detail at the sensor's limit.
            forRedBlue(6, [&](int i, int j) {
                const auto cd = [&](int di, int dj) { return b.cddiffsq(i + di, j + dj); };
                const auto S = [&](int di, int dj) { return b.delhsq(i + di, j + dj) + b.delvsq(i + di, j + dj); };
                // Positive where the two directions disagree strongly although the gradients are
                // small. That is the mark of detail alternating from cell to cell, which gradients
                // over two cells miss.
                const float nyqtest =
                    gaussodd[0] * cd(0, 0) + gaussodd[1] * (cd(-1, -1) + cd(-1, 1) + cd(1, -1) + cd(1, 1)) +
                    gaussodd[2] * (cd(-2, 0) + cd(0, -2) + cd(0, 2) + cd(2, 0)) +
                    gaussodd[3] * (cd(-2, -2) + cd(-2, 2) + cd(2, -2) + cd(2, 2)) -
                    nyqthresh * (gaussgrad[0] * S(0, 0) + gaussgrad[1] * (S(-1, 0) + S(0, -1) + S(0, 1) + S(1, 0)) +
                                 gaussgrad[2] * (S(-1, -1) + S(-1, 1) + S(1, -1) + S(1, 1)) +
                                 gaussgrad[3] * (S(-2, 0) + S(0, -2) + S(0, 2) + S(2, 0)) +
                                 gaussgrad[4] * (S(-2, -1) + S(-2, 1) + S(-1, -2) + S(-1, 2) + S(1, -2) + S(1, 2) +
                                                 S(2, -1) + S(2, 1)) +
                                 gaussgrad[5] * (S(-2, -2) + S(-2, 2) + S(2, -2) + S(2, 2)));
                if (nyqtest > 0)
                    b.nyq(i, j) = 1;
            });
            // Its area, in row order.
            forRedBlue(8, [&](int i, int j) {
                // A majority among nine cells, this one and eight around it: five or more set the
                // flag, three or fewer clear it, and exactly four leave it alone. The cells above
                // and to the left have already been decided.
                const int areawt = b.nyq(i, j) + b.nyq(i - 1, j - 1) + b.nyq(i - 1, j + 1) + b.nyq(i + 1, j - 1) +
                                   b.nyq(i + 1, j + 1) + b.nyq(i - 2, j) + b.nyq(i + 2, j) + b.nyq(i, j - 2) +
                                   b.nyq(i, j + 2);
                if (areawt > 4)
                    b.nyq(i, j) = 1;
                else if (areawt < 4)
                    b.nyq(i, j) = 0;
            });
            // The weight within that area.
            forRedBlue(8, [&](int i, int j) {
                if (b.nyq(i, j) == 0)
                    return;
                float sumh = 0, sumv = 0, sumsqh = 0, sumsqv = 0;
                int areawt = 0;
                for (int di = -6; di <= 6; di += 2) {
                    // Steps of 2 stay on cells of the same colour, up to 49 of them. The cell
                    // itself is flagged, so at least one is counted.
                    for (int dj = -6; dj <= 6; dj += 2) {
                        const int y = i + di, x = j + dj;
                        if (b.nyq(y, x) == 0)
                            continue;
                        const float c = b.cfa(y, x);
                        sumh += c - (b.cfa(y, x - 1) + b.cfa(y, x + 1)) / 2;
                        sumv += c - (b.cfa(y - 1, x) + b.cfa(y + 1, x)) / 2;
                        sumsqh += (SQR(c - b.cfa(y, x - 1)) + SQR(c - b.cfa(y, x + 1))) / 2;
                        sumsqv += (SQR(c - b.cfa(y - 1, x)) + SQR(c - b.cfa(y + 1, x))) / 2;
                        ++areawt;
                    }
                }
                // The difference cannot be negative in exact arithmetic; the maximum removes what
                // rounding may leave below zero.
                const float hcdvar = epssq + std::max(0.0F, areawt * sumsqh - sumh * sumh);
                const float vcdvar = epssq + std::max(0.0F, areawt * sumsqv - sumv * sumv);
                b.hvwt(i, j) = hcdvar / (vcdvar + hcdvar);
            });
            // Green from the consolidated weight.
            forRedBlue(8, [&](int i, int j) {
                // The mean of the four diagonal neighbours replaces a less decided weight: 0.55
                // among neighbours averaging 0.8 becomes 0.8. The upper two have already been
                // through this step, the lower two have not.
                const float hvwtalt =
                    (b.hvwt(i - 1, j - 1) + b.hvwt(i - 1, j + 1) + b.hvwt(i + 1, j - 1) + b.hvwt(i + 1, j + 1)) / 4;
                if (std::fabs(0.5F - b.hvwt(i, j)) < std::fabs(0.5F - hvwtalt))
                    b.hvwt(i, j) = hvwtalt;
                // Plane 0 holds the difference at both red and blue cells for now; blue's share is
                // moved out further down.
                b.Dgrb[0](i, j) = b.hcd(i, j) * (1 - b.hvwt(i, j)) + b.vcd(i, j) * b.hvwt(i, j);
                b.rgb[1](i, j) = b.cfa(i, j) + b.Dgrb[0](i, j);
                if (b.nyq(i, j) != 0) {
                    // The neighbours in the row and column are green cells, whose plane 1 holds
                    // measured samples, so this is complete before any neighbour is rebuilt.
                    b.Dgrbh2(i, j) = SQR(b.rgb[1](i, j) - (b.rgb[1](i, j - 1) + b.rgb[1](i, j + 1)) / 2);
                    b.Dgrbv2(i, j) = SQR(b.rgb[1](i, j) - (b.rgb[1](i - 1, j) + b.rgb[1](i + 1, j)) / 2);
                } else {
                    b.Dgrbh2(i, j) = b.Dgrbv2(i, j) = 0;
                }
            });
            // Green across the area's curvature.
            forRedBlue(8, [&](int i, int j) {
                if (b.nyq(i, j) == 0)
                    return;
                // Reads red and blue cells up to two rows away in both directions, which is why
                // the curvature has to be finished in a pass of its own.
                const auto quincunx = [&](Plane& p) {
                    return epssq + gquinc[0] * p(i, j) +
                           gquinc[1] * (p(i - 1, j - 1) + p(i - 1, j + 1) + p(i + 1, j - 1) + p(i + 1, j + 1)) +
                           gquinc[2] * (p(i - 2, j) + p(i, j - 2) + p(i, j + 2) + p(i + 2, j)) +
                           gquinc[3] * (p(i - 2, j - 2) + p(i - 2, j + 2) + p(i + 2, j - 2) + p(i + 2, j + 2));
                };
                const float gvarh = quincunx(b.Dgrbh2);
                const float gvarv = quincunx(b.Dgrbv2);
                // Weights cross over: strong curvature along the column favours the estimate along
                // the row.
                b.Dgrb[0](i, j) = (b.hcd(i, j) * gvarv + b.vcd(i, j) * gvarh) / (gvarv + gvarh);
                b.rgb[1](i, j) = b.cfa(i, j) + b.Dgrb[0](i, j);
            });
            // Red and blue along the diagonals.
            forRedBlue(8, [&](int i, int j) {
                const auto cfa = [&](int di, int dj) { return b.cfa(i + di, j + dj); };
                const auto variance = [&](Plane& p) {
                    return epssq + gausseven[0] * (p(i - 1, j) + p(i, j - 1) + p(i, j + 1) + p(i + 1, j)) +
                           gausseven[1] * (p(i - 2, j - 1) + p(i - 2, j + 1) + p(i - 1, j - 2) + p(i - 1, j + 2) +
                                           p(i + 1, j - 2) + p(i + 1, j + 2) + p(i + 2, j - 1) + p(i + 2, j + 1));
                };
                const float rbvarp = variance(b.Dgrbpsq1);
                const float rbvarm = variance(b.Dgrbmsq1);
                const float c = cfa(0, 0);
                const auto estimate = [&](int di, int dj) {
                    // The diagonal neighbours of a red cell are blue and the reverse, so this
                    // estimates the opposite colour. The ratio is taken against this cell and the
                    // next of its colour on the same line, with the same limits as before.
                    const float ratio = 2 * cfa(di, dj) / (eps + c + cfa(2 * di, 2 * dj));
                    return std::fabs(1 - ratio) < arthresh ? c * ratio : cfa(di, dj) + (c - cfa(2 * di, 2 * dj)) / 2;
                };
                const float rbse = estimate(1, 1);
                const float rbnw = estimate(-1, -1);
                // rbne is taken down and to the left and rbsw up and to the right; wtne and wtsw
                // follow the same directions, so the pairs belong together.
                const float rbne = estimate(1, -1);
                const float rbsw = estimate(-1, 1);
                const float wtse = eps + b.delm(i, j) + b.delm(i + 1, j + 1) + b.delm(i + 2, j + 2);
                const float wtnw = eps + b.delm(i, j) + b.delm(i - 1, j - 1) + b.delm(i - 2, j - 2);
                const float wtne = eps + b.delp(i, j) + b.delp(i + 1, j - 1) + b.delp(i + 2, j - 2);
                const float wtsw = eps + b.delp(i, j) + b.delp(i - 1, j + 1) + b.delp(i - 2, j + 2);
                // Each end is weighted by the gradients on the opposite side, so the smoother side
                // counts for more.
                float rbm = (wtse * rbnw + wtnw * rbse) / (wtse + wtnw);
                float rbp = (wtne * rbsw + wtsw * rbne) / (wtne + wtsw);
                b.pmwt(i, j) = rbvarm / (rbvarp + rbvarm);
                if (rbp < c) {
                    // An estimate below half of this cell's value is replaced by one held between
                    // the two diagonal samples it came from.
                    const float bounded = ULIM(rbp, cfa(-1, 1), cfa(1, -1));
                    if (2 * rbp < c) {
                        rbp = bounded;
                    } else {
                        const float w = 2 * (c - rbp) / (eps + rbp + c);
                        rbp = w * rbp + (1 - w) * bounded;
                    }
                }
                if (rbm < c) {
                    const float bounded = ULIM(rbm, cfa(-1, -1), cfa(1, 1));
                    if (2 * rbm < c) {
                        rbm = bounded;
                    } else {
                        const float w = 2 * (c - rbm) / (eps + rbm + c);
                        rbm = w * rbm + (1 - w) * bounded;
                    }
                }
                if (rbp > clip_pt)
                    rbp = ULIM(rbp, cfa(-1, 1), cfa(1, -1));
                if (rbm > clip_pt)
                    rbm = ULIM(rbm, cfa(-1, -1), cfa(1, 1));
                b.rbp(i, j) = rbp;
                b.rbm(i, j) = rbm;
            });
            // Their mean.
            forRedBlue(10, [&](int i, int j) {
                // Consolidated like hvwt, again in place and in row order.
                const float pmwtalt =
                    (b.pmwt(i - 1, j - 1) + b.pmwt(i - 1, j + 1) + b.pmwt(i + 1, j - 1) + b.pmwt(i + 1, j + 1)) / 4;
                if (std::fabs(0.5F - b.pmwt(i, j)) < std::fabs(0.5F - pmwtalt))
                    b.pmwt(i, j) = pmwtalt;
                // Halfway between the cell's own colour and the opposite one, which gives red and
                // blue cells a common plane that can be compared across both.
                b.rbint(i, j) = (b.cfa(i, j) + b.rbm(i, j) * (1 - b.pmwt(i, j)) + b.rbp(i, j) * b.pmwt(i, j)) / 2;
            });
            // Green anew from it, where the diagonals decide better.
            forRedBlue(12, [&](int i, int j) {
                // The earlier green stays where the row and column weight is further from one
                // half; on a tie green is made anew.
                if (std::fabs(0.5F - b.pmwt(i, j)) < std::fabs(0.5F - b.hvwt(i, j)))
                    return;
                const auto cfa = [&](int di, int dj) { return b.cfa(i + di, j + dj); };
                const auto rbint = [&](int di, int dj) { return b.rbint(i + di, j + dj); };
                const float r = rbint(0, 0);
                // The green estimates of before, now measured against the mean of red and blue at
                // this cell and at the one two away. That is why the pass begins two cells further
                // in than the one that fills rbint.
                const auto estimate = [&](int di, int dj) {
                    const float ratio = 2 * cfa(di, dj) / (eps + r + rbint(2 * di, 2 * dj));
                    return std::fabs(1 - ratio) < arthresh ? r * ratio : cfa(di, dj) + (r - rbint(2 * di, 2 * dj)) / 2;
                };
                const float gu = estimate(-1, 0);
                const float gd = estimate(1, 0);
                const float gl = estimate(0, -1);
                const float gr = estimate(0, 1);
                // The same crossed weights as vwtAt and hwtAt: roughness above favours the
                // estimate from below.
                float Gintv = (dv(i - 1, j) * gd + dv(i + 1, j) * gu) / (dv(i + 1, j) + dv(i - 1, j));
                float Ginth = (dh(i, j - 1) * gr + dh(i, j + 1) * gl) / (dh(i, j - 1) + dh(i, j + 1));
                if (Gintv < r) {
                    const float bounded = ULIM(Gintv, cfa(-1, 0), cfa(1, 0));
                    if (2 * Gintv < r) {
                        Gintv = bounded;
                    } else {
                        const float w = 2 * (r - Gintv) / (eps + Gintv + r);
                        Gintv = w * Gintv + (1 - w) * bounded;
                    }
                }
                if (Ginth < r) {
                    const float bounded = ULIM(Ginth, cfa(0, -1), cfa(0, 1));
                    if (2 * Ginth < r) {
                        Ginth = bounded;
                    } else {
                        const float w = 2 * (r - Ginth) / (eps + Ginth + r);
                        Ginth = w * Ginth + (1 - w) * bounded;
                    }
                }
                if (Ginth > clip_pt)
                    Ginth = ULIM(Ginth, cfa(0, -1), cfa(0, 1));
                if (Gintv > clip_pt)
                    Gintv = ULIM(Gintv, cfa(-1, 0), cfa(1, 0));
                b.rgb[1](i, j) = Ginth * (1 - b.hvwt(i, j)) + Gintv * b.hvwt(i, j);
                // Kept in step with the new green, because the passes below read only the
                // difference.
                b.Dgrb[0](i, j) = b.rgb[1](i, j) - cfa(0, 0);
            });
            // Blue's difference moved to the second plane.
            for (int i = 13 - ey; i < rr1 - 12; i += 2) {
                for (int j = 13 - ex; j < cc1 - 12; j += 2) {
                    b.Dgrb[1](i, j) = b.Dgrb[0](i, j);
                    // Cleared so that plane 0 describes red cells alone; the next pass fills the
                    // gap.
                    b.Dgrb[0](i, j) = 0;
                }
            }
            // The missing difference at red and blue sites.
            forRedBlue(12, [&](int i, int j) {
                // The plane that this cell lacks: blue's at a red cell, red's at a blue one. Only
                // offsets odd in both directions are read, which are cells of the opposite colour,
                // and this pass does not write to those in the same plane. The order of visits
                // therefore does not matter.
                const int k = colour(i, j) == 0 ? 1 : 0;
                Plane& p = b.Dgrb[k];
                const auto D = [&](int di, int dj) { return p(i + di, j + dj); };
                // The reciprocal of how much the differences vary along the diagonal. Where they
                // are all equal, eps limits the weight to 1e5.
                const float wtnw = 1 / (eps + std::fabs(D(-1, -1) - D(1, 1)) + std::fabs(D(-1, -1) - D(-3, -3)) +
                                        std::fabs(D(1, 1) - D(-3, -3)));
                const float wtne = 1 / (eps + std::fabs(D(-1, 1) - D(1, -1)) + std::fabs(D(-1, 1) - D(-3, 3)) +
                                        std::fabs(D(1, -1) - D(-3, 3)));
                const float wtsw = 1 / (eps + std::fabs(D(1, -1) - D(-1, 1)) + std::fabs(D(1, -1) - D(3, -3)) +
                                        std::fabs(D(-1, 1) - D(3, -3)));
                const float wtse = 1 / (eps + std::fabs(D(1, 1) - D(-1, -1)) + std::fabs(D(1, 1) - D(3, 3)) +
                                        std::fabs(D(-1, -1) - D(3, 3)));
                // The factors sum to 1 (1.325 - 0.175 - 0.075 - 0.075), so a constant difference
                // comes through unchanged.
                const float enw = 1.325F * D(-1, -1) - 0.175F * D(-3, -3) - 0.075F * D(-1, -3) - 0.075F * D(-3, -1);
                const float ene = 1.325F * D(-1, 1) - 0.175F * D(-3, 3) - 0.075F * D(-1, 3) - 0.075F * D(-3, 1);
                const float esw = 1.325F * D(1, -1) - 0.175F * D(3, -3) - 0.075F * D(1, -3) - 0.075F * D(3, -1);
                const float ese = 1.325F * D(1, 1) - 0.175F * D(3, 3) - 0.075F * D(1, 3) - 0.075F * D(3, 1);
                p(i, j) = (wtnw * enw + wtne * ene + wtsw * esw + wtse * ese) / (wtnw + wtne + wtsw + wtse);
            });
            // Both differences at green sites.
            forAll(12, [&](int i, int j) {
                if (isRedBlue(i, j))
                    return;
                const auto hv = [&](int di, int dj) { return b.hvwt(i + di, j + dj); };
                for (Plane& p : b.Dgrb) {
                    const auto D = [&](int di, int dj) { return p(i + di, j + dj); };
                    // The cells above and below count by their vertical share and those at the
                    // sides by their horizontal one. All four are red or blue cells, which by now
                    // hold both differences.
                    p(i, j) = (hv(-1, 0) * D(-1, 0) + (1 - hv(0, 1)) * D(0, 1) + (1 - hv(0, -1)) * D(0, -1) +
                               hv(1, 0) * D(1, 0)) /
                              (hv(-1, 0) + (1 - hv(0, 1)) + (1 - hv(0, -1)) + hv(1, 0));
                }
            });
            // Red and blue.
            forAll(12, [&](int i, int j) {
                // At a red cell this gives back the sample, apart from rounding, since green was
                // made there as sample plus difference; the same holds for blue.
                b.rgb[0](i, j) = b.rgb[1](i, j) - b.Dgrb[0](i, j);
                b.rgb[2](i, j) = b.rgb[1](i, j) - b.Dgrb[1](i, j);
            });
            // The output, rounded.
            forAll(16, [&](int i, int j) {
                // Starting 16 cells in leaves the window's unfinished rim behind: a green cell
                // there reads column 15, whose difference reaches back to 12, where the passes
                // above begin.
                auto& pixel = out[std::size_t(top + i) * W + left + j];
                for (int c = 0; c < 3; ++c) {
                    // Adding 0.5 before the cut rounds positive values to the nearest step. Values
                    // slightly below 0 or above 1 can occur and are limited before they are
                    // narrowed to 16 bits.
                    const int value = static_cast<int>(65535 * b.rgb[c](i, j) + 0.5F);
                    pixel[c] = static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
                }
            });
        }
    }
    return out;
}
