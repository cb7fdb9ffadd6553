/*
 * Looks up constant matrices by space id and multiplies them into white adaptations and
 * conversions. Matrices are stored row by row and act on column vectors, so a product applies its
 * right-hand factor first: a conversion goes from RGB to XYZ, then from white to white, then to
 * the target RGB. The references handed out point at constants that live as long as the program.
 */
#include "ovlib/color/WorkingColorSpaces.h"

namespace WorkingColorSpaces {
namespace {

struct Space {
    Matrix xyzToRgb;
    Matrix rgbToXyz;
    Xyz white;
};

// In each space the rows of `rgbToXyz` add up to the white, to rounding: here 0.412453 + 0.35758 +
// 0.180423 = 0.950456. Change them together, or RGB 1, 1, 1 no longer lands on the white.
constexpr Space kSrgb{
    {3.2404542, -1.5371385, -0.4985314, -0.969266, 1.8760108, 0.041556, 0.0556434, -0.2040259, 1.0572252},
    {0.412453, 0.35758, 0.180423, 0.212671, 0.71516, 0.072169, 0.019334, 0.119193, 0.950227},
    {0.950456, 1, 1.088754}};
constexpr Space kAdobeRgb{
    {2.041369, -0.5649464, -0.3446944, -0.969266, 1.8760108, 0.041556, 0.0134474, -0.1183897, 1.0154096},
    {0.5767309, 0.185554, 0.1881852, 0.2973769, 0.6273491, 0.0752741, 0.0270343, 0.0706872, 0.9911085},
    {0.95047, 1, 1.08883}};
constexpr Space kProPhoto{{1.3459433, -0.2556075, -0.0511118, -0.5445989, 1.5081673, 0.0205351, 0, 0, 1.2118128},
                          {0.7976749, 0.1351917, 0.0313534, 0.2880402, 0.7118741, 0.0000857, 0, 0, 0.82521},
                          {0.96422, 1, 0.82521}};
constexpr Space kWideGamut{
    {1.4628067, -0.1840623, -0.2743606, -0.5217933, 1.4472381, 0.0677227, 0.0349342, -0.096893, 1.2884099},
    {0.7161046, 0.1009296, 0.1471858, 0.2581874, 0.7249378, 0.0168748, 0, 0.0517813, 0.7734287},
    {0.96422, 1, 0.82521}};

constexpr Matrix kBradford{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
constexpr Matrix kBradfordInverse{0.9869929, -0.1470543, 0.1599627, 0.4323053, 0.5183603,
                                  0.0492912, -0.0085287, 0.0400428, 0.9684867};

const Space& SpaceOf(ColorSpaceId id)
{
    switch (id) {
    case ColorSpaceId::AdobeRGB:
        return kAdobeRgb;
    case ColorSpaceId::ProPhotoRGB:
        return kProPhoto;
    case ColorSpaceId::WideGamutRGB:
        return kWideGamut;
    default:
        return kSrgb;
    }
}

double ConeResponse(int cone, const Xyz& white)
{
    return kBradford[3 * cone] * white[0] + kBradford[3 * cone + 1] * white[1] + kBradford[3 * cone + 2] * white[2];
}

} // namespace

const Matrix& XyzToRgb(ColorSpaceId space)
{
    return SpaceOf(space).xyzToRgb;
}

const Matrix& RgbToXyz(ColorSpaceId space)
{
    return SpaceOf(space).rgbToXyz;
}

Matrix AdaptBetweenWhites(const Xyz& from, const Xyz& to)
{
    // Only the diagonal, indices 0, 4 and 8, is filled, as each cone response scales on its own.
    // The responses of `from` are divisors and must not be 0.
    Matrix scales{};
    for (int cone = 0; cone < 3; ++cone)
        scales[4 * cone] = ConeResponse(cone, to) / ConeResponse(cone, from);
    return Matrix3x3Times(Matrix3x3Times(kBradfordInverse, scales), kBradford);
}

Matrix AdaptationMatrix(ColorSpaceId from, ColorSpaceId to)
{
    // The product of the rounded Bradford constants is only nearly the identity, so equal ids skip
    // the arithmetic.
    return from == to ? kIdentity3x3 : AdaptBetweenWhites(SpaceOf(from).white, SpaceOf(to).white);
}

Matrix ConversionMatrix(ColorSpaceId from, ColorSpaceId to)
{
    return from == to ? kIdentity3x3
                      : Matrix3x3Times(Matrix3x3Times(XyzToRgb(to), AdaptationMatrix(from, to)), RgbToXyz(from));
}

} // namespace WorkingColorSpaces
