// Dust and damage, white on black as they print from a negative. Inverting the layer gives the black marks of a slide.

#include "Film.h"
#include "TextureRecipe.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <numbers>

namespace {

// Draws wear onto a frame with a QPainter and turns the result into a texture without alpha. Wear
// wraps a function such as FineDust into one that creates a Negative, lets the function call its
// methods, and passes the drawing through Scanned and Emphasised. The methods place their marks
// with Somewhere and compose them from Crumb, Haze, Tidemark, Trace and Branch. All of them draw
// from one random generator, so adding, removing or reordering a call also changes the marks that
// come after it.
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

QColor White(float opacity)
{
    return {255, 255, 255, ToByte(opacity)};
}

Point Heading(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

/// Lets things happen to a negative.
class Negative {
public:
    // The multiplier spreads neighboring seeds far apart for the generator; seeds above 20505
    // would overflow an int. The clumps have a noise seed of their own, so they do not follow the
    // wandering of the lines.
    Negative(QPainter& painter, int seed)
        : m_painter(painter), m_random(seed * 104729), m_wander(seed, 1, 0.55F), m_clumps(seed + 100, 7)
    {}

    /// Crumbs: very many tiny ones, and a few up to `largest` in radius.
    void Specks(int count, float largest)
    {
        for (int i = 0; i < count; ++i) {
            // Dividing by a square root makes large crumbs rare: 0.25 gives a radius of 0.024, and
            // only about 4 in 100 draws exceed 0.06. The limit is itself random, so the crumbs it
            // catches do not all end up the same size.
            const float radius = std::min(0.012F / std::pow(Between(0.0005F, 1), 0.5F), largest * Between(0.6F, 1));
            Crumb(Somewhere(), radius, Between(0.35F, 1) + radius * 8);
        }
    }

    /// Dust on the glass, out of focus.
    void SoftSpecks(int count)
    {
        for (int i = 0; i < count; ++i)
            Haze(Somewhere(), Between(0.05F, 0.2F), Between(0.08F, 0.35F));
    }

    /// Lint: mostly short, kinked and twisted.
    void Fibres(int count, float longest, float curl = 9)
    {
        for (int i = 0; i < count; ++i) {
            // The power favors short fibres: a middling draw of 0.5 gives 0.12 + 0.88 * 0.18,
            // about 0.28 of the longest.
            const float length = longest * (0.12F + 0.88F * std::pow(Between(0, 1), 2.5F));
            Trace(Somewhere(), Between(0, kTurn), {length, Between(0.024F, 0.055F), Between(0.6F, 1), curl, 0.45F});
        }
    }

    /// Grit in the camera or projector cuts lines along the film's travel, often several side by side.
    void Tramlines(int groups, bool upright)
    {
        for (int group = 0; group < groups; ++group) {
            // One position and one angle serve the whole group, whose lines then lie within 0.4 to
            // either side and run parallel.
            const float across = Between(0.02F, 0.98F) * (upright ? kFrameWidth : kFrameHeight);
            const float angle = (upright ? kTurn / 4 : 0) + Between(-0.004F, 0.004F);
            for (int line = m_random.NextInt(1, 4); line > 0; --line) {
                // Measured along the travel first, then across; upright lines swap the two. A
                // start as early as -22 lets lines enter from beyond the edge, and with lengths of
                // 25 to 70 many also leave on the other side.
                const Point start(Between(-22, 10), across + Between(-0.4F, 0.4F));
                Trace(upright ? Point(start.y, start.x) : start, angle,
                      {Between(25, 70), Between(0.014F, 0.05F), Between(0.35F, 1), 0.002F, 1});
            }
        }
    }

    /// Short scratches in any direction, from handling.
    void Nicks(int count)
    {
        for (int i = 0; i < count; ++i)
            Trace(Somewhere(), Between(0, kTurn),
                  {Between(0.3F, 4), Between(0.014F, 0.04F), Between(0.4F, 1), 0.15F, 0.9F});
    }

    /// Sheaves of fine arcs, as a cloth leaves them.
    void Wipes(int count)
    {
        for (int i = 0; i < count; ++i) {
            const Point centre = Somewhere();
            // The arcs of a sheaf share angle and bend. At the extremes, 0.09 over a length of 12
            // turns an arc by 1.08 radians.
            const float angle = Between(-0.9F, 0.3F), bend = Between(-0.09F, 0.09F);
            // Starting 4 back against the heading puts the sheaf around its centre instead of
            // beyond it.
            for (int line = m_random.NextInt(5, 22); line > 0; --line)
                Trace(Near(centre - Heading(angle) * 4.F, 1.2F), angle + Between(-0.04F, 0.04F),
                      {Between(2, 12), Between(0.012F, 0.032F), Between(0.25F, 0.9F), 0.015F, 1, bend});
        }
    }

    /// Lime left by drops of water: a rim, fainter ones where the drop paused as it shrank, and sediment.
    void DryingMarks(int count)
    {
        for (int i = 0; i < count; ++i) {
            const Point centre = Somewhere();
            // Cubing the draw keeps most drops small: 0.5 gives a radius of 0.2 + 1.7 * 0.125,
            // about 0.41.
            const float radius = 0.2F + 1.7F * std::pow(Between(0, 1), 3.F), stretch = Between(1, 1.5F);
            // Opacity falls with the cube of the ring's size: the rim has 0.8, a ring at half the
            // radius 0.1.
            for (const float ring : {1.F, Between(0.8F, 0.95F), Between(0.4F, 0.8F)})
                Tidemark(centre, radius * ring, stretch, 0.8F * ring * ring * ring);
            for (int grain = int(40 * radius); grain > 0; --grain)
                Crumb(Near(centre, radius * 0.45F), Between(0.005F, 0.018F), Between(0.2F, 0.7F));
        }
    }

    /// Colonies of fungus, threading outwards through the gelatin.
    void Mould(int colonies)
    {
        for (int i = 0; i < colonies; ++i) {
            const Point centre = Somewhere();
            const float reach = 0.12F + 0.9F * std::pow(Between(0, 1), 3.F);
            // The haze extends beyond the threads, most of which start close to the centre.
            Haze(centre, reach * 1.8F, 0.16F);
            for (int thread = m_random.NextInt(4, 9); thread > 0; --thread)
                Branch(Near(centre, reach / 8), Between(0, kTurn), {reach * Between(0.3F, 1), 0.026F, 0.8F, 4, 0.6F},
                       3);
        }
    }

    /// Cracks that run in from the edges of dried-out emulsion.
    void Cracks(int count)
    {
        for (int i = 0; i < count; ++i) {
            const float angle = Between(0, kTurn);
            const Point outward = Heading(angle);
            // Dividing by the larger component moves the direction onto the edge of a square from
            // -1 to 1; adding 1 and scaling by half the frame puts it on the frame's edge. Angle 0
            // gives (2, 1), the middle of the right side. The divisor cannot be zero, as sine and
            // cosine never vanish together.
            const Point start = Point(1, 1) + outward / std::max(std::abs(outward.x), std::abs(outward.y));
            Branch({start.x * kFrameWidth / 2, start.y * kFrameHeight / 2}, angle + kTurn / 2 + Between(-0.7F, 0.7F),
                   {Between(1, 4.5F), 0.045F, 0.95F, 0.25F, 0.5F, 0, 0.55F}, 3);
        }
    }

private:
    struct Line {
        float length;
        float width;
        float opacity;
        float curl;       ///< How much its direction wanders, in radians for each millimetre.
        float patchiness; ///< At 1 it breaks off here and there.
        float bend = 0;   ///< A steady turn, in radians for each millimetre.
        // Deflects single steps without changing the heading, so it does not build up as curl
        // does. Above 0 it also keeps the width from tapering.
        float jaggedness = 0;
    };

    float Between(float low, float high) { return m_random.NextFloat(low, high); }

    Point Near(Point centre, float spread)
    {
        return centre + Point{float(m_random.NextGaussian()), float(m_random.NextGaussian())} * spread;
    }

    /// Dirt gathers in some places more than in others.
    Point Somewhere()
    {
        // Keeps a random point with a chance that grows with the clump noise: half at 0, three
        // quarters at 0.45, certainly from 0.9 up and never below -0.9. Rejected points are drawn
        // again until one passes.
        while (true) {
            const Point p = m_random.NextPointInRect({kFrameWidth, kFrameHeight});
            if (Between(-0.9F, 0.9F) < m_clumps(p))
                return p;
        }
    }

    void Fill(const QPolygonF& outline, float opacity)
    {
        m_painter.setBrush(White(opacity));
        m_painter.drawPolygon(outline);
    }

    void Segment(Point from, Point to, float width, float opacity)
    {
        // Flat caps keep the translucent pieces of a line from overlapping in bright beads where
        // they join.
        m_painter.setPen(QPen(White(opacity), width, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(QLineF(from.x, from.y, to.x, to.y));
        // Fill and Haze set only the brush, so a pen left on would outline the next shape.
        m_painter.setPen(Qt::NoPen);
    }

    void Crumb(Point centre, float radius, float opacity)
    {
        constexpr int kCorners = 32;
        const Point along = Heading(Between(0, kTurn)), across(-along.y, along.x);
        const float stretch = Between(1, 1.9F);
        QPolygonF outline;
        for (int i = 0; i < kCorners; ++i) {
            const Point outward = Heading(kTurn * float(i) / kCorners);
            // The noise is read along a small circle, so the outline closes without a jump. The
            // centre shifts that circle, which gives crumbs in different places different shapes.
            const Point corner = outward * (radius * (0.78F + 0.6F * m_wander(centre * 9.F + outward * 0.55F)));
            const Point p = centre + along * (corner.x * stretch) + across * corner.y;
            outline << QPointF(p.x, p.y);
        }
        Fill(outline, opacity);
    }

    void Haze(Point centre, float radius, float opacity)
    {
        QRadialGradient gradient(centre.x, centre.y, radius);
        // The opacity falls quickly at first and ends at 0, so the disc shows no rim.
        gradient.setStops(
            {{0, White(opacity)}, {0.35, White(opacity * 0.7F)}, {0.7, White(opacity * 0.18F)}, {1, White(0)}});
        m_painter.setBrush(gradient);
        m_painter.drawEllipse(gradient.center(), radius, radius);
    }

    void Tidemark(Point centre, float radius, float stretch, float opacity)
    {
        constexpr int kSteps = 240;
        const auto at = [&](int step) {
            const Point outward = Heading(kTurn * float(step) / kSteps);
            // The radius does not enter the noise, so all the rings of one drop share the same
            // irregular shape, only at different sizes.
            const float distance = radius * (1 + 0.5F * m_wander(centre + outward * 0.6F));
            return centre + Point(outward.x * stretch, outward.y) * distance;
        };
        QPolygonF outline;
        for (int step = 0; step < kSteps; ++step) {
            const Point p = at(step);
            // One value drives both width and opacity, so where little lime was left the ring
            // thins and fades away together.
            const float deposit = Ramp(-0.6F, 0.7F, m_wander(p));
            // The last step joins a full turn, which is where step 0 began, so the ring closes.
            Segment(p, at(step + 1), 0.02F + 0.05F * deposit, opacity * deposit);
            outline << QPointF(p.x, p.y);
        }
        Fill(outline, 0.05F);
    }

    /// Returns where it ends, and the direction there.
    std::pair<Point, float> Trace(Point p, float angle, const Line& line)
    {
        constexpr float kStep = 0.035F;
        // A random row of the noise makes each line different. The offsets 3, 5 and 7 below read
        // further rows, so depth, twist and kinks vary independently of the curl.
        const float lane = Between(0, 500);
        // A length of 0 draws nothing, returns the start unchanged, and never reaches the division
        // below.
        for (float along = 0; along < line.length; along += kStep) {
            // The turn adds up from step to step. Curlier lines also read the noise faster, at
            // 2.55 per unit for a curl of 9, so they change direction more often.
            angle += (line.bend + line.curl * m_wander({along * (0.3F + line.curl / 4), lane})) * kStep;
            const Point next = p + Heading(angle + line.jaggedness * 2 * m_wander({along * 3, lane + 7})) * kStep;
            const float depth = Ramp(-0.7F, 0.6F, m_wander({along * 0.25F, lane + 3}) + Between(-0.25F, 0.25F));
            // Full strength is reached a fifth of the length from either end. As the ramp begins
            // at -0.1, the tips are weak but not yet at zero.
            const float taper = Ramp(-0.1F, 0.2F, std::min(along, line.length - along) / line.length);
            const float twist = 1 + 0.45F * m_wander({along * 4, lane + 5});
            // Patchiness 0 gives an even opacity, while 1 lets depth and taper take all of it
            // away, which leaves the gaps.
            Segment(p, next, line.width * twist * (line.jaggedness > 0 ? 1 : 0.5F + 0.5F * taper),
                    line.opacity * std::lerp(1.F, depth * taper, line.patchiness));
            p = next;
        }
        return {p, angle};
    }

    // Draws one line and up to two more from its end, each of which does the same with one
    // generation less. Three generations make at most 1 + 2 + 4 + 8 = 15 lines, the last at 0.72
    // cubed, about 0.37, of the first width. `line` is a copy, so changes made here do not reach
    // the caller.
    void Branch(Point start, float angle, Line line, int generations)
    {
        const auto [end, heading] = Trace(start, angle, line);
        line.width *= 0.72F;
        // Both sides take their length from the parent's; without this copy the second would be
        // shortened by the first as well.
        const float length = line.length;
        for (const float side : {-1.F, 1.F}) {
            line.length = length * Between(0.35F, 0.85F);
            if (generations > 0 && m_random.NextBool(0.75))
                Branch(end, heading + side * Between(0.1F, 0.9F), line, generations - 1);
        }
    }

    QPainter& m_painter;
    ParkMillerRandom m_random;
    Noise m_wander;
    Noise m_clumps;
};

/// The scanner's lens softens every mark a little, and the grain roughens it.
QImage Scanned(const QImage& marks)
{
    // The filter reads the untouched marks and writes to a copy, or softened pixels would feed
    // into their neighbors. The outermost pixels, which lack neighbors, keep their copied values.
    QImage scan = marks.copy();
    for (int y = 1; y < marks.height() - 1; ++y) {
        const uchar *above = marks.scanLine(y - 1), *row = marks.scanLine(y), *below = marks.scanLine(y + 1);
        const auto column = [&](int x) { return above[x] + 2 * row[x] + below[x]; };
        uchar* out = scan.scanLine(y);
        for (int x = 1; x < marks.width() - 1; ++x) {
            // The weights 1, 2, 1 in both directions add up to 16, hence the divisor. A lone pixel
            // of 255 keeps a quarter of its brightness before the gain, and its direct neighbors
            // get an eighth. A sum of 0 is skipped: the copy is black there already, and grain
            // cannot appear without a mark.
            if (const int sum = column(x - 1) + 2 * column(x) + column(x + 1))
                out[x] = uchar(ToByte(float(sum) / (16 * 255) * (1.1F + 0.25F * Grain(x / 2, y / 2))));
        }
    }
    return scan;
}

/// Shrinking would lose the marks altogether, so this is a detail in which each keeps much of its brightness.
QImage Emphasised(const QImage& scan)
{
    constexpr int kSide = 200, kBlock = 12;
    const QImage detail = scan.copy(1800, 0, kSide * kBlock, kSide * kBlock);
    QImage result(kSide, kSide, QImage::Format_Grayscale8);
    // The loop compares with what is already in the result, so it has to start from black.
    result.fill(0);
    for (int y = 0; y < detail.height(); ++y) {
        // Each block of 12 by 12 pixels keeps its brightest one, raised by half: 100 becomes 150,
        // and from 170 up it is 255. An average would reduce a single bright pixel to almost
        // nothing.
        const uchar* in = detail.scanLine(y);
        uchar* out = result.scanLine(y / kBlock);
        for (int x = 0; x < detail.width(); ++x)
            out[x / kBlock] = std::max(out[x / kBlock], uchar(std::min(in[x] * 3 / 2, 255)));
    }
    return result;
}

std::function<TextureImages()> Wear(int seed, void (*wear)(Negative&))
{
    // Seed and function are captured by value because the lambda outlives this call. It builds a
    // new Negative each time it runs, so the random sequence starts over.
    return [=] {
        const QImage scan = Scanned(DrawOnFrame(kScanSize, [&](QPainter& painter) {
            Negative negative(painter, seed);
            wear(negative);
        }));
        return TextureImages{scan, {}, Emphasised(scan)};
    };
}

void FewSpecks(Negative& film)
{
    film.Specks(170, 0.1F);
    film.Fibres(5, 0.9F);
}

void FineDust(Negative& film)
{
    film.Specks(1700, 0.055F);
    film.SoftSpecks(40);
    film.Fibres(14, 0.5F);
}

void Lint(Negative& film)
{
    film.Specks(300, 0.06F);
    film.Fibres(55, 1.8F);
    // A second, small batch: long hairs with little curl among the short, kinked lint.
    film.Fibres(4, 9, 1.5F);
}

void Shoebox(Negative& film)
{
    film.Specks(2600, 0.11F);
    film.SoftSpecks(90);
    film.Fibres(70, 1.6F);
    film.Nicks(45);
    film.Tramlines(2, false);
}

void Tramlines(Negative& film)
{
    film.Tramlines(9, false);
    film.Specks(220, 0.05F);
}

void CleaningMarks(Negative& film)
{
    film.Wipes(16);
    film.Nicks(50);
    film.Specks(300, 0.04F);
}

void ProjectorWear(Negative& film)
{
    // Upright here, across the frame's height, unlike the lines in Tramlines and Shoebox.
    film.Tramlines(24, true);
    film.Specks(600, 0.14F);
    film.Fibres(12, 2.4F, 3);
}

void DryingMarks(Negative& film)
{
    film.DryingMarks(34);
    film.Specks(350, 0.04F);
}

void Mould(Negative& film)
{
    film.Mould(75);
    film.Specks(900, 0.06F);
}

void CrackedEmulsion(Negative& film)
{
    film.Cracks(30);
    film.Nicks(25);
    film.Specks(700, 0.12F);
}

} // namespace

std::vector<TextureRecipe> DustRecipes()
{
    // The seed picks the arrangement, so changing one redraws that texture entirely even if its
    // amounts stay the same.
    return {
        {"dust1", "A Few Specks", "Dust", Wear(1, FewSpecks), 0.9F},
        {"dust2", "Fine Dust", "Dust", Wear(2, FineDust), 0.8F},
        {"dust3", "Lint and Hairs", "Dust", Wear(3, Lint), 0.8F},
        {"dust6", "Shoebox", "Dust", Wear(6, Shoebox), 0.8F},
        {"Scratches_Tramlines", "Tramlines", "Scratches", Wear(11, Tramlines), 0.8F},
        {"Scratches_Cleaning", "Cleaning Marks", "Scratches", Wear(12, CleaningMarks), 0.8F},
        {"Scratches_Projector", "Projector Wear", "Scratches", Wear(13, ProjectorWear), 0.8F},
        {"Damage_DryingMarks", "Drying Marks", "Damage", Wear(21, DryingMarks), 0.8F},
        {"Damage_Mould", "Mould", "Damage", Wear(22, Mould), 0.8F},
        {"Damage_Cracks", "Cracked Emulsion", "Damage", Wear(23, CrackedEmulsion), 0.8F},
    };
}
