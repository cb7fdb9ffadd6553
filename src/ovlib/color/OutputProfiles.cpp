#include "ovlib/color/OutputProfiles.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// The three published version 2.1 display profiles, laid out tag by tag as they are distributed, so that other programs
// recognise these spaces by their headers, descriptions and sizes.

namespace {

using Xyz = std::array<double, 3>;

constexpr int kHeaderBytes = 128;
constexpr int kTagEntryBytes = 12;
constexpr Xyz kD50{0.964203, 1, 0.824905};
constexpr Xyz kD65{0.950455, 1, 1.08905};

struct ProfileHeader {
    const char* cmm;
    const char* platform;
    const char* manufacturer;
    QByteArray model;
    const char* creator;
    std::array<quint16, 6> date; ///< Year, month, day, hours, minutes, seconds.
    Xyz illuminant;
};

/// One entry of the tag table. Entries with equal contents and `shared` set point at one copy of the bytes.
struct Tag {
    const char* signature;
    QByteArray content;
    bool shared = false;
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

/// s15Fixed16 numbers.
QByteArray Fixed(const Xyz& xyz)
{
    QByteArray bytes;
    for (const double value : xyz)
        bytes += Number(static_cast<int>(std::lround(value * 65536)));
    return bytes;
}

QByteArray Typed(const char* type, const QByteArray& content)
{
    return type + Zeros(4) + content;
}

QByteArray XyzTag(const Xyz& xyz)
{
    return Typed("XYZ ", Fixed(xyz));
}

QByteArray Text(const QByteArray& text)
{
    return Typed("text", text + Zeros(1));
}

/// An ASCII description, with an empty ScriptCode form (67 bytes that nobody reads) and, where `unicode` is set, the
/// same text in UTF-16 (English); else an empty Unicode form.
QByteArray Description(const QByteArray& text, bool unicode = false)
{
    constexpr int kScriptCodeBytes = 2 + 1 + 67;
    QByteArray unicodeForm = Zeros(4 + 4);
    if (unicode) {
        unicodeForm = BigEndian<quint32>(0x656e5553) + Number(text.size() + 1);
        for (const char c : text + Zeros(1))
            unicodeForm += BigEndian<quint16>(static_cast<unsigned char>(c));
    }
    return Typed("desc", Number(text.size() + 1) + text + Zeros(1) + unicodeForm + Zeros(kScriptCodeBytes));
}

/// `gamma` is in 256ths.
QByteArray GammaCurve(quint16 gamma)
{
    return Typed("curv", Number(1) + BigEndian(gamma));
}

/// The decoding function of IEC 61966-2-1, sampled at i / 1023.
QByteArray SrgbCurve()
{
    constexpr int kEntries = 1024;
    QByteArray entries = Number(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const double v = i / (kEntries - 1.0);
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        entries += BigEndian(static_cast<quint16>(std::lround(65535 * linear)));
    }
    return Typed("curv", entries);
}

/// `size`, where larger than the header and tags need, pads the profile with zeros to that size.
IccProfileBytes Assemble(const ProfileHeader& header, const std::vector<Tag>& tags, int size = 0)
{
    const int dataOffset = kHeaderBytes + 4 + kTagEntryBytes * static_cast<int>(tags.size());
    QByteArray table = Number(static_cast<int>(tags.size()));
    QByteArray data;
    std::vector<std::pair<QByteArray, int>> sharedOffsets;
    for (const Tag& tag : tags) {
        int offset = -1;
        for (const auto& [content, at] : sharedOffsets) {
            if (tag.shared && content == tag.content)
                offset = at;
        }
        if (offset < 0) {
            offset = dataOffset + static_cast<int>(data.size());
            data += tag.content + Zeros(-tag.content.size() & 3);
            if (tag.shared)
                sharedOffsets.emplace_back(tag.content, offset);
        }
        table += tag.signature + Number(offset) + Number(static_cast<int>(tag.content.size()));
    }
    data += Zeros(std::max(0, size - dataOffset - static_cast<int>(data.size())));

    constexpr int kVersion = 0x02100000;
    QByteArray bytes =
        Number(dataOffset + static_cast<int>(data.size())) + header.cmm + Number(kVersion) + "mntr" + "RGB " + "XYZ ";
    for (const quint16 field : header.date)
        bytes += BigEndian(field);
    // Flags, device attributes, rendering intent and profile ID are zero.
    bytes += "acsp" + QByteArray(header.platform) + Zeros(4) + header.manufacturer + header.model + Zeros(8 + 4) +
             Fixed(header.illuminant) + header.creator;
    bytes = bytes.leftJustified(kHeaderBytes, '\0') + table + data;
    return std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end());
}

IccProfileBytes SrgbProfile()
{
    // The standard's reference viewing condition: its illuminant and surround in cd/m2, D50 as the illuminant type.
    const QByteArray viewingConditions =
        Fixed({19.6445, 20.3718, 16.8089}) + Fixed({3.92889, 4.07439, 3.36179}) + Number(1);
    // The 1931 observer, no backing, unknown geometry, 1 % flare (u16Fixed16), D65.
    const QByteArray measurement = Number(1) + Fixed({}) + Number(0) + Number(655) + Number(2);
    const QByteArray curve = SrgbCurve();
    return Assemble({"Lino", "MSFT", "IEC ", "sRGB", "HP  ", {1998, 2, 9, 6, 49, 0}, kD50},
                    {{"cprt", Text("Copyright (c) 1998 Hewlett-Packard Company")},
                     {"desc", Description("sRGB IEC61966-2.1")},
                     {"wtpt", XyzTag(kD65)},
                     {"bkpt", XyzTag({})},
                     {"rXYZ", XyzTag({0.436066, 0.222488, 0.013916})},
                     {"gXYZ", XyzTag({0.385147, 0.716873, 0.097076})},
                     {"bXYZ", XyzTag({0.143066, 0.060608, 0.714096})},
                     {"dmnd", Description("IEC http://www.iec.ch")},
                     {"dmdd", Description("IEC 61966-2.1 Default RGB colour space - sRGB")},
                     {"vued", Description("Reference Viewing Condition in IEC61966-2.1")},
                     {"view", Typed("view", viewingConditions)},
                     {"lumi", XyzTag({76.036469, 80, 87.124619})},
                     {"meas", Typed("meas", measurement)},
                     {"tech", Typed("sig ", "CRT ")},
                     {"rTRC", curve, true},
                     {"gTRC", curve, true},
                     {"bTRC", curve, true}});
}

IccProfileBytes AdobeRgbProfile()
{
    // Each channel has a curve of its own, equal as they are.
    const QByteArray curve = GammaCurve(563);
    return Assemble({"ADBE", "APPL", "none", Zeros(4), "ADBE", {1999, 6, 3, 0, 0, 0}, kD50},
                    {{"cprt", Text("Copyright 1999 Adobe Systems Incorporated")},
                     {"desc", Description("Adobe RGB (1998)")},
                     {"wtpt", XyzTag(kD65)},
                     {"bkpt", XyzTag({})},
                     {"rTRC", curve},
                     {"gTRC", curve},
                     {"bTRC", curve},
                     {"rXYZ", XyzTag({0.609741, 0.311111, 0.01947})},
                     {"gXYZ", XyzTag({0.205276, 0.625671, 0.060867})},
                     {"bXYZ", XyzTag({0.149185, 0.063217, 0.744568})}});
}

IccProfileBytes ProPhotoProfile()
{
    const QByteArray curve = GammaCurve(461);
    constexpr int kMakeAndModelBytes = 32;
    constexpr int kPublishedSize = 940;
    return Assemble({"KCMS", "MSFT", "KODA", "ROMM", "KODA", {1998, 12, 1, 18, 58, 21}, {0.964203, 1, 0.824875}},
                    {{"cprt", Text("Copyright (c) Eastman Kodak Company, 1999, all rights reserved.")},
                     {"desc", Description("ProPhoto RGB", true)},
                     {"wtpt", XyzTag({0.964203, 1, 0.82489})},
                     {"rXYZ", XyzTag({0.797668, 0.28804, 0})},
                     {"gXYZ", XyzTag({0.135193, 0.711884, 0})},
                     {"bXYZ", XyzTag({0.031342, 0.000092, 0.824905})},
                     {"rTRC", curve, true},
                     {"gTRC", curve, true},
                     {"bTRC", curve, true},
                     {"dmnd", Description("KODAK", true)},
                     {"dmdd", Description("Reference Output Medium Metric(ROMM)", true)},
                     {"mmod", Typed("mmod", Zeros(kMakeAndModelBytes))}},
                    kPublishedSize);
}

} // namespace

const IccProfileBytes& OutputProfiles::ProfileFor(ColorSpaceId space)
{
    static const IccProfileBytes srgb = SrgbProfile();
    static const IccProfileBytes adobeRgb = AdobeRgbProfile();
    static const IccProfileBytes proPhoto = ProPhotoProfile();
    return space == ColorSpaceId::SRGB ? srgb : space == ColorSpaceId::AdobeRGB ? adobeRgb : proPhoto;
}
