#include "FrameworkLib/scan/SupportedCameras.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr Preference<bool> kCheckCameras{"Debug/Check supported cameras list", true};

/// Makers and camera lists disagree about blanks and hyphens, so any punctuation parts words.
QStringList WordsOf(const QString& text)
{
    static const QRegularExpression separator(R"(\W+)");
    return text.toLower().split(separator, Qt::SkipEmptyParts);
}

} // namespace

CameraList::CameraList(const QStringList& names)
{
    for (const QString& name : names) {
        if (!name.trimmed().startsWith('#') && !WordsOf(name).isEmpty())
            m_names << WordsOf(name);
    }
}

bool CameraList::Matches(const QString& model) const
{
    const QStringList words = WordsOf(model);
    return std::ranges::any_of(m_names, [&](const QStringList& name) {
        return std::ranges::all_of(name, [&](const QString& word) { return words.contains(word); });
    });
}

bool IsSupportedCamera(const MediaItem& item)
{
    static const bool check = kCheckCameras.Get();
    static const CameraList cameras = [] {
        Q_INIT_RESOURCE(cameras);
        return CameraList(
            QString::fromUtf8(ReadWholeFile(":/supported_cameras.txt").value_or(QByteArray())).split('\n'));
    }();

    // A DNG counts as its camera's raw file: it is developed by that camera's rules.
    return !check || cameras.Matches(item.GetCameraModel());
}
