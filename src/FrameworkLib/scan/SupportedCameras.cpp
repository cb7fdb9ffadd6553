#include "FrameworkLib/scan/SupportedCameras.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SafeFile.h"

#include <algorithm>

namespace {

constexpr Preference<bool> kCheckCameras{"Debug/Check supported cameras list", true};

/// Every word of the line, as a whole word, in any order. A word goes in as it stands: what it holds of the syntax of
/// patterns keeps its meaning.
QRegularExpression PatternFor(const QString& line)
{
    QString pattern;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
        pattern += R"((?=.*\b)" + word.trimmed() + R"(\b))";
    return pattern.isEmpty() ? QRegularExpression() : QRegularExpression('^' + pattern);
}

} // namespace

CameraList::CameraList(const QStringList& lines)
{
    for (const QString& line : lines) {
        const QString name = line.trimmed().toLower();
        if (name.isEmpty() || name.startsWith('#'))
            continue;
        if (QRegularExpression pattern = PatternFor(name); !pattern.pattern().isEmpty())
            m_patterns.push_back(std::move(pattern));
    }
}

bool CameraList::Matches(const QString& model) const
{
    const QString name = model.trimmed().toLower();
    return !name.isEmpty() && std::ranges::any_of(m_patterns, [&](const QRegularExpression& pattern) {
        return pattern.match(name).hasMatch();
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
