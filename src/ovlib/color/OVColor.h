#pragma once

#include "ovlib/image/Pixel.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

class QColor;

/// A colour's components in the order of its model's name: 0..255, but for a hue, 0..359. CMYK is stored inverted
/// (255 is no ink).
using ColorComponents = std::array<std::int16_t, 4>;

using ColorConverter = void (*)(ColorModel from, const ColorComponents& in, ColorModel to, ColorComponents& out);

/// How an `OVColor` reads itself in another model; the application installs `ColorManager::ConvertColorValue`.
/// Components that no converter writes read as 0.
extern std::atomic<ColorConverter> ColorConversionHook;

/// One colour chosen by the user. Its text form is stored in presets and in the library.
struct OVColor {
    ColorModel model = ColorModel::RGB;
    ColorComponents component{192, 192, 192, 0};

    constexpr OVColor() = default;
    constexpr OVColor(ColorModel colorModel, const ColorComponents& components)
        : model(colorModel), component(components)
    {}
    constexpr OVColor(int red, int green, int blue)
        : component{std::int16_t(red), std::int16_t(green), std::int16_t(blue), 0}
    {}
    explicit OVColor(const QColor& color);

    static constexpr OVColor FromRGB(int red, int green, int blue) { return {red, green, blue}; }
    static constexpr OVColor FromRGBBytes(const unsigned char rgb[3]) { return {rgb[0], rgb[1], rgb[2]}; }
    static constexpr OVColor FromRGBShorts(const std::int16_t rgb[3]) { return {rgb[0], rgb[1], rgb[2]}; }

    /// From 0..1, clamped and truncated.
    static OVColor FromRGBFloat(const float rgb[3]);
    static OVColor FromQColor(const QColor& color) { return OVColor(color); }

    /// Components beyond the model's count are ignored.
    bool operator==(const OVColor& other) const;

    int ComponentCount() const;

    /// Holds each component to its range; a colour of an unknown model becomes the default.
    void ClampToModel();

    /// Becomes an RGB colour that stands out against the present one.
    void MakeContrasting();

    void GetRGB(unsigned char& red, unsigned char& green, unsigned char& blue) const;
    void GetRGB(unsigned char rgb[3]) const { GetRGB(rgb[0], rgb[1], rgb[2]); }

    /// As 0..1.
    void GetRGB(double rgb[3]) const;
    void GetRGBFloat(float rgb[3]) const;

    /// All four components in another model, as bytes or as 0..1.
    void GetComponents(ColorModel wanted, unsigned char out[4]) const;
    void GetComponents(ColorModel wanted, double out[4]) const;

    /// Writes the pixel's colour channels, in its model and at the scale of its sample type; alpha stays.
    void GetComponentsAsBytes(Pixel<std::uint8_t>& pixel) const;
    void GetComponentsAsShorts(Pixel<std::uint16_t>& pixel) const;
    void GetComponentsAsFloat(Pixel<float>& pixel) const;
    void GetComponentsAsDoubles(Pixel<double>& pixel) const;

    /// The same without scaling.
    void GetRawComponents(Pixel<double>& pixel) const;

    QColor ToQColor() const;
    static QColor ToQColorFromRGBBytes(const OVColor& color);

    /// Converts unscaled components from the source's model to the destination's.
    static void ConvertPixel(const Pixel<double>& source, Pixel<double>& destination);

    /// For example "RGB: 192 192 192 ", with the last blank.
    QString ToString() const;

    /// Reads the text form. Unless the text starts with a model word the colour stays as it is.
    void FromString(const QString& text);

    /// Between 0..255 and 0..100, clamping; the inverse forms count from the other end, as inks do.
    static double ByteToPercent(int value);
    static int PercentToByte(double percent);
    static double ByteToInversePercent(int value);
    static int InversePercentToByte(double percent);
};
