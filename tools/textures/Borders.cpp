// Borders: the edges of negative carriers, of the film itself, and of instant prints.

#include "Film.h"
#include "TextureRecipe.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <QPainterPath>

namespace {

// Paints borders as a color image with a separate alpha image. Each border function sets up its
// windows, noises and drawn fields once, then hands Scan a function that returns the Paint for one
// point. Such a function turns the distance from a Window, mostly roughened by Raggedness, into
// coverages and stacks them with Paint::Add, so the order of the calls decides what hides what.
// Scan asks for paint only outside the picture or within `reach` of its edge, and turns the result
// into pixels. Distances are in frame units, positive outside the window.
struct Color {
    float r, g, b;

    Color operator*(float factor) const { return {r * factor, g * factor, b * factor}; }
    Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b}; }
};

constexpr Color kPaper{0.975F, 0.968F, 0.948F};
constexpr Color kFilmBlack{0.04F, 0.036F, 0.034F};
constexpr Color kAmber{0.96F, 0.62F, 0.16F};

/// What lies over the picture at one place, painted from the bottom up.
struct Paint {
    Color covered{0, 0, 0}; ///< Multiplied by `alpha`.
    float alpha = 0;

    Paint& Add(Color color, float coverage)
    {
        // Callers may pass weights above 1, such as 1.6F * coat in BrushedEmulsion. Unclamped, 1 -
        // coverage would turn negative and subtract the layers below.
        coverage = std::clamp(coverage, 0.F, 1.F);
        // White at 0.5 over nothing gives covered 0.5 and alpha 0.5. Black at 0.5 on top gives
        // covered 0.25 and alpha 0.75, so the visible color is 0.25 / 0.75, a third.
        covered = covered * (1 - coverage) + color * coverage;
        alpha += (1 - alpha) * coverage;
        return *this;
    }
};

/// A rounded rectangle, by its distances from the edges of the frame.
struct Window {
    float left, top, right, bottom;
    float radius;

    /// How far outside it a point lies; negative inside.
    float operator()(Point p) const
    {
        // Both values are measured from the rectangle shrunk by the radius, and only where both
        // are positive does the round corner count. With radius 0.5, a point 0.2 inside the left
        // side and 0.1 inside the top has x = 0.3 and y = 0.4, hence 0.5 - 0.5 = 0: it lies
        // exactly on the curve.
        const float x = std::max(left - p.x, p.x - (kFrameWidth - right)) + radius;
        const float y = std::max(top - p.y, p.y - (kFrameHeight - bottom)) + radius;
        return (x > 0 && y > 0 ? std::sqrt(x * x + y * y) : std::max(x, y)) - radius;
    }
};

/// Moves an edge in and out: slowly, and in small nicks.
class Raggedness {
public:
    Raggedness(int seed, float wobble, float nicks)
        : m_slow(seed, 6, 0.42F), m_fine(seed + 50, 0.35F, 0.6F), m_wobble(wobble), m_nicks(nicks)
    {}

    /// `distance` from the straight edge, as from the ragged one. Further off than `reach`, that makes no difference.
    float operator()(float distance, Point p, float reach) const
    {
        // Spares two noise lookups for points far from the edge. `reach` must be at least as wide
        // as the caller's ramp around the edge, or a step shows where the shortcut begins: Rebate
        // passes 0.35 for a ramp that starts at -0.3.
        if (std::abs(distance) > m_wobble + m_nicks + reach)
            return distance;
        const float slow = m_slow(p);
        // The slow noise also scales the nicks, from a tenth of their size at -1 to all of it at
        // 1, so rough stretches of the edge alternate with calm ones.
        return distance + m_wobble * slow + m_nicks * m_fine(p) * (0.55F + 0.45F * slow);
    }

    /// How much a point is covered by what lies beyond the edge.
    float Beyond(float distance, Point p, float softness) const
    {
        return Ramp(-softness, softness, (*this)(distance, p, softness));
    }

private:
    Noise m_slow;
    Noise m_fine;
    float m_wobble;
    float m_nicks;
};

/// Paints everything outside `picture`, and as far as `reach` into it.
TextureImages Scan(const Window& picture, float reach, const std::function<Paint(Point)>& paintAt)
{
    // Neither image is filled on creation, so the loop has to write every pixel of both, the
    // uncovered ones too.
    TextureImages images{{kScanSize, QImage::Format_RGB32}, {kScanSize, QImage::Format_Grayscale8}, {}};
    for (int y = 0; y < kScanSize.height(); ++y) {
        auto* colors = reinterpret_cast<QRgb*>(images.color.scanLine(y));
        uchar* alphas = images.alpha.scanLine(y);
        for (int x = 0; x < kScanSize.width(); ++x) {
            const Point p = PlaceOf(x, y, kScanSize.width());
            // `reach` has to include the innermost shading that `paintAt` gives, because whatever
            // lies deeper is left clear and would be cut off in a hard line.
            const Paint paint = picture(p) > -reach ? paintAt(p) : Paint();
            alphas[x] = uchar(ToByte(paint.alpha));
            // Leaving here also keeps the division by alpha below away from zero.
            if (alphas[x] == 0) {
                colors[x] = qRgb(0, 0, 0);
                continue;
            }
            // Paint holds its color multiplied by alpha, while the color image stores it
            // unmultiplied beside the alpha image.
            const Color color = paint.covered * (1 / paint.alpha);
            // Grain is strongest in the midtones: its factor is 0.008 + 0.14 * 0.25 = 0.043 at a
            // green of 0.5, but 0.008 at black or white. Halving the coordinates gives each block
            // of 2 by 2 pixels the same grain.
            const float grain = (0.008F + 0.14F * color.g * (1 - color.g)) * Grain(x / 2, y / 2);
            colors[x] = qRgb(ToByte(color.r + grain), ToByte(color.g + grain), ToByte(color.b + grain));
        }
    }
    // Color and alpha are reduced by the same factor because setAlphaChannel needs images of equal
    // size.
    images.thumbnailSource = images.color.scaled(kScanSize / 8);
    images.thumbnailSource.setAlphaChannel(images.alpha.scaled(kScanSize / 8));
    return images;
}

/// The shadow of the camera's film gate, with the fluff that clings to it, on clear film.
Paint Rebate(const Raggedness& gate, float distance, Point p)
{
    // The brown fringe multiplies its ramp by itself, so it sets in gently: halfway up, at d =
    // -0.1, it covers 0.4 * 0.5 * 0.5 = 0.1. The black then closes over it within 0.05 on both
    // sides of the edge.
    const float d = gate(distance, p, 0.35F);
    return Paint()
        .Add({0.16F, 0.07F, 0.03F}, 0.4F * Ramp(-0.3F, 0.1F, d) * Ramp(-0.3F, 0.1F, d))
        .Add(kFilmBlack, Ramp(-0.05F, 0.05F, d));
}

// Outlines the text at a size of 100 pixels and shrinks the path, since setPixelSize takes whole
// numbers and the heights wanted here are fractions of a frame unit. `start` is the left end of
// the baseline, and `height` that of the capitals.
void Print(QPainter& painter, QPointF start, double height, const QString& text)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(100);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    QPainterPath path;
    path.addText(0, 0, font, text);
    constexpr double kCapitalHeight = 73;
    const double scale = height / kCapitalHeight;
    // The path is scaled first and moved afterwards, so `start` itself stays unscaled. The factor
    // 0.85 makes the letters narrower than the font has them.
    painter.drawPath(QTransform::fromTranslate(start.x(), start.y()).scale(0.85 * scale, scale).map(path));
}

// The triangle points right and stands on `base`, its lower left corner, so it can share a
// baseline with printed text.
void PrintArrow(QPainter& painter, QPointF base, double size)
{
    painter.drawPolygon(QPolygonF({base, base + QPointF(0, -size), base + QPointF(1.5 * size, -size / 2)}));
}

/// A clock track over a data track.
void PrintBarCode(QPainter& painter, double left, ParkMillerRandom& random)
{
    constexpr double kBar = 0.27, kTop = 22.95, kTrack = 0.5;
    // The 31 cells take up 31 * 0.27 = 8.37. In the guards, cells 0 to 4 and 28 to 30, the clock
    // track is solid and the data track alternates; between them the clock alternates and the data
    // is random.
    for (int bit = 0; bit < 31; ++bit) {
        const bool guard = bit < 5 || bit > 27;
        if (guard || bit % 2 == 0)
            painter.drawRect(QRectF(left + bit * kBar, kTop, kBar, kTrack));
        if (guard ? bit % 2 == 0 : random.NextBool(0.5))
            painter.drawRect(QRectF(left + bit * kBar, kTop + kTrack, kBar, kTrack));
    }
}

void PrintFilmEdges(QPainter& painter)
{
    Print(painter, {2.2, 0.78}, 0.55, "17");
    Print(painter, {8.5, 0.78}, 0.55, "COLOR NEGATIVE 400");
    Print(painter, {28.3, 0.78}, 0.55, "18");
    Print(painter, {2.1, 23.76}, 0.66, "17");
    Print(painter, {15.6, 23.7}, 0.5, "17A");
    PrintArrow(painter, {14.5, 23.7}, 0.5);
    Print(painter, {28.2, 23.76}, 0.66, "18");
    // The generator starts afresh with a fixed seed on every call. EdgePrint draws these marks
    // twice, and with other bars the second time, the halo would not fit them. The three bar codes
    // share the generator, so each continues its sequence.
    ParkMillerRandom random(17);
    for (const double left : {4.9, 18.6, 31.0})
        PrintBarCode(painter, left, random);
}

/// Edge printing is exposed onto the film: uneven, and with a halo.
class EdgePrint {
public:
    // `draw` runs once for the sharp marks and once for the softer halo, so it must draw the same
    // thing each time.
    EdgePrint(const std::function<void(QPainter&)>& draw, Color color)
        : m_marks(Field::Drawn(0.02F, draw)), m_halo(Field::Drawn(0.09F, draw)), m_color(color)
    {}

    Paint Over(Paint paint, Point p) const
    {
        // The halo spreads further than the marks, so where it is practically zero there are no
        // marks to add either.
        const float halo = m_halo(p);
        if (halo > 0.004F) {
            // Scaling green and blue by their ratio to red deepens the halo's color: kAmber's
            // 0.96, 0.62, 0.16 becomes about 0.96, 0.40, 0.03. The red of the print's color must
            // not be zero.
            paint.Add({m_color.r, m_color.g * m_color.g / m_color.r, m_color.b * m_color.b / m_color.r}, 0.35F * halo)
                .Add(m_color, m_marks(p) * (0.78F + 0.2F * m_unevenness(p)));
        }
        return paint;
    }

private:
    Field m_marks;
    Field m_halo;
    Noise m_unevenness{40, 2.5F, 0.7F};
    Color m_color;
};

/// A print from a carrier that was filed out to show the clear film around the picture. Its bright, uneven walls throw
/// a second, ghostly edge onto the paper.
TextureImages FiledCarrier(int seed, float paper, float rebate, float roughness)
{
    // From the frame inwards come the paper, the clear film, and the picture: with paper 0.85 and
    // rebate 0.6, the picture starts at 1.45.
    const float inset = paper + rebate;
    const Window picture{inset, inset, inset, inset, 0.22F};
    // The small offsets differ from side to side, so the filed opening does not sit quite parallel
    // to the picture.
    const Window opening{paper - 0.05F, paper + 0.04F, paper + 0.06F, paper - 0.03F, 0.45F};
    const Raggedness gate(seed, 0.025F, 0.035F), filing(seed + 1, 0.24F * roughness, 0.1F * roughness);
    const Noise walls(seed + 2, 4.5F, 0.5F), glint(seed + 3, 2.2F, 0.7F);
    return Scan(picture, 0.4F, [&](Point p) {
        Paint paint = Rebate(gate, picture(p), p);
        // From here on, d is measured from the filed opening and is positive on the paper. The
        // layers below start no earlier than -0.1, so the early return drops none of them.
        const float d = filing(opening(p), p, 0.8F * roughness);
        if (d < -0.1F)
            return paint;
        paint.Add({0.45F, 0.33F, 0.22F}, Ramp(-0.09F, 0.02F, d)).Add(kPaper, Ramp(-0.04F, 0.08F, d));
        if (d < 0.8F * roughness) {
            // The ghost is a line at distance `width` plus a shade that fades out at 1.2 times
            // that. With roughness 1 and a wall of 0, the line lies at 0.3 and the shade ends at
            // 0.36. The last ramp below reaches zero at 0.8 * roughness, where the enclosing
            // condition stops, so no cut shows.
            const float wall = walls(p), width = (0.3F + 0.28F * wall) * roughness;
            const float ghost = 0.75F * Bell(d - width, 0.05F + 0.12F * width) + 0.55F * Ramp(1.2F * width, 0, d);
            paint.Add({0.12F, 0.1F, 0.09F}, ghost * Ramp(-0.1F, 0, d) * Ramp(-0.35F, 0.6F, wall + 0.6F * glint(p)) *
                                                Ramp(0.8F * roughness, 0.6F * roughness, d));
        }
        return paint;
    });
}

// Nothing is laid over the gate's shadow, so its black runs to the edge of the frame. With noise
// up to 1, the edge moves by 0.07 + 0.08 = 0.15 and the fringe starts 0.3 inside it, which the
// reach of 0.5 includes.
TextureImages BlackRebate()
{
    const Window picture{0.85F, 0.8F, 0.95F, 0.85F, 0.5F};
    const Raggedness gate(10, 0.07F, 0.08F);
    return Scan(picture, 0.5F, [&](Point p) { return Rebate(gate, picture(p), p); });
}

/// Emulsion brushed onto paper by hand: it ends in bristle marks left and right, and in whole strokes above and below.
TextureImages BrushedEmulsion()
{
    const Window picture{2.1F, 1.5F, 2.1F, 1.5F, 0.05F};
    const Noise strokes(11, {9, 2.2F}, 0.35F), bristles(12, {7, 0.2F}, 0.65F), tooth(13, 0.11F, 0.4F);
    return Scan(picture, 0.1F, [&](Point p) {
        // Tilting and bending the coordinate before the lookup makes the bristle marks run
        // slightly askew and curved.
        const float hair = bristles({p.x, p.y + 0.012F * p.x + 0.1F * std::sin(p.x * 0.2F)}), stroke = strokes(p);
        // Both values are positive on the coated side and count in widths of their own soft edge:
        // 0.4 at left and right, but 0.16 above and below, where strokes end more sharply. The
        // smaller one decides, since a point must lie within both limits.
        const float ends = (std::min(p.x, kFrameWidth - p.x) - 1.15F + 0.6F * stroke + 0.7F * hair) / 0.4F;
        const float sides = (std::min(p.y, kFrameHeight - p.y) - 0.8F + 0.35F * stroke + 0.3F * hair) / 0.16F;
        const float load = std::min(ends, sides);
        // The paper's tooth shifts the load by 0.6 at a noise of 1, so beyond 1.6 the ramp from
        // -0.7 to 0.9 is already flat. The comparison then supplies 0 or 1 without a lookup.
        const float coat = std::abs(load) < 1.6F ? Ramp(-0.7F, 0.9F, load + 0.6F * tooth(p)) : load > 0;
        // The first layer covers fully, so alpha is 1 and `covered` can be used as a plain color.
        const Color outside = Paint()
                                  .Add({0.96F, 0.945F, 0.905F}, 1)
                                  .Add({0.42F, 0.3F, 0.2F}, 1.6F * coat)
                                  .Add(Color{0.085F, 0.062F, 0.05F} * (1 + 0.35F * hair), coat * coat)
                                  .covered;
        return Paint().Add(outside, Ramp(-0.06F, 0.06F, picture(p)));
    });
}

// A border calls this twice, with a small softness for the holes and a large one for the glow
// around them, so both have the same positions.
Field Perforations(float softness)
{
    return Field::Drawn(softness, [](QPainter& painter) { DrawPerforations(painter, 1.92F); });
}

/// A strip of 35 mm film on a light table.
TextureImages Sprockets()
{
    const Window picture{0.7F, 3.25F, 0.7F, 3.25F, 0.25F};
    const Raggedness gate(14, 0.025F, 0.035F);
    const Field holes = Perforations(0.012F), flare = Perforations(0.12F);
    const EdgePrint print(PrintFilmEdges, kAmber);
    return Scan(picture, 0.4F, [&](Point p) {
        // The holes go on last because they cut through shadow, printing and flare alike. The
        // flare therefore remains visible only around them.
        return print.Over(Rebate(gate, picture(p), p), p)
            .Add({0.6F, 0.3F, 0.14F}, 0.4F * flare(p))
            .Add(kPaper, holes(p));
    });
}

/// 35 mm film in a larger camera, where the picture runs out over the holes.
TextureImages ExposedSprockets()
{
    const Window picture{0.6F, 0.06F, 0.6F, 0.06F, 0.1F};
    const Raggedness gate(15, 0.05F, 0.04F);
    const Field holes = Perforations(0.014F), surge = Perforations(0.16F);
    const EdgePrint print(PrintFilmEdges, kAmber);
    // This window leaves just 0.06 above and below, so the holes and the edge printing lie inside
    // it. The usual reach of 0.4 would cut them off.
    return Scan(picture, 3.6F, [&](Point p) {
        return print.Over(Rebate(gate, picture(p), p), p)
            .Add({0.95F, 0.5F, 0.2F}, 0.45F * surge(p))
            .Add(kFilmBlack, holes(p));
    });
}

TextureImages RollFilm()
{
    const Window picture{1, 1.25F, 1, 1.25F, 0.18F};
    const Raggedness gate(16, 0.03F, 0.03F);
    const EdgePrint print(
        [](QPainter& painter) {
            Print(painter, {3, 0.85}, 0.5, "43");
            Print(painter, {8, 0.85}, 0.5, "PANCHROMATIC 125");
            Print(painter, {22, 0.85}, 0.5, "44");
            Print(painter, {27.5, 0.85}, 0.5, "SAFETY FILM");
            // The first element names std::pair so that the type of the list can be deduced; the
            // second follows it.
            for (const auto& [x, number] : {std::pair{6.5, "7"}, {26.5, "8"}}) {
                PrintArrow(painter, {x, 23.65}, 0.5);
                Print(painter, {x + 1.2, 23.65}, 0.5, number);
            }
        },
        {0.88F, 0.87F, 0.83F});
    return Scan(picture, 0.4F, [&](Point p) { return print.Over(Rebate(gate, picture(p), p), p); });
}

/// A contact print of a sheet: the shadows of the holder's rails, the code notches, and the pinholes of drying clips.
TextureImages SheetFilm()
{
    // `ears` is a narrow strip at the left that reaches 0.55 further up and down than the picture.
    const Window picture{1.75F, 1.5F, 1.3F, 1.5F, 0.08F}, ears{1.75F, 0.95F, 33.5F, 0.95F, 0.2F};
    const Raggedness gate(17, 0.03F, 0.025F);
    // A path fills by the odd-even rule, so the inner rectangle becomes a hole and only the
    // surroundings of the sheet are painted. The outer one extends 1 beyond the frame, to keep its
    // own soft edge out of sight.
    const Field cutAway = Field::Drawn(0.014F, [](QPainter& painter) {
        QPainterPath around;
        around.addRect(-1, -1, kFrameWidth + 2, kFrameHeight + 2);
        around.addRoundedRect(0.45, 0.42, kFrameWidth - 0.9, kFrameHeight - 0.84, 0.3, 0.3);
        painter.drawPath(around);
        // The notches start at 0.35, just beyond the sheet's edge at 0.42, so they merge with the
        // surroundings.
        for (const double x : {30.2, 31.3})
            painter.drawPolygon(QPolygonF({{x - 0.42, 0.35}, {x, 0.98}, {x + 0.42, 0.35}}));
        painter.drawEllipse(QPointF(32.9, 0.42), 0.48, 0.48);
        for (const QPointF pinhole : {QPointF(1.05, 3.1), {1.1, 3.65}, {1.02, 20.6}, {1.08, 21.15}})
            painter.drawEllipse(pinhole, 0.07, 0.055);
    });
    const EdgePrint print(
        [](QPainter& painter) {
            Print(painter, {21, 23.22}, 0.36, "SAFETY FILM   0 6 2");
        },
        {0.8F, 0.79F, 0.75F});
    return Scan(picture, 0.4F, [&](Point p) {
        // The smaller of two distances describes the union of the windows: a point is inside if
        // either contains it.
        return print.Over(Rebate(gate, std::min(picture(p), ears(p)), p), p).Add(kPaper, cutAway(p));
    });
}

/// The embossed white mask of an instant print. With `age`, it has yellowed and the developer has missed the corners.
TextureImages InstantPrint(float age)
{
    const Window picture{1.5F, 1.5F, 1.5F, 4.3F, 0.06F};
    const Raggedness seam(18, 0.02F + 0.06F * age, 0.025F + 0.04F * age);
    const Noise soiling(19, 5, 0.6F), spread(20, 1.3F, 0.4F);
    // Aging reaches 2.2 further into the picture, for the corners that stayed dry.
    return Scan(picture, 0.4F + 2.2F * age, [&](Point p) {
        const float d = picture(p);
        Paint paint;
        if (d < 0.03F) {
            if (age > 0) {
                // The distance from the right counts only 0.7 times, so the dry patch there
                // extends further along the top than the one at the left. `dry` is positive inside
                // a patch and falls with the depth below the picture's upper edge.
                const float fromCorner = std::min(p.x - picture.left, 0.7F * (kFrameWidth - picture.right - p.x));
                const float dry = 1.7F * Bell(fromCorner, 2.3F) - (p.y - picture.top) - 0.2F + 0.3F * spread(p);
                paint.Add({0.85F, 0.6F, 0.3F}, 0.4F * Ramp(-1.6F, 0.5F, d) * Ramp(-0.8F, 0.8F, soiling(p)))
                    .Add({0.3F, 0.17F, 0.08F}, 0.85F * Ramp(-0.2F, 0.02F, dry))
                    .Add(Color{0.66F, 0.53F, 0.36F} * (1 + 0.1F * spread(p * 3.F)), Ramp(0, 0.16F, dry));
            }
            paint.Add({0.13F, 0.085F, 0.06F}, 0.8F * Ramp(-0.15F, 0, seam(d, p, 0.15F)));
        }
        if (d > -0.015F) {
            constexpr float kPattern = 17;
            // Two sine waves along opposite diagonals multiply into a crosswise relief.
            const float emboss = std::sin((p.x + p.y) * kPattern) * std::sin((p.x - p.y) * kPattern + 0.8F);
            const float fold = Bell(p.y - 20.5F, 0.05F) + 0.6F * Bell(p.y - 23.45F, 0.05F);
            const float stain = soiling(p);
            const float rim = Ramp(0.7F, 0, std::min({p.x, p.y, kFrameWidth - p.x, kFrameHeight - p.y}));
            // At age 0 the yellow layer has no coverage, and the mask keeps its plain white.
            const Color mask = Paint()
                                   .Add({0.955F, 0.95F, 0.93F}, 1)
                                   .Add({0.8F, 0.68F, 0.46F}, age * (0.3F + 0.17F * stain + 0.3F * rim * (1 + stain)))
                                   .covered;
            paint.Add(mask * (1 + 0.011F * emboss + 0.007F * stain - 0.025F * fold - 0.03F * rim * rim),
                      Ramp(-0.015F, 0.015F, d));
        }
        return paint;
    });
}

/// A print just pulled from its negative, with the developer that was squeezed out drying on its margins.
TextureImages PeelApart()
{
    const Window picture{2.3F, 1.35F, 1.7F, 1.35F, 0.15F};
    const Raggedness mask(21, 0.06F, 0.07F);
    const Noise pools(22, 3.6F, 0.48F), rollers(23, {4, 0.25F}, 0.6F);
    return Scan(picture, 0.5F, [&](Point p) {
        const float d = mask(picture(p), p, 0.4F);
        Paint paint = Paint().Add({0.1F, 0.085F, 0.06F}, 0.9F * Ramp(-0.3F, 0.02F, d) * Ramp(-0.3F, 0.02F, d));
        // The margin's own ramp starts at -0.03, so further inside only the shadow is left.
        if (d < -0.03F)
            return paint;
        const float streak = rollers(p), towardsEnds = Ramp(14, 18, std::abs(p.x - 18.3F));
        // The gel is thickest 0.3 outside the picture. There, with noises of 0, it is -0.15 along
        // the middle, which leaves a faint stain, and 0.55 at the far ends, which is past the
        // brown layer's full coverage at 0.5.
        const float gel = pools(p) + 0.1F * streak + 0.7F * towardsEnds - 0.15F - 0.5F * std::abs(d - 0.3F);
        const Color margin =
            Paint()
                .Add({0.96F, 0.95F, 0.915F}, 1)
                .Add({0.74F, 0.6F, 0.38F}, 0.16F * Ramp(-0.5F, 0, gel) + 0.4F * Ramp(-0.08F, 0.06F, gel))
                .Add({0.38F, 0.25F, 0.13F}, 0.2F * Bell(gel - 0.02F, 0.05F) + 0.6F * Ramp(0.05F, 0.5F, gel))
                .Add({0.13F, 0.1F, 0.08F}, Ramp(0.3F, 0.8F, gel + 0.2F * streak))
                .covered;
        return paint.Add(margin, Ramp(-0.03F, 0.05F, d));
    });
}

} // namespace

// Building the list paints nothing; the work happens when a recipe's function is called. The
// lambdas fix the parameters where several entries share a function.
std::vector<TextureRecipe> BorderRecipes()
{
    constexpr auto kNever = AutoRotateMode::Never; // The wide margin of an instant print is always below.
    return {
        {"Border_InstantAged", "Aged Instant", "Instant", [] { return InstantPrint(1); }, 1, kNever},
        {"Border_Instant", "Instant Print", "Instant", [] { return InstantPrint(0); }, 1, kNever},
        {"Border_PeelApart", "Peel-Apart", "Instant", PeelApart},
        {"Border_Brushed", "Brushed Emulsion", "Darkroom", BrushedEmulsion},
        {"GrungeFrame1", "Filed Carrier", "Darkroom", [] { return FiledCarrier(1, 0.85F, 0.6F, 1); }},
        {"Border_Keyline", "Keyline", "Darkroom", [] { return FiledCarrier(5, 1.1F, 0.19F, 0.22F); }},
        {"Border_Rebate", "Black Rebate", "Darkroom", BlackRebate},
        {"Border_Sprockets", "Sprockets", "Film Edges", Sprockets},
        {"Border_SprocketsExposed", "Over the Holes", "Film Edges", ExposedSprockets},
        {"Border_RollFilm", "Roll Film", "Film Edges", RollFilm},
        {"Border_SheetFilm", "Sheet Film", "Film Edges", SheetFilm},
    };
}
