/*
 * Opens each built-in output profile from memory with Little CMS and compares it with a table of
 * expected values. Fields that the library exposes are read through its calls, while the rest of
 * the header is decoded from the raw big-endian bytes by the small helpers at the top. The first
 * test walks the table for three profiles. The other two look closer at the sRGB curve and viewing
 * data, and at the profile that ProPhoto and wide gamut share. An opened profile is held by an
 * owner that closes it, and what the library returns for a tag belongs to that profile, so the
 * owner has to outlive such pointers.
 */
#include "ovlib/color/OutputProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <ctime>
#include <map>

namespace {

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using Xyz = std::array<double, 3>;

// Packs four characters into one number, the first in the highest byte, so "wtpt" becomes
// 0x77747074. The name must have at least four characters, since four are read without a length
// check.
cmsTagSignature Sig(const char* name)
{
    return cmsTagSignature(std::uint32_t(name[0]) << 24 | std::uint32_t(name[1]) << 16 | std::uint32_t(name[2]) << 8 |
                           std::uint32_t(name[3]));
}

// Takes the four bytes from offset on as text. The caller has to keep offset + 4 within the
// buffer.
std::string FourCharacters(const std::vector<unsigned char>& bytes, int offset)
{
    return {bytes.begin() + offset, bytes.begin() + offset + 4};
}

// The reverse of Sig: the highest byte becomes the first character. Padding spaces survive, so a
// signature such as "IEC " must be expected with its space.
std::string FourCharacters(std::uint32_t signature)
{
    return {char(signature >> 24), char(signature >> 16), char(signature >> 8), char(signature)};
}

/// Big-endian s15Fixed16 numbers, straight from the bytes.
Xyz FixedAt(const std::vector<unsigned char>& bytes, int offset)
{
    // Three numbers of four bytes each, 12 bytes in all from the offset.
    Xyz xyz{};
    for (int i = 0; i < 3; ++i) {
        const unsigned char* at = &bytes[offset + 4 * i];
        // The first byte is widened to unsigned before the shift, so that a set top bit does not
        // run into the sign of an int. The sum then becomes signed, which keeps negative numbers
        // negative. The bytes 00 01 00 00 make 65536, which is 1.0 after the division.
        xyz[i] = std::int32_t(std::uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]) / 65536.0;
    }
    return xyz;
}

Xyz XyzTag(cmsHPROFILE profile, cmsTagSignature tag)
{
    // The library keeps ownership of the result and gives null for a tag that is absent or
    // unreadable. The -1 values returned then match no expected number, so a missing tag fails the
    // comparison instead of crashing it.
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
    return xyz ? Xyz{xyz->X, xyz->Y, xyz->Z} : Xyz{-1, -1, -1};
}

std::string Info(cmsHPROFILE profile, cmsInfoType info)
{
    // Filled with zeros first, so that a text the profile lacks comes back as an empty string. The
    // checks against "" rely on this. Longer texts are cut to 255 characters.
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, info, "en", "US", text, sizeof text);
    return text;
}

/// What each profile's header and tags hold, as the published profiles have it.
struct Expected {
    ColorSpaceId space;
    // Checked twice: against the length of the buffer and against the size that the header states
    // about itself.
    std::size_t size;
    const char* cmm;
    const char* platform;
    const char* manufacturer;
    // A number, not text as in its neighbours, because one of the profiles has plain 0 here.
    std::uint32_t model;
    const char* creator;
    std::tm created;
    Xyz illuminant;
    const char* description;
    // Keyed by tag name. Tags left out of this map are still checked for presence and order
    // through the list of tags below.
    std::map<std::string, Xyz> xyzTags;
    double gamma; ///< 0 for the sRGB table.
    // Whether the green and blue curves point at the data of an earlier curve tag. When false, the
    // three curves are stored separately.
    bool sharedCurve;
    std::vector<std::string> tags; ///< In the order of the tag table.
};

cmsUInt32Number Model(const char* name)
{
    return Sig(name);
}

// std::tm counts years from 1900 and months from 0, so December 1998 is stored as year 98, month
// 11. The library fills its date the same way, which lets the two be compared field by field.
std::tm Date(int year, int month, int day, int hour, int minute, int second)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    return date;
}

TEST(OutputProfiles, HaveThePublishedHeadersAndTags)
{
    using enum ColorSpaceId;
    const Xyz d65{0.950455, 1, 1.08905};
    // The gammas are written as fractions of 256, the step in which a profile stores a single
    // exponent: 461 / 256 is 1.80078125 and 563 / 256 is 2.19921875. Both are exact in binary, so
    // they can be compared for equality. ProPhoto's header illuminant and its white point differ
    // in Z by one step of 1/65536 (0.824875 and 0.82489), so the two must not be merged.
    const Expected profiles[] = {
        {ProPhotoRGB,
         940,
         "KCMS",
         "MSFT",
         "KODA",
         Model("ROMM"),
         "KODA",
         Date(1998, 12, 1, 18, 58, 21),
         {0.964203, 1, 0.824875},
         "ProPhoto RGB",
         {{"wtpt", {0.964203, 1, 0.82489}},
          {"rXYZ", {0.797668, 0.28804, 0}},
          {"gXYZ", {0.135193, 0.711884, 0}},
          {"bXYZ", {0.031342, 0.000092, 0.824905}}},
         461 / 256.0,
         true,
         {"cprt", "desc", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC", "dmnd", "dmdd", "mmod"}},
        {SRGB,
         3144,
         "Lino",
         "MSFT",
         "IEC ",
         Model("sRGB"),
         "HP  ",
         Date(1998, 2, 9, 6, 49, 0),
         {0.964203, 1, 0.824905},
         "sRGB IEC61966-2.1",
         {{"wtpt", d65},
          {"bkpt", {0, 0, 0}},
          {"rXYZ", {0.436066, 0.222488, 0.013916}},
          {"gXYZ", {0.385147, 0.716873, 0.097076}},
          {"bXYZ", {0.143066, 0.060608, 0.714096}},
          {"lumi", {76.036469, 80, 87.124619}}},
         0,
         true,
         {"cprt", "desc", "wtpt", "bkpt", "rXYZ", "gXYZ", "bXYZ", "dmnd", "dmdd", "vued", "view", "lumi", "meas",
          "tech", "rTRC", "gTRC", "bTRC"}},
        {AdobeRGB,
         560,
         "ADBE",
         "APPL",
         "none",
         0,
         "ADBE",
         Date(1999, 6, 3, 0, 0, 0),
         {0.964203, 1, 0.824905},
         "Adobe RGB (1998)",
         {{"wtpt", d65},
          {"bkpt", {0, 0, 0}},
          {"rXYZ", {0.609741, 0.311111, 0.01947}},
          {"gXYZ", {0.205276, 0.625671, 0.060867}},
          {"bXYZ", {0.149185, 0.063217, 0.744568}}},
         563 / 256.0,
         false,
         {"cprt", "desc", "wtpt", "bkpt", "rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ"}},
    };

    for (const Expected& expected : profiles) {
        SCOPED_TRACE(expected.description);
        const std::vector<unsigned char>& bytes = *OutputProfiles::ProfileFor(expected.space);
        const Profile owner(cmsOpenProfileFromMem(bytes.data(), bytes.size()), cmsCloseProfile);
        // Stops the test here, as the calls below need an open profile.
        ASSERT_TRUE(owner);
        cmsHPROFILE profile = owner.get();

        EXPECT_EQ(bytes.size(), expected.size);
        // The header begins with the profile's own length, which has to agree with the buffer
        // handed out.
        EXPECT_EQ(std::size_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3], expected.size);
        EXPECT_EQ(cmsGetEncodedICCversion(profile), 0x02100000u);
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass);
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
        EXPECT_EQ(cmsGetPCS(profile), cmsSigXYZData);
        EXPECT_EQ(cmsGetHeaderRenderingIntent(profile), 0u);
        EXPECT_EQ(cmsGetHeaderFlags(profile), 0u);
        // Starts at a value other than the expected one, so that a call that wrote nothing would
        // be noticed.
        cmsUInt64Number attributes = 1;
        cmsGetHeaderAttributes(profile, &attributes);
        EXPECT_EQ(attributes, 0u);
        cmsUInt8Number id[16];
        cmsGetHeaderProfileID(profile, id);
        EXPECT_EQ(std::vector(id, id + 16), std::vector<cmsUInt8Number>(16, 0));
        EXPECT_EQ(FourCharacters(cmsGetHeaderManufacturer(profile)), expected.manufacturer);
        EXPECT_EQ(cmsGetHeaderModel(profile), expected.model);
        EXPECT_EQ(FourCharacters(cmsGetHeaderCreator(profile)), expected.creator);
        std::tm created{};
        ASSERT_TRUE(cmsGetHeaderCreationDateTime(profile, &created));
        // Only the six fields that the profile stores are compared. The weekday, day of the year
        // and daylight saving fields of std::tm are left out.
        EXPECT_EQ(std::vector({created.tm_year, created.tm_mon, created.tm_mday, created.tm_hour, created.tm_min,
                               created.tm_sec}),
                  std::vector({expected.created.tm_year, expected.created.tm_mon, expected.created.tm_mday,
                               expected.created.tm_hour, expected.created.tm_min, expected.created.tm_sec}));
        // The library keeps these header fields to itself.
        EXPECT_EQ(FourCharacters(bytes, 4), expected.cmm);
        EXPECT_EQ(FourCharacters(bytes, 40), expected.platform);
        // The tolerance of 1e-6 is far below the storage step of 1/65536, about 1.5e-5. A number
        // that is off by one step therefore fails, while the rounding of the expected values to
        // six decimals passes.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(FixedAt(bytes, 68)[i], expected.illuminant[i], 1e-6);

        std::vector<std::string> tags;
        for (int i = 0; i < cmsGetTagCount(profile); ++i)
            tags.push_back(FourCharacters(cmsGetTagSignature(profile, i)));
        // Compares order as well as content, so moving a tag within the table fails even if its
        // data stay the same.
        EXPECT_EQ(tags, expected.tags);
        EXPECT_EQ(Info(profile, cmsInfoDescription), expected.description);
        EXPECT_NE(Info(profile, cmsInfoCopyright), "");
        for (const auto& [tag, xyz] : expected.xyzTags) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(XyzTag(profile, Sig(tag.data()))[i], xyz[i], 1e-6) << tag;
        }
        // The library links a tag to an earlier one of the same bytes.
        EXPECT_EQ(cmsTagLinkedTo(profile, cmsSigGreenTRCTag) != 0, expected.sharedCurve);
        EXPECT_EQ(cmsTagLinkedTo(profile, cmsSigBlueTRCTag) != 0, expected.sharedCurve);
        for (const cmsTagSignature curveTag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
            const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curveTag));
            ASSERT_TRUE(curve);
            // Type 1 is the library's plain power curve, whose first parameter is the exponent.
            // The sRGB entry has gamma 0 and skips this, as its curve is a table with a test of
            // its own.
            if (expected.gamma != 0) {
                EXPECT_EQ(cmsGetToneCurveParametricType(curve), 1);
                EXPECT_EQ(cmsGetToneCurveParams(curve)[0], expected.gamma);
            }
        }
    }
}

TEST(OutputProfiles, SrgbHasItsTableAndItsViewingConditions)
{
    const std::vector<unsigned char>& bytes = *OutputProfiles::ProfileFor(ColorSpaceId::SRGB);
    const Profile owner(cmsOpenProfileFromMem(bytes.data(), bytes.size()), cmsCloseProfile);
    cmsHPROFILE profile = owner.get();

    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag));
    ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(curve), 1024u);
    const cmsUInt16Number* entries = cmsGetToneCurveEstimatedTable(curve);
    // Near black the curve is a straight line that rises by 65535 / (1023 * 12.92), about 4.96,
    // per entry. Rounded, this gives 5, 10, 15 and 20.
    EXPECT_EQ(std::vector(entries, entries + 5), (std::vector<cmsUInt16Number>{0, 5, 10, 15, 20}));
    EXPECT_EQ(std::vector(entries + 1021, entries + 1024), (std::vector<cmsUInt16Number>{65244, 65389, 65535}));
    int largest = 0;
    for (int i = 0; i < 1024; ++i) {
        // Recomputes the entries from the sRGB formula. The line covers entries 0 to 41, since
        // 0.04045 * 1023 is about 41.4, and the power takes over at 42. With the largest
        // difference required to be 0, all 1024 entries must equal the rounded formula.
        const long double v = i / 1023.0L;
        const long double linear = v <= 0.04045L ? v / 12.92L : std::pow((v + 0.055L) / 1.055L, 2.4L);
        largest = std::max(largest, std::abs(entries[i] - int(std::lround(linear * 65535))));
    }
    EXPECT_EQ(largest, 0);

    EXPECT_NE(Info(profile, cmsInfoManufacturer), "");
    EXPECT_NE(Info(profile, cmsInfoModel), "");
    EXPECT_TRUE(cmsReadTag(profile, cmsSigViewingCondDescTag));
    const auto* view = static_cast<const cmsICCViewingConditions*>(cmsReadTag(profile, cmsSigViewingConditionsTag));
    ASSERT_TRUE(view);
    // The viewing illuminant is D50, while the measurement below states D65. The two are separate
    // tags and are meant to differ here.
    EXPECT_EQ(view->IlluminantType, cmsILLUMINANT_TYPE_D50);
    const auto* measurement =
        static_cast<const cmsICCMeasurementConditions*>(cmsReadTag(profile, cmsSigMeasurementTag));
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->Observer, 1u);
    EXPECT_EQ(measurement->IlluminantType, cmsILLUMINANT_TYPE_D65);
    // Flare is stored in steps of 1/65536, where 0.01 has no exact form, hence the tolerance.
    EXPECT_NEAR(measurement->Flare, 0.01, 1e-4);
    const auto* technology = static_cast<const cmsTechnologySignature*>(cmsReadTag(profile, cmsSigTechnologyTag));
    ASSERT_TRUE(technology);
    EXPECT_EQ(*technology, cmsSigCRTDisplay);
}

TEST(OutputProfiles, ProPhotoNamesItsMakerAndMedium)
{
    const std::vector<unsigned char>& bytes = *OutputProfiles::ProfileFor(ColorSpaceId::WideGamutRGB);
    // Compares addresses, not contents: both colour spaces have to hand out the very same bytes.
    EXPECT_EQ(&bytes, OutputProfiles::ProfileFor(ColorSpaceId::ProPhotoRGB).get());
    const Profile owner(cmsOpenProfileFromMem(bytes.data(), bytes.size()), cmsCloseProfile);
    EXPECT_NE(Info(owner.get(), cmsInfoManufacturer), "");
    EXPECT_NE(Info(owner.get(), cmsInfoModel), "");
    EXPECT_FALSE(cmsIsTag(owner.get(), cmsSigMediaBlackPointTag));
}

} // namespace
