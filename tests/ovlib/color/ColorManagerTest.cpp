/*
 * Tests ColorManager: the transforms it builds between profiles, its conversion of single values,
 * and the names, bytes and gammas it reports. Profiles come from the manager's built-in set, from
 * raw ICC bytes, or from a Little CMS handle that is saved to bytes first. Transform tests send
 * the same samples down two roads, such as ours and the library's, or integers and floats, and
 * compare the rows. Where both roads should do the same arithmetic the results must be equal to
 * the bit; elsewhere a tolerance is stated.
 */
#include "ovlib/color/ColorManager.h"

#include "ovlib/color/OutputProfiles.h"
#include "support/Printers.h"

#include <QDateTime>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <lcms2.h>

#include <cstring>
#include <ctime>
#include <latch>
#include <thread>

using enum ColorSpaceId;
using testing::ElementsAre;
using testing::FloatNear;

namespace {

using LibraryProfile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

ColorManager::Profile BuiltIn(ColorSpaceId space)
{
    return ColorManager::Instance().GetBuiltInProfile(space);
}

// Wraps the bytes in an organization marked Embedded, so that the manager has to read them as it
// would those of an image file.
ColorManager::Profile Embed(IccProfileBytes bytes)
{
    PixelOrganization organization = PixelOrganization::RGB(false, Embedded);
    organization.iccProfile = std::move(bytes);
    return ColorManager::GetProfile(organization);
}

// Gives the caller a library handle of its own, closed by the deleter; changes made through it do
// not reach the bytes of the profile it was opened from.
LibraryProfile Open(const ColorManager::Profile& profile)
{
    return {cmsOpenProfileFromMem(profile->Bytes()->data(), profile->Bytes()->size()), cmsCloseProfile};
}

ColorManager::Profile Saved(const LibraryProfile& profile)
{
    // The first call, with no buffer, only reports the size needed; the second fills a buffer of
    // that size.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return Embed(std::make_shared<const std::vector<unsigned char>>(bytes));
}

/// Our result for a colour cube in the given format, against the library's exact one; the largest difference.
template <typename T>
double LargestError(const ColorManager::Profile& from, const ColorManager::Profile& to, int white)
{
    // 18 steps suit bytes, since 255 / 17 = 15 exactly; the cube has 18 * 18 * 18 = 5832 colours.
    constexpr int kSteps = 18;
    std::vector<T> ours;
    std::vector<float> exact;
    for (int i = 0; i < kSteps * kSteps * kSteps; ++i) {
        // The three digits of i in base 18 are the channels: i = 19 gives steps 1, 1, 0.
        for (const int step : {i % kSteps, i / kSteps % kSteps, i / kSteps / kSteps}) {
            ours.push_back(static_cast<T>(step * double(white) / (kSteps - 1)));
            // The reference starts from the sample after its cast to T, so truncation on the way
            // in does not count as an error: step 1 at white 32768 is 1927.53, and both sides see
            // 1927.
            exact.push_back(float(ours.back()) / float(white));
        }
    }
    const int count = static_cast<int>(ours.size() / 3);
    ColorManager::CreateTransform(from, to, sizeof(T), white, false, ColorModel::RGB)
        ->TransformRow(ours.data(), ours.data(), count);

    // The temporary handles close at the end of this statement, which is allowed because a library
    // transform no longer needs its profiles once it is made.
    cmsHTRANSFORM reference = cmsCreateTransform(Open(from).get(), TYPE_RGB_FLT, Open(to).get(), TYPE_RGB_FLT,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsDoTransform(reference, exact.data(), exact.data(), count);
    cmsDeleteTransform(reference);

    // The library's float output may leave 0..1 for colours outside the target's gamut, while ours
    // is held in range, so the reference is clamped before the difference is taken.
    double largest = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        largest = std::max(largest, std::abs(ours[i] / double(white) - ClampToUnit(exact[i])));
    return largest;
}

} // namespace

TEST(ColorTransform, AgreesWithTheUnoptimisedLibrary)
{
    // Copies that have been through a file, as the reference's have; the last takes the library's own road.
    std::vector<ColorManager::Profile> profiles;
    for (const ColorSpaceId space : {SRGB, AdobeRGB, ProPhotoRGB})
        profiles.push_back(Embed(BuiltIn(space)->Bytes()));
    profiles.push_back(Embed(OutputProfiles::ProfileFor(SRGB)));

    // A curve that starts at 2000 of 65535 gives red some light even at code 0, so a transform
    // that assumes black maps to zero would show here. The library keeps its own copy of a written
    // tag, which is why the curve can be freed before the profile is saved.
    const LibraryProfile raisedBlack = Open(BuiltIn(SRGB));
    const std::uint16_t samples[] = {2000, 14000, 65535};
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, 3, samples);
    cmsWriteTag(raisedBlack.get(), cmsSigRedTRCTag, curve);
    cmsFreeToneCurve(curve);
    profiles.push_back(Saved(raisedBlack));

    for (const auto& from : profiles) {
        for (const auto& to : profiles) {
            // This compares pointers, so only a profile paired with itself is skipped.
            if (from == to)
                continue;
            // The trace prints positions in the vector; the loops must take references for this
            // subtraction to be valid.
            SCOPED_TRACE(testing::Message() << &from - profiles.data() << " to " << &to - profiles.data());
            // Bytes may be off by one code. For the deeper formats 0.001 is about 33 codes at
            // white 32768 and 66 at 65535.
            EXPECT_LE(LargestError<std::uint8_t>(from, to, 255), 1.0 / 255);
            EXPECT_LE(LargestError<std::uint16_t>(from, to, 32768), 0.001);
            EXPECT_LE(LargestError<std::uint16_t>(from, to, 65535), 0.001);
            EXPECT_LE(LargestError<float>(from, to, 1), 0.001);
        }
    }
}

TEST(ColorTransform, ChangesFormatLeavesAlphaAndHoldsResultsInRange)
{
    // A red and a white pixel without alpha go into pixels with alpha, whose fourth samples, 7 and
    // 9, must survive.
    const std::uint8_t bytes[] = {255, 0, 0, 255, 255, 255};
    std::array<std::uint16_t, 8> deep{0, 0, 0, 7, 0, 0, 0, 9};
    ColorManager::BuildTransform(BuiltIn(SRGB), 1, 255, false, BuiltIn(ProPhotoRGB), 2, 32768, true, ColorModel::RGB)
        ->TransformRow(bytes, deep.data(), 2);
    EXPECT_NEAR(deep[0], 0.7023 * 32768, 4);
    EXPECT_NEAR(deep[2], 0.1035 * 32768, 4);
    EXPECT_THAT(std::vector(deep.begin() + 3, deep.end()), ElementsAre(7, 32768, 32768, 32768, 9));

    std::array<float, 4> gray{0.5F, -3, 1e30F, NAN};
    // Floats run from 0 to 1 whatever white is passed; these tests give 0, 1 or -1 for it.
    ColorManager::CreateTransform(BuiltIn(SRGB), BuiltIn(ProPhotoRGB), 4, 0, false, ColorModel::Gray)
        ->TransformRow(gray.data(), gray.data(), 4);
    // 0.5 in sRGB is 0.214 in linear light, and 0.214 to the power 1/1.8 is 0.4247. Below range
    // and NaN both become 0, above range becomes 1.
    EXPECT_THAT(gray, ElementsAre(FloatNear(0.42467F, 1e-4F), 0, 1, 0));
}

TEST(ColorTransform, ToneCurvesPreparedByManyThreadsAtOnceConvertAsTheOnesMadeByTheFirstTransform)
{
    // The start prepares the tone curves on a thread of its own while the filter may build its first transform.
    const auto fresh = [](ColorSpaceId space) { return std::make_shared<ColorProfileWrapper>(space, QString()); };
    // These are new wrappers, because the built-in profiles are shared and an earlier test may
    // already have prepared their curves.
    const ColorManager::Profile made[] = {fresh(SRGB), fresh(ProPhotoRGB)};
    const ColorManager::Profile prepared[] = {fresh(SRGB), fresh(ProPhotoRGB)};
    constexpr int kThreads = 8;
    // The ninth count is this thread, so the first transform is built while the others prepare.
    std::latch together(kThreads + 1);
    ColorManager::Transform built;
    {
        // The block's end joins the threads, so the curves are settled before the transform is
        // used below, and the latch outlives its users.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The profile is captured by value because i moves on while the threads run; four
            // threads share each profile.
            threads.emplace_back([&, profile = prepared[i % 2]] {
                together.arrive_and_wait();
                profile->PrepareToneCurves();
            });
        }
        together.arrive_and_wait();
        built = ColorManager::CreateTransform(prepared[0], prepared[1], sizeof(float), -1, false, ColorModel::RGB);
    }

    std::vector<float> ramp(3 * 4096);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / float(ramp.size() - 1);
    std::vector<float> ours(ramp.size()), expected(ramp.size());
    built->TransformRow(ramp.data(), ours.data(), 4096);
    ColorManager::CreateTransform(made[0], made[1], sizeof(float), -1, false, ColorModel::RGB)
        ->TransformRow(ramp.data(), expected.data(), 4096);
    // Comparing memory demands the same bits, where == would let 0 and -0 pass as equal.
    EXPECT_EQ(std::memcmp(ours.data(), expected.data(), ours.size() * sizeof(float)), 0);
    // Guards against both transforms merely copying their input, which would also make them agree.
    EXPECT_NE(ours, ramp);
}

TEST(ColorManager, CopesWithGrayAndBrokenProfiles)
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1);
    const auto grayProfile = Saved({cmsCreateGrayProfile(cmsD50_xyY(), linear), cmsCloseProfile});
    cmsFreeToneCurve(linear);
    // 200 equal bytes form no valid ICC header, so the library cannot open them.
    const auto broken = Embed(std::make_shared<const std::vector<unsigned char>>(200, 1));

    // The linear grey 128 / 255 = 0.502 encodes to 0.737 in sRGB, which is 188. With the broken
    // profile the sample passes through unchanged.
    for (const auto& [profile, expected] : {std::pair(grayProfile, 188), {broken, 128}}) {
        std::uint8_t value = 128;
        ColorManager::CreateTransform(profile, BuiltIn(SRGB), 1, 255, false, ColorModel::Gray)
            ->TransformRow(&value, &value, 1);
        EXPECT_EQ(value, expected);
    }
    EXPECT_NEAR(ColorManager::GetGamma(Embedded, grayProfile->Bytes()), 2.2, 0.01) << "it has no green curve";
    EXPECT_FALSE(ColorManager::IsProfileUsable(broken->Bytes()));
    EXPECT_EQ(ColorManager::ColorSpaceName(Embedded, broken->Bytes()), "Unknown");
    EXPECT_EQ(ColorManager::ColorSpaceName(Embedded, OutputProfiles::ProfileFor(AdobeRGB)), "AdobeRGB (1998)");
    // Without a monitor profile to read, the shared sRGB object itself is returned, not an equal
    // copy.
    EXPECT_EQ(ColorManager::CreateMonitorProfile(), BuiltIn(SRGB));
}

TEST(ColorManager, ConvertsSingleValuesBetweenModels)
{
    using enum ColorModel;
    // CMYK is inverted, 255 meaning no ink, and K is the largest of R, G and B: for 200, 100, 50
    // it is 200, and the rest are scaled by 255 / 200 and truncated, 100 to 127 and 50 to 63.
    // Black would divide by zero and is expected as no ink but full K.
    const std::tuple<ColorModel, ColorComponents, ColorModel, ColorComponents> cases[] = {
        {RGB, {10, 20, 30, 0}, Gray, {20, 20, 20, 20}},
        {Gray, {9, 0, 0, 0}, RGB, {9, 9, 9, 9}},
        {CMYK, {255, 255, 255, 255}, RGB, {255, 255, 255, 255}},
        {CMYK, {255, 255, 255, 0}, RGB, {0, 0, 0, 255}},
        {CMYK, {255, 128, 0, 255}, RGB, {255, 128, 0, 255}},
        {RGB, {200, 100, 50, 0}, CMYK, {255, 127, 63, 200}},
        {RGB, {255, 128, 0, 0}, CMYK, {255, 128, 0, 255}},
        {RGB, {0, 0, 0, 0}, CMYK, {255, 255, 255, 0}},
        {RGB, {1, 2, 3, 4}, Lab, {-7, -7, -7, -7}},
        {HSB, {1, 2, 3, 4}, RGB, {-7, -7, -7, -7}},
    };
    for (const auto& [from, in, to, expected] : cases) {
        // -7 marks components that were not written: a pair of models without a conversion must
        // leave the output as it was.
        ColorComponents out{-7, -7, -7, -7};
        ColorManager::ConvertColorValue(from, in, to, out);
        EXPECT_EQ(out, expected) << int(from) << " to " << int(to);
    }
}

TEST(ColorTransform, WorkingCodesLookedUpAtOnceMatchTheInterpolatedCurve)
{
    // Every 15-bit code and some beyond white, each in all three channels, against the same transform on floats.
    std::vector<std::uint16_t> codes;
    std::vector<float> exact;
    for (int code = 0; code <= 33000; ++code) {
        // Channels lie 4099 codes apart, modulo 32769, so code 0 makes 0, 4099, 8198 and each
        // channel still meets all codes up to white, but a mix-up of channels shows.
        const int value = code <= 32768 ? code : code * 2 - 1;
        for (int c = 0; c < 3; ++c) {
            codes.push_back(
                static_cast<std::uint16_t>((value + c * 4099) % 32769 + (value > 32768 ? value - 32768 : 0)));
            // Codes beyond white count as white, so the float reference is capped at 1.
            exact.push_back(std::min(float(codes.back()), 32768.F) / 32768);
        }
    }
    const int count = static_cast<int>(codes.size() / 3);
    for (const auto& [from, to] : {std::pair{SRGB, ProPhotoRGB}, {ProPhotoRGB, SRGB}, {AdobeRGB, SRGB}}) {
        std::vector<std::uint16_t> ours = codes;
        ColorManager::CreateTransform(BuiltIn(from), BuiltIn(to), 2, 32768, false, ColorModel::RGB)
            ->TransformRow(ours.data(), ours.data(), count);
        std::vector<float> reference = exact;
        ColorManager::CreateTransform(BuiltIn(from), BuiltIn(to), 4, 0, false, ColorModel::RGB)
            ->TransformRow(reference.data(), reference.data(), count);

        int worst = 0;
        // The float is rounded to the nearest code by adding a half before truncation; one code of
        // difference is allowed because the two roads may round differently.
        for (std::size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(reference[i] * 32768 + 0.5F)));
        EXPECT_LE(worst, 1) << int(from) << " to " << int(to);
    }
}

TEST(ColorTransform, TheTabulatedWorkingCodesAndTheInterpolationAgreeExactly)
{
    // Every 15-bit code and some beyond white, looked up from the table of codes, against the same samples as floats,
    // interpolated between the curve's entries; both leave floats, so that not a bit can hide.
    std::vector<std::uint16_t> codes;
    std::vector<float> floats;
    for (int code = 0; code <= 33000; ++code) {
        for (int c = 0; c < 3; ++c) {
            codes.push_back(static_cast<std::uint16_t>(code <= 32768 ? (code + c * 4099) % 32769 : code + c));
            // Dividing by a power of two loses nothing and 16 bits fit a float's mantissa, so both
            // transforms start from exactly the same values.
            floats.push_back(float(codes.back()) * (1.F / 32768));
        }
    }
    for (const ColorModel model : {ColorModel::RGB, ColorModel::Gray}) {
        // For grey the same samples count as one-channel pixels, so there are three times as many.
        const int count = static_cast<int>(codes.size()) / (model == ColorModel::RGB ? 3 : 1);
        for (const auto& [from, to] : {std::pair{SRGB, ProPhotoRGB}, {ProPhotoRGB, SRGB}, {AdobeRGB, SRGB}}) {
            std::vector<float> tabulated(codes.size()), interpolated(codes.size());
            ColorManager::BuildTransform(BuiltIn(from), 2, 32768, false, BuiltIn(to), 4, 0, false, model)
                ->TransformRow(codes.data(), tabulated.data(), count);
            ColorManager::CreateTransform(BuiltIn(from), BuiltIn(to), 4, 0, false, model)
                ->TransformRow(floats.data(), interpolated.data(), count);
            EXPECT_EQ(tabulated, interpolated) << int(from) << " to " << int(to) << ", " << int(model);
        }
    }
}

TEST(ColorTransform, ChangesTheDepthOfEveryChannelByThePlainFormula)
{
    // One profile on both sides, so only the format changes; the channels differ so that a swap would show.
    const auto srgb = BuiltIn(SRGB);
    // Float arithmetic with a reciprocal, in this order, is part of the expectation, since the
    // results must match exactly. Code 16384 of 32768 gives 0.5 * 255 + 0.5 = 128.
    const auto expected = [](int sample, int fromWhite, int toWhite) {
        return int(std::min(float(sample) * (1 / float(fromWhite)), 1.F) * float(toWhite) + 0.5F);
    };
    for (const auto& [fromBytes, fromWhite, toBytes, toWhite] : {std::array{2, 32768, 1, 255}, {1, 255, 2, 32768}}) {
        std::vector<int> samples;
        for (int i = 0; i < 1001; ++i) {
            // With bytes the third channel turns negative from i = 86 on, where 255 - 258 = -3;
            // the remainder keeps the sign, and the clamp makes it 0.
            for (const int channel : {i * 37, i * 11 + 5, fromWhite - i * 3})
                samples.push_back(std::clamp(channel % (fromWhite + 1), 0, fromWhite));
        }
        std::vector<std::uint8_t> in(samples.size() * fromBytes), out(samples.size() * toBytes);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The buffers are plain bytes sized by the depth, so 2-byte samples are written and
            // read through a cast pointer.
            if (fromBytes == 1)
                in[i] = static_cast<std::uint8_t>(samples[i]);
            else
                reinterpret_cast<std::uint16_t*>(in.data())[i] = static_cast<std::uint16_t>(samples[i]);
        }
        ColorManager::BuildTransform(srgb, fromBytes, fromWhite, false, srgb, toBytes, toWhite, false, ColorModel::RGB)
            ->TransformRow(in.data(), out.data(), static_cast<int>(samples.size() / 3));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int ours = toBytes == 1 ? out[i] : reinterpret_cast<const std::uint16_t*>(out.data())[i];
            ASSERT_EQ(ours, expected(samples[i], fromWhite, toWhite)) << "sample " << i << " of " << fromBytes;
        }
    }
}

TEST(ColorTransform, BytesOutAreTheFloatsOutRounded)
{
    // Samples finely spread over the whole range and past it, through curves gentle and steep (the cube's curve rises
    // by several bytes between two of its entries near white); an odd count, so that the last few go one at a time.
    std::vector<float> samples;
    // The samples run from about -0.00013 to 1.0256, in steps far finer than a byte.
    for (int i = -50; i <= 400001; ++i)
        samples.push_back(float(i) * (1.F / 390000));
    samples.insert(samples.end(), {1e-12F, 3e-10F, std::nanf(""), 1e9F});
    // Keeps whole pixels only, since the transform reads three samples for each one.
    samples.resize(samples.size() / 3 * 3);
    // A decoding power of 1/3 means that encoding cubes the value, so its slope near white is 3.
    // The profile copies the one curve into its three channels, hence the single free.
    const LibraryProfile cubeCurve = [] {
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 1 / 3.0);
        cmsToneCurve* curves[3] = {curve, curve, curve};
        const cmsCIExyY white{0.3457, 0.3585, 1};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
        LibraryProfile profile(cmsCreateRGBProfile(&white, &primaries, curves), cmsCloseProfile);
        cmsFreeToneCurve(curve);
        return profile;
    }();
    const int count = static_cast<int>(samples.size() / 3);
    for (const auto& to : {BuiltIn(SRGB), BuiltIn(AdobeRGB), Saved(cubeCurve)}) {
        const auto from = BuiltIn(ProPhotoRGB);
        std::vector<float> floats(samples.size());
        ColorManager::BuildTransform(from, 4, 0, false, to, 4, 0, false, ColorModel::RGB)
            ->TransformRow(samples.data(), floats.data(), count);
        std::vector<std::uint8_t> bytes(samples.size());
        ColorManager::BuildTransform(from, 4, 0, false, to, 1, 255, false, ColorModel::RGB)
            ->TransformRow(samples.data(), bytes.data(), count);
        int differing = 0;
        // A byte must equal its float times 255, plus a half, truncated: 0.5 gives 128.
        for (std::size_t i = 0; i < samples.size(); ++i)
            differing += int(bytes[i]) != int(floats[i] * 255.F + 0.5F);
        // The number printed on failure is the byte size of the target profile, which tells the
        // three apart.
        EXPECT_EQ(differing, 0) << to->Bytes()->size();
    }
}

TEST(ColorTransform, BytesTakenAtOnceAreTheBytesWidenedAndConverted)
{
    // Every byte in every channel, through our road, the library's, a gray curve and a change of format alone, to
    // both 2-byte whites; an odd count, so that the last few go one at a time.
    std::vector<std::uint8_t> bytes;
    // 259 pixels: the first channel rises by 1, the second falls by 1 and the third steps by 7. As
    // 7 shares no factor with 256, the third also meets all 256 values.
    for (int i = 0; i < 3 * 259; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? i / 3 : i % 3 == 1 ? 255 - i / 3 : i * 7 / 3));
    const struct {
        ColorManager::Profile from, to;
        ColorModel model;
    } cases[] = {{BuiltIn(SRGB), BuiltIn(ProPhotoRGB), ColorModel::RGB},
                 {BuiltIn(AdobeRGB), BuiltIn(ProPhotoRGB), ColorModel::RGB},
                 {Embed(OutputProfiles::ProfileFor(SRGB)), BuiltIn(ProPhotoRGB), ColorModel::RGB},
                 {BuiltIn(SRGB), BuiltIn(SRGB), ColorModel::RGB},
                 {BuiltIn(SRGB), BuiltIn(ProPhotoRGB), ColorModel::Gray}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& [from, to, model] = cases[k];
        for (const int white : {32768, 65535}) {
            SCOPED_TRACE(testing::Message() << "case " << k << ", white " << white);
            const auto transform = ColorManager::CreateTransform(from, to, 2, white, false, model);
            const int count = static_cast<int>(bytes.size()) / (model == ColorModel::RGB ? 3 : 1);
            std::vector<std::uint16_t> widened(bytes.size()), atOnce(bytes.size());
            // The widening truncates: byte 128 becomes 16448 for white 32768. For white 65535 it
            // is exactly 257 times the byte. TransformWidenedBytes has to reproduce this same
            // step.
            std::ranges::transform(bytes, widened.begin(), [&](std::uint8_t v) {
                return static_cast<std::uint16_t>(unsigned(white) * v / 255);
            });
            transform->TransformRow(widened.data(), widened.data(), count);
            transform->TransformWidenedBytes(bytes.data(), atOnce.data(), count);
            EXPECT_EQ(atOnce, widened);
        }
    }
}

TEST(ColorTransform, ProPhotoGreysRiseIntoSrgbAndComeBackToTheirCode)
{
    // Every 16-bit grey, as RGB and as a grey image; the darkest codes sit on the curve's linear toe.
    constexpr int kWhite = 65535;
    for (const ColorModel model : {ColorModel::RGB, ColorModel::Gray}) {
        SCOPED_TRACE(model == ColorModel::RGB ? "RGB" : "grey");
        const int channels = model == ColorModel::RGB ? 3 : 1;
        std::vector<float> ramp;
        for (int code = 0; code <= kWhite; ++code)
            ramp.insert(ramp.end(), channels, float(code) / kWhite);
        std::vector<float> srgb(ramp.size()), back(ramp.size());
        // The two directions are separate transforms, and the second takes the floats of the first
        // unrounded, so the round trip measures the curves and not a 16-bit step in between.
        const auto between = [&](ColorSpaceId from, ColorSpaceId to) {
            return ColorManager::CreateTransform(BuiltIn(from), BuiltIn(to), sizeof(float), -1, false, model);
        };
        between(ProPhotoRGB, SRGB)->TransformRow(ramp.data(), srgb.data(), kWhite + 1);
        between(SRGB, ProPhotoRGB)->TransformRow(srgb.data(), back.data(), kWhite + 1);

        // A fall is a code whose sRGB value is lower than that of the code before. The counter is
        // raised only when the comparison holds, and firstFall is set only while it was still 0.
        int falls = 0, firstFall = -1;
        for (int code = 1; code <= kWhite; ++code)
            if (srgb[std::size_t(code * channels)] < srgb[std::size_t((code - 1) * channels)] && falls++ == 0)
                firstFall = code;
        EXPECT_EQ(falls, 0) << "first at code " << firstFall;

        const auto codeOf = [&](float v) { return int(std::lround(double(v) * kWhite)); };
        // The chosen codes are checked in each channel, with the code named on failure; the loop
        // below covers all codes but reads only the first channel.
        for (const int code : {0, 1, 60, 63, 64, 100, 127, 128, 1000, 32768, kWhite})
            for (int c = 0; c < channels; ++c)
                EXPECT_NEAR(codeOf(back[std::size_t(code * channels + c)]), code, 1) << "code " << code;
        int worst = 0;
        for (int code = 0; code <= kWhite; ++code)
            worst = std::max(worst, std::abs(codeOf(back[std::size_t(code * channels)]) - code));
        EXPECT_LE(worst, 1);
    }
}

namespace {

/// An RGB profile with this description and one power curve for the three channels.
ColorManager::Profile Described(const char* description, double gamma = 2.2)
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[] = {curve, curve, curve};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.3, 0.6, 1}, {0.15, 0.06, 1}};
    const LibraryProfile profile(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves), cmsCloseProfile);
    cmsFreeToneCurve(curve);
    // Replaces the description that the library gives a new RGB profile. The tag is copied on
    // writing, so the text is freed before the profile is saved.
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    return Saved(profile);
}

} // namespace

TEST(ColorManager, NamesEachSpaceByItsIdOrByTheStartOfItsDescription)
{
    // The id decides first, and the bytes are read only for Embedded: Unspecified stays Unknown
    // even with valid ones. A description is matched by its start and without regard to case, so
    // one that begins with pROPHOTO is ProPhoto although it also mentions sRGB; an unfamiliar one
    // is returned as it is.
    const std::tuple<ColorSpaceId, IccProfileBytes, const char*> cases[] = {
        {SRGB, nullptr, "sRGB"},
        {AdobeRGB, nullptr, "AdobeRGB (1998)"},
        {ProPhotoRGB, nullptr, "ProPhoto RGB"},
        {ColorSpaceId(1005), nullptr, "Unknown"},
        {Unspecified, OutputProfiles::ProfileFor(ProPhotoRGB), "Unknown"},
        {Embedded, OutputProfiles::ProfileFor(SRGB), "sRGB"},
        {Embedded, OutputProfiles::ProfileFor(AdobeRGB), "AdobeRGB (1998)"},
        {Embedded, OutputProfiles::ProfileFor(ProPhotoRGB), "ProPhoto RGB"},
        {Embedded, Described("pROPHOTO linear, and sRGB")->Bytes(), "ProPhoto RGB"},
        {Embedded, Described("SRGB but Adobe")->Bytes(), "sRGB"},
        {Embedded, Described("adobe wide")->Bytes(), "AdobeRGB (1998)"},
        {Embedded, Described("Camera space 7")->Bytes(), "Camera space 7"},
    };
    for (const auto& [space, bytes, name] : cases)
        EXPECT_EQ(ColorManager::ColorSpaceName(space, bytes), name) << int(space) << " " << name;
}

TEST(ColorManager, GivesEachOrganizationItsProfileBytesAndGamma)
{
    const auto organization = [](ColorSpaceId space, IccProfileBytes bytes = nullptr) {
        PixelOrganization made = PixelOrganization::RGB(false, space);
        made.iccProfile = std::move(bytes);
        return made;
    };
    const auto empty = std::make_shared<const std::vector<unsigned char>>();
    const auto broken = std::make_shared<const std::vector<unsigned char>>(200, 1);

    // Spaces without a profile of their own are shown as sRGB, and nothing is embedded for them.
    for (const ColorSpaceId space : {ColorSpaceId(1005), Unspecified, ColorSpaceId(1234)}) {
        EXPECT_EQ(ColorManager::GetProfile(organization(space)), BuiltIn(SRGB)) << int(space);
        EXPECT_EQ(ColorManager::GetProfileBytes(organization(space, OutputProfiles::ProfileFor(SRGB))), nullptr);
    }
    for (const ColorSpaceId space : {SRGB, AdobeRGB, ProPhotoRGB}) {
        EXPECT_EQ(ColorManager::GetProfile(organization(space)), BuiltIn(space));
        // The bytes given out for a built-in space must carry a description that leads back to the
        // same name when they are read as an embedded profile.
        EXPECT_EQ(ColorManager::ColorSpaceName(Embedded, ColorManager::GetProfileBytes(organization(space))),
                  ColorManager::ColorSpaceName(space));
    }
    const IccProfileBytes published = OutputProfiles::ProfileFor(ProPhotoRGB);
    EXPECT_EQ(ColorManager::GetProfileBytes(organization(Embedded, published)), published) << "shared, not copied";
    // No bytes give a null profile, while unreadable bytes give an object that is not open, so
    // callers have to tell the two apart.
    EXPECT_EQ(ColorManager::GetProfile(organization(Embedded)), nullptr);
    EXPECT_FALSE(ColorManager::GetProfile(organization(Embedded, broken))->IsOpen());

    // A built-in id outweighs the bytes, so ProPhotoRGB keeps 1.8 beside a profile of gamma 1.0.
    // An embedded profile that is absent, empty or unreadable counts as 2.2.
    const std::pair<PixelOrganization, float> gammas[] = {
        {organization(ProPhotoRGB), 1.8F},
        {organization(SRGB), 2.2F},
        {organization(AdobeRGB), 2.2F},
        {organization(ColorSpaceId(1005)), 2.2F},
        {organization(ProPhotoRGB, Described("ignored", 1.0)->Bytes()), 1.8F},
        {organization(Embedded), 2.2F},
        {organization(Embedded, empty), 2.2F},
        {organization(Embedded, broken), 2.2F},
        {organization(Embedded, published), 1.8F},
        {organization(Embedded, Described("steep", 2.6)->Bytes()), 2.6F},
    };
    for (const auto& [of, gamma] : gammas)
        EXPECT_NEAR(ColorManager::GetGamma(of), gamma, 0.01) << int(of.colorSpace);
}

/// The header of each built-in profile holds the time at which the library made it, in this run: after this program
/// was built, and no later than a profile that the library makes now.
TEST(ColorManager, BuiltInProfilesCarryTheTimeOfTheirMaking)
{
    // The header's time is in UTC, so timegm is needed; mktime would shift it by the local time
    // zone.
    const auto madeAt = [](const LibraryProfile& profile) {
        std::tm made{};
        EXPECT_TRUE(cmsGetHeaderCreationDateTime(profile.get(), &made));
        return timegm(&made);
    };
    // The file time of the running executable stands for the build time, which ties this test to
    // Linux.
    const std::time_t built = QFileInfo("/proc/self/exe").lastModified().toSecsSinceEpoch();
    // The new profile is saved and opened again, so its time is read from header bytes just as the
    // built-in ones are.
    const std::time_t now = madeAt(Open(Saved({cmsCreate_sRGBProfile(), cmsCloseProfile})));
    for (const ColorSpaceId space : {SRGB, AdobeRGB, ProPhotoRGB}) {
        const IccProfileBytes bytes = ColorManager::GetProfileBytes(PixelOrganization::RGB(false, space));
        // This must stop the test, since the next line dereferences the pointer.
        ASSERT_NE(bytes, nullptr);
        const LibraryProfile profile(cmsOpenProfileFromMem(bytes->data(), bytes->size()), cmsCloseProfile);
        const std::time_t made = madeAt(profile);
        EXPECT_GE(made, built) << int(space);
        EXPECT_LE(made, now) << int(space);
    }
}
