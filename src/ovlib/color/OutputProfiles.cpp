#include "ovlib/color/OutputProfiles.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// Version 2.1 display profiles, with the header fields and colorimetry by which other programs recognise these spaces.

namespace {

using Xyz = std::array<double, 3>;
using Tags = std::vector<std::pair<QByteArray, QByteArray>>;

constexpr int kHeaderBytes = 128;
constexpr Xyz kD50{0.964203, 1, 0.824905};
constexpr Xyz kD65{0.950455, 1, 1.08905};

struct ProfileHeader {
    const char* cmm;
    const char* platform;
    const char* manufacturer;
    QByteArray model;
    const char* creator;
    std::array<quint16, 6> date;
    Xyz illuminant;
};

QByteArray Zeros(int count)
{
    return {count, '\0'};
}

template <typename T>
QByteArray BigEndian(T value)
{
    QByteArray bytes = Zeros(sizeof value);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Number(int value)
{
    return BigEndian<qint32>(value);
}

QByteArray Fixed(const Xyz& xyz)
{
    return Number(qRound(xyz[0] * 65536)) + Number(qRound(xyz[1] * 65536)) + Number(qRound(xyz[2] * 65536));
}

QByteArray Typed(const char* type, const QByteArray& content)
{
    return type + Zeros(4) + content;
}

QByteArray XyzTag(const Xyz& xyz)
{
    return Typed("XYZ ", Fixed(xyz));
}

QByteArray Description(const QByteArray& text)
{
    constexpr int kEmptyTranslationBytes = 78;
    return Typed("desc", Number(text.size() + 1) + text + Zeros(1 + kEmptyTranslationBytes));
}

/// `gamma` is in 256ths.
QByteArray GammaCurve(quint16 gamma)
{
    return Typed("curv", Number(1) + BigEndian(gamma));
}

QByteArray SrgbCurve()
{
    constexpr int kEntries = 1024;
    QByteArray entries = Number(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const double v = i / (kEntries - 1.0);
        entries += BigEndian<quint16>(qRound(65535 * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4))));
    }
    return Typed("curv", entries);
}

Tags MatrixTags(const char* name, const Xyz& white, const std::array<Xyz, 3>& primaries, const QByteArray& curve)
{
    return {{"cprt", Typed("text", "No copyright, use freely" + Zeros(1))},
            {"desc", Description(name)},
            {"wtpt", XyzTag(white)},
            {"rXYZ", XyzTag(primaries[0])},
            {"gXYZ", XyzTag(primaries[1])},
            {"bXYZ", XyzTag(primaries[2])},
            {"rTRC", curve},
            {"gTRC", curve},
            {"bTRC", curve}};
}

IccProfileBytes Assemble(const ProfileHeader& header, Tags tags, const Tags& furtherTags)
{
    tags.insert(tags.end(), furtherTags.begin(), furtherTags.end());
    const int dataOffset = kHeaderBytes + 4 + 12 * static_cast<int>(tags.size());
    QByteArray table = Number(static_cast<int>(tags.size()));
    QByteArray data;
    for (const auto& [signature, content] : tags) {
        // Equal tags share their bytes.
        if (!data.contains(content))
            data += content + Zeros(-content.size() & 3);
        table += signature + Number(dataOffset + data.indexOf(content)) + Number(content.size());
    }

    QByteArray bytes = Number(dataOffset + data.size()) + header.cmm + Number(0x02100000) + "mntrRGB XYZ ";
    for (const quint16 field : header.date)
        bytes += BigEndian(field);
    bytes += "acsp" + QByteArray(header.platform) + Zeros(4) + header.manufacturer + header.model + Zeros(12) +
             Fixed(header.illuminant) + header.creator;
    bytes = bytes.leftJustified(kHeaderBytes, '\0') + table + data;
    return std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end());
}

IccProfileBytes SrgbProfile()
{
    // The standard's viewing conditions: a D50 surround, the 1931 observer, one percent of flare, D65 as illuminant.
    const QByteArray view = Fixed({19.6445, 20.3718, 16.8089}) + Fixed({3.92889, 4.07439, 3.36179}) + Number(1);
    const QByteArray measurement = Number(1) + Zeros(16) + Number(655) + Number(2);
    return Assemble(
        {"Lino", "MSFT", "IEC ", "sRGB", "HP  ", {1998, 2, 9, 6, 49, 0}, kD50},
        MatrixTags("sRGB IEC61966-2.1", kD65,
                   {{{0.436066, 0.222488, 0.013916}, {0.385147, 0.716873, 0.097076}, {0.143066, 0.060608, 0.714096}}},
                   SrgbCurve()),
        {{"bkpt", XyzTag({})},
         {"dmnd", Description("IEC")},
         {"dmdd", Description("IEC 61966-2.1 Default RGB colour space - sRGB")},
         {"vued", Description("Reference Viewing Condition in IEC61966-2.1")},
         {"view", Typed("view", view)},
         {"lumi", XyzTag({76.036469, 80, 87.124619})},
         {"meas", Typed("meas", measurement)},
         {"tech", Typed("sig ", "CRT ")}});
}

IccProfileBytes AdobeRgbProfile()
{
    return Assemble(
        {"ADBE", "APPL", "none", Zeros(4), "ADBE", {1999, 6, 3, 0, 0, 0}, kD50},
        MatrixTags("Adobe RGB (1998)", kD65,
                   {{{0.609741, 0.311111, 0.01947}, {0.205276, 0.625671, 0.060867}, {0.149185, 0.063217, 0.744568}}},
                   GammaCurve(563)),
        {{"bkpt", XyzTag({})}});
}

IccProfileBytes ProPhotoProfile()
{
    return Assemble({"KCMS", "MSFT", "KODA", "ROMM", "KODA", {1998, 12, 1, 18, 58, 21}, {0.964203, 1, 0.824875}},
                    MatrixTags("ProPhoto RGB", {0.964203, 1, 0.82489},
                               {{{0.797668, 0.28804, 0}, {0.135193, 0.711884, 0}, {0.031342, 0.000092, 0.824905}}},
                               GammaCurve(461)),
                    {{"dmnd", Description("KODAK")},
                     {"dmdd", Description("Reference Output Medium Metric (ROMM)")},
                     {"mmod", Typed("mmod", Zeros(32))}});
}

} // namespace

const IccProfileBytes& OutputProfiles::ProfileFor(ColorSpaceId space)
{
    static const IccProfileBytes srgb = SrgbProfile();
    static const IccProfileBytes adobeRgb = AdobeRgbProfile();
    static const IccProfileBytes proPhoto = ProPhotoProfile();
    return space == ColorSpaceId::SRGB ? srgb : space == ColorSpaceId::AdobeRGB ? adobeRgb : proPhoto;
}
