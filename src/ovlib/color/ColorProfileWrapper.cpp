/*
 * Opens ICC profiles with Little CMS, from bytes or built in place, and draws from them what a
 * transform needs: usable directions, tone tables and an RGB to XYZ matrix. A handle that failed
 * to open stays null, and the queries test for that, except ShaperMatrix, whose caller must. Tone
 * tables are made once, on first demand, and kept for the wrapper's life. ShaperMatrix uses them
 * too, so it may be the call that sets off that work.
 */
#include "ovlib/color/ColorProfileWrapper.h"

#include <lcms2.h>

#include <algorithm>
#include <span>

namespace {

using OwnedCurve = std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)>;

cmsHPROFILE CreateRgbProfile(double whiteKelvin, const cmsCIExyYTRIPLE& primaries, cmsToneCurve* newCurve)
{
    // Takes over the curve: the library writes its own copies into the profile, so this one is
    // freed on return.
    const OwnedCurve curve(newCurve, cmsFreeToneCurve);
    cmsToneCurve* const curves[] = {newCurve, newCurve, newCurve};
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, whiteKelvin);
    return cmsCreateRGBProfile(&white, &primaries, curves);
}

cmsHPROFILE CreateBuiltIn(ColorSpaceId space)
{
    if (space == ColorSpaceId::AdobeRGB) {
        // Only x and y of each primary count, since the library scales the three to add up to the
        // white.
        return CreateRgbProfile(6503.616133518777,
                                {{0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}},
                                cmsBuildGamma(nullptr, 2.2));
    }
    if (space == ColorSpaceId::ProPhotoRGB) {
        // The linear toe meets the power at an encoded 1/32, where both give 1/512, so the curve rises throughout.
        const double gammaWithLinearToe[] = {1.8, 1, 0, 0.0625, 0.03125};
        return CreateRgbProfile(5002.78164116829,
                                {{0.7347, 0.2653, 0.28804}, {0.1596, 0.8404, 0.711874}, {0.0366, 0.0001, 0.000086}},
                                cmsBuildParametricToneCurve(nullptr, 4, gammaWithLinearToe));
    }
    // Any other value of `space` ends here as well.
    return cmsCreate_sRGBProfile();
}

// `channel` is 0 to 2. The curve belongs to the profile and must not be freed. A gray profile
// gives its one curve for each channel.
const cmsToneCurve* ReadCurve(cmsHPROFILE profile, int channel)
{
    constexpr cmsTagSignature kTags[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    const void* curve = cmsReadTag(profile, kTags[channel]);
    return static_cast<const cmsToneCurve*>(curve ? curve : cmsReadTag(profile, cmsSigGrayTRCTag));
}

// The table may call the function only while it is constructed, as ToneCurves frees the reversed
// curve right afterwards.
std::shared_ptr<const ToneTable> Tabulate(const cmsToneCurve* curve)
{
    return curve ? std::make_shared<ToneTable>([curve](float x) { return cmsEvalToneCurveFloat(curve, x); }) : nullptr;
}

// Compares the library's 16-bit tables, so curves that differ more finely count as the same. A
// missing curve equals nothing, not even another missing one.
bool HaveSameSamples(const cmsToneCurve* a, const cmsToneCurve* b)
{
    const auto samples = [](const cmsToneCurve* curve) {
        return std::span(cmsGetToneCurveEstimatedTable(curve), cmsGetToneCurveEstimatedTableEntries(curve));
    };
    return a && b && std::ranges::equal(samples(a), samples(b));
}

} // namespace

ColorProfileWrapper::ColorProfileWrapper(IccProfileBytes bytes) : m_bytes(std::move(bytes))
{
    if (!m_bytes || m_bytes->empty())
        return;
    if (cmsHPROFILE handle = cmsOpenProfileFromMem(m_bytes->data(), static_cast<cmsUInt32Number>(m_bytes->size())))
        m_handle.reset(handle, cmsCloseProfile);
}

ColorProfileWrapper::ColorProfileWrapper(ColorSpaceId builtIn, const QString& name)
    : m_handle(CreateBuiltIn(builtIn), cmsCloseProfile)
{
    const std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> description(cmsMLUalloc(nullptr, 1), cmsMLUfree);
    // The description must be in place before the profile is saved below, or the bytes would lack
    // it.
    cmsMLUsetASCII(description.get(), "en", "US", name.toLatin1());
    cmsWriteTag(m_handle.get(), cmsSigProfileDescriptionTag, description.get());

    // The header holds the time at which the library made the profile, as it does for any profile it makes.
    cmsUInt32Number size = 0;
    // Without a buffer this call only reports the size, which the second one needs.
    cmsSaveProfileToMem(m_handle.get(), nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(m_handle.get(), bytes.data(), &size);
    m_bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

bool ColorProfileWrapper::IsUsableAsInput() const
{
    // Perceptual is the intent that StepsBetween asks for; a matrix profile without tables passes
    // too.
    return IsOpen() && cmsIsIntentSupported(m_handle.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT);
}

bool ColorProfileWrapper::IsUsableAsOutput() const
{
    return IsOpen() && cmsIsIntentSupported(m_handle.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT);
}

QString ColorProfileWrapper::Description() const
{
    // Zeroed, and offered to the library one character short, 511 of 512, so the text always ends
    // in a zero.
    std::array<wchar_t, 512> text{};
    if (IsOpen())
        cmsGetProfileInfo(m_handle.get(), cmsInfoDescription, "en", "US", text.data(), sizeof text - sizeof(wchar_t));
    return QString::fromWCharArray(text.data());
}

std::optional<float> ColorProfileWrapper::EstimateGamma() const
{
    // Only the green curve counts: the images of a gray profile are taken at the usual gamma.
    const void* curve = IsOpen() ? cmsReadTag(m_handle.get(), cmsSigGreenTRCTag) : nullptr;
    // The library also returns -1, when the curve strays too far from a pure power, so both cases
    // end as none.
    const double gamma = curve ? cmsEstimateGamma(static_cast<const cmsToneCurve*>(curve), 0.01) : -1;
    return gamma > 0 ? std::optional(static_cast<float>(gamma)) : std::nullopt;
}

const ColorProfileWrapper::Curves& ColorProfileWrapper::ToneCurves() const
{
    // After this the curves are only read, so the reference needs no lock.
    std::call_once(m_curvesMade, [this] {
        for (int channel = 0; channel < 3 && IsOpen(); ++channel) {
            const cmsToneCurve* curve = ReadCurve(m_handle.get(), channel);
            // Channels that match red share its tables, which spares the slow reversal; a gray
            // profile thus tabulates once.
            if (channel > 0 && HaveSameSamples(curve, ReadCurve(m_handle.get(), 0))) {
                m_curves.toLinear[channel] = m_curves.toLinear[0];
                m_curves.fromLinear[channel] = m_curves.fromLinear[0];
            } else if (curve) {
                m_curves.toLinear[channel] = Tabulate(curve);
                // The temporary owner lives to the end of the statement, long enough for Tabulate.
                // A failed reversal leaves null here.
                m_curves.fromLinear[channel] = Tabulate(OwnedCurve(cmsReverseToneCurve(curve), cmsFreeToneCurve).get());
            }
        }
    });
    return m_curves;
}

std::optional<std::array<double, 9>> ColorProfileWrapper::ShaperMatrix() const
{
    cmsHPROFILE profile = m_handle.get();
    if (cmsGetColorSpace(profile) != cmsSigRgbData || cmsGetPCS(profile) != cmsSigXYZData ||
        !cmsIsMatrixShaper(profile))
        return std::nullopt;
    // The library prefers such tables to the matrix, so a profile with both is left to it.
    for (const cmsTagSignature table : {cmsSigAToB0Tag, cmsSigBToA0Tag, cmsSigDToB0Tag, cmsSigBToD0Tag}) {
        if (cmsIsTag(profile, table))
            return std::nullopt;
    }

    constexpr cmsTagSignature kColorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    std::array<double, 9> matrix{};
    for (int column = 0; column < 3; ++column) {
        // A raised black calls for black-point compensation, which is the library's business.
        const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorants[column]));
        // `fromLinear` is only set along with `toLinear`, so testing the former covers the
        // dereference of the latter.
        if (!colorant || !ToneCurves().fromLinear[column] || ToneCurves().toLinear[column]->values[0] != 0)
            return std::nullopt;
        // Each colorant fills a column: green's X, Y and Z go to entries 1, 4 and 7.
        matrix[column] = colorant->X;
        matrix[3 + column] = colorant->Y;
        matrix[6 + column] = colorant->Z;
    }
    return matrix;
}
