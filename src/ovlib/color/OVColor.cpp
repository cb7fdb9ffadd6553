/*
 * Converts, clamps, compares and prints colours made of a model and up to four small integers.
 * Reads in a given model go through ComponentsIn, which copies the components when the models
 * match and otherwise calls the installed converter. WriteScaled then brings each value to the
 * sample type asked for, while the raw forms keep the numbers. The converter hook is the one piece
 * of shared mutable state, and it must be set before a colour is read in a model other than its
 * own.
 */
#include "ovlib/color/OVColor.h"

#include <QColor>
#include <QTextStream>

std::atomic<ColorConverter> ColorConversionHook = nullptr;

namespace {

/// Indexed by `ColorModel`.
constexpr std::array<const char*, 5> kModelWords{"RGB:", "HSB:", "CMYK:", "Lab:", "Gray:"};

constexpr int kMaxHue = 359;

bool IsKnown(ColorModel model)
{
    // A negative value would turn into a huge unsigned one, so one comparison covers both ends.
    return static_cast<std::size_t>(model) < kModelWords.size();
}

ColorComponents ComponentsIn(ColorModel model, const OVColor& color)
{
    if (model == color.model)
        return color.component;
    ColorComponents converted{};
    // Loaded once, so that the pointer tested is the pointer called even if another thread changes
    // the hook meanwhile.
    if (const ColorConverter convert = ColorConversionHook)
        convert(color.model, color.component, model, converted);
    return converted;
}

template <typename T>
void WriteScaled(const OVColor& color, ColorModel model, T* out, int count)
{
    const ColorComponents components = ComponentsIn(model, color);
    for (int i = 0; i < std::min<int>(count, components.size()); ++i)
        out[i] = SampleFromByte<T>(static_cast<std::uint8_t>(components[i]));
}

template <typename T>
void WriteScaled(const OVColor& color, Pixel<T>& pixel)
{
    // Writes through a pointer to the first colour channel, so the channels must lie side by side
    // in memory.
    WriteScaled(color, pixel.organization.colorModel, &pixel.Color(0), pixel.organization.colorChannels);
}

} // namespace

OVColor::OVColor(const QColor& color) : OVColor(color.red(), color.green(), color.blue()) {}

OVColor OVColor::FromRGBFloat(const float rgb[3])
{
    const auto toByte = [](float value) { return static_cast<int>(ClampToUnit(value) * kMaxValue8); };
    return {toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2])};
}

bool OVColor::operator==(const OVColor& other) const
{
    return model == other.model &&
           std::equal(component.begin(), component.begin() + ComponentCount(), other.component.begin());
}

int OVColor::ComponentCount() const
{
    if (model == ColorModel::CMYK)
        return 4;
    return model == ColorModel::Gray ? 1 : 3;
}

void OVColor::ClampToModel()
{
    if (!IsKnown(model))
        *this = {};
    // Slots beyond the model's count end as 0. In HSB, 400, 300, -5 becomes 359, 255, 0.
    ColorComponents clamped{};
    for (int i = 0; i < ComponentCount(); ++i)
        clamped[i] =
            std::clamp<std::int16_t>(component[i], 0, model == ColorModel::HSB && i == 0 ? kMaxHue : kMaxValue8);
    component = clamped;
}

void OVColor::MakeContrasting()
{
    unsigned char rgb[3];
    GetRGB(rgb);
    const int high = std::max({rgb[0], rgb[1], rgb[2]});
    const int low = std::min(rgb[0], std::max(rgb[1], rgb[2]));

    // The inverse of a middle grey would hardly differ from it, so that is shifted instead.
    const bool isMiddling = high <= 153 && low >= 103;
    const int shift = high + low > 256 ? -100 : 100;
    for (unsigned char& channel : rgb)
        channel = static_cast<unsigned char>(isMiddling ? channel + shift : kMaxValue8 - channel);
    *this = FromRGBBytes(rgb);
}

void OVColor::GetRGB(unsigned char& red, unsigned char& green, unsigned char& blue) const
{
    // Four bytes, as GetComponents fills four even for a model of three.
    unsigned char rgb[4];
    GetComponents(ColorModel::RGB, rgb);
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
}

void OVColor::GetRGB(double rgb[3]) const
{
    WriteScaled(*this, ColorModel::RGB, rgb, 3);
}

void OVColor::GetRGBFloat(float rgb[3]) const
{
    WriteScaled(*this, ColorModel::RGB, rgb, 3);
}

void OVColor::GetComponents(ColorModel wanted, unsigned char out[4]) const
{
    WriteScaled(*this, wanted, out, 4);
}

void OVColor::GetComponents(ColorModel wanted, double out[4]) const
{
    WriteScaled(*this, wanted, out, 4);
}

void OVColor::GetComponentsAsBytes(Pixel<std::uint8_t>& pixel) const
{
    WriteScaled(*this, pixel);
}

void OVColor::GetComponentsAsShorts(Pixel<std::uint16_t>& pixel) const
{
    WriteScaled(*this, pixel);
}

void OVColor::GetComponentsAsFloat(Pixel<float>& pixel) const
{
    WriteScaled(*this, pixel);
}

void OVColor::GetComponentsAsDoubles(Pixel<double>& pixel) const
{
    WriteScaled(*this, pixel);
}

void OVColor::GetRawComponents(Pixel<double>& pixel) const
{
    const ColorComponents components = ComponentsIn(pixel.organization.colorModel, *this);
    for (int i = 0; i < std::min<int>(pixel.organization.colorChannels, components.size()); ++i)
        pixel.Color(i) = components[i];
}

QColor OVColor::ToQColor() const
{
    unsigned char rgb[3];
    GetRGB(rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

QColor OVColor::ToQColorFromRGBBytes(const OVColor& color)
{
    return color.ToQColor();
}

void OVColor::ConvertPixel(const Pixel<double>& source, Pixel<double>& destination)
{
    // Components the source lacks stay 0. Values are rounded to whole numbers even when both
    // models are the same, so fractions do not survive.
    OVColor color(source.organization.colorModel, {});
    for (int i = 0; i < std::min<int>(source.organization.colorChannels, color.component.size()); ++i)
        color.component[i] = static_cast<std::int16_t>(RoundToInt(source.Color(i)));
    color.GetRawComponents(destination);
}

QString OVColor::ToString() const
{
    QString text;
    // An unknown model prints no word, and FromString ignores such a text.
    if (IsKnown(model))
        text = QLatin1String(kModelWords[static_cast<std::size_t>(model)]) + QLatin1Char(' ');
    for (int i = 0; i < ComponentCount(); ++i)
        text += QString::number(component[i]) + QLatin1Char(' ');
    return text;
}

void OVColor::FromString(const QString& text)
{
    QString input = text;
    QTextStream stream(&input, QIODevice::ReadOnly);
    QString word;
    stream >> word;
    // The word must match in case and with its colon, and end at a blank: "RGB:192" is not
    // recognised.
    const auto match = std::ranges::find_if(kModelWords, [&](const char* name) { return word == QLatin1String(name); });
    if (match == kModelWords.end())
        return;

    // The model comes first, since it decides how many numbers are read. These are not clamped
    // here; ClampToModel does that.
    model = static_cast<ColorModel>(match - kModelWords.begin());
    for (int i = 0; i < ComponentCount(); ++i)
        stream >> component[i];
}

double OVColor::ByteToPercent(int value)
{
    return std::clamp(value, 0, kMaxValue8) * 100.0 / kMaxValue8;
}

int OVColor::PercentToByte(double percent)
{
    // Rounding lets a byte survive the trip through ByteToPercent: 128 gives about 50.2 and comes
    // back as 128.
    return RoundToInt(std::clamp(percent, 0.0, 100.0) * kMaxValue8 / 100);
}

double OVColor::ByteToInversePercent(int value)
{
    // Here 255 gives 0, 51 gives 80 and 0 gives 100.
    return ByteToPercent(kMaxValue8 - std::clamp(value, 0, kMaxValue8));
}

int OVColor::InversePercentToByte(double percent)
{
    return PercentToByte(100 - percent);
}
