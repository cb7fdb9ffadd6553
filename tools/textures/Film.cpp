/*
 * Turns seeds, formulas and drawings into values that can be read at any place on the frame. A
 * Field is filled once, either from a formula or from a drawing made by DrawOnFrame, and is then
 * only read, by interpolating between its samples. Noise and Grain supply the irregularity, the
 * one by millimetre place and the other by whole pixel. DrawPerforations relies on the millimetre
 * scale that DrawOnFrame sets on its painter.
 */
#include "Film.h"

#include "look/operations/GaussianBlur.h"

namespace {

/// The noise field thinks in pixels, of which a feature should span several.
constexpr float kNoiseUnitsPerMillimetre = 1000;

} // namespace

Noise::Noise(int seed, Point featureSize, float roughness)
    : m_field({.seed = seed * 7919, .cellSize = featureSize * kNoiseUnitsPerMillimetre}, roughness)
{}

float Noise::operator()(Point p) const
{
    // Away from the origin, at which the lattices of all octaves coincide.
    return m_field.Sample((p + Point(53.7F, 41.3F)) * kNoiseUnitsPerMillimetre);
}

float Grain(int x, int y)
{
    // A hash of the coordinates instead of a generator with state: a pixel gets the same grain in
    // whatever order pixels are visited. Unsigned arithmetic lets the products wrap.
    std::uint32_t bits = std::uint32_t(x) * 0x9E3779B1U ^ std::uint32_t(y) * 0x85EBCA77U;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6DU;
    bits = (bits ^ bits >> 13) * 0x297A2D39U;
    // The sum of two bytes runs from 0 to 510, hence -1 to 1, and values near 0 are the likeliest.
    return float((bits >> 24) + (bits >> 16 & 255)) / 255 - 1;
}

QImage DrawOnFrame(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / double{kFrameWidth}, size.height() / double{kFrameHeight});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    draw(painter);
    return image;
}

// Keeps the 3:2 shape of the frame: 900 samples across give 600 down.
Field::Field(int width) : m_samples(PixelOrganization::Gray(), {0, 0, width, width * 2 / 3}) {}

Field Field::Computed(const std::function<float(Point)>& amount)
{
    Field field(900);
    Image<float>& samples = field.m_samples;
    for (int y = 0; y < samples.Height(); ++y) {
        for (int x = 0; x < samples.Width(); ++x)
            *samples.At(x, y) = amount(PlaceOf(x, y, samples.Width()));
    }
    return field;
}

Field Field::Drawn(float softness, const std::function<void(QPainter&)>& draw)
{
    // At 900 samples one spans 0.04 mm, too coarse for an edge that is hardly blurred; at 3000 it
    // is 0.012 mm.
    Field field(softness < 0.05F ? 3000 : 900);
    Image<float>& samples = field.m_samples;
    const QImage drawing = DrawOnFrame({samples.Width(), samples.Height()}, draw);
    for (int y = 0; y < samples.Height(); ++y) {
        std::transform(drawing.scanLine(y), drawing.scanLine(y) + samples.Width(), samples.At(0, y),
                       [](uchar value) { return float(value) / 255; });
    }
    // From millimetres to samples: 0.3 mm on 900 samples is 7.5.
    GaussianBlur(samples, samples, softness * float(samples.Width()) / kFrameWidth, DummyAbortTester());
    return field;
}

float Field::operator()(Point p) const
{
    const float scale = float(m_samples.Width()) / kFrameWidth;
    // Sample middles lie at half steps, hence the 0.5. The upper limit keeps the right and lower
    // neighbours inside the image: of 900 columns, 898 is the last to start from. Places off the
    // frame get the value at its edge.
    const float x = std::clamp(p.x * scale - 0.5F, 0.F, float(m_samples.Width()) - 1.001F);
    const float y = std::clamp(p.y * scale - 0.5F, 0.F, float(m_samples.Height()) - 1.001F);
    const float* above = m_samples.At(int(x), int(y));
    const float* below = above + m_samples.rowStep;
    const float across = x - float(int(x));
    const float top = above[0] + (above[1] - above[0]) * across;
    return top + (below[0] + (below[1] - below[0]) * across - top) * (y - float(int(y)));
}

void DrawPerforations(QPainter& painter, float inset)
{
    // Two thirds of their true size, for the whole width of the film has to fit into the frame.
    constexpr QSizeF kHole(1.36, 1.9);
    constexpr double kPitch = 3.26;
    // `x` is the left edge of a hole, while `y` is its middle. Eleven holes fit, the last from
    // 33.45 to 34.81.
    for (double x = 0.85; x < kFrameWidth; x += kPitch) {
        for (const double y : {inset, kFrameHeight - inset})
            painter.drawRoundedRect(QRectF({x, y - kHole.height() / 2}, kHole), 0.34, 0.34);
    }
}
