/*
 * Turns the facts of one written image into text entries of the usage report. `RecordFinalRender`
 * first settles which look the image was rendered with, then derives the values from that look,
 * the job and the measured facts, passing them to the recorder one by one. The helpers before it
 * pick English names, coarsen the time and tell the kind of input. No state is kept here between
 * calls.
 */
#include "FrameworkLib/export/FinalRenderRecord.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/usage/Analytics.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Binary, so 6000 x 4000 pixels come to 22.89 and are recorded as 23.
constexpr double kPixelsPerMegapixel = 1024 * 1024;

// A missing map or language entry yields an empty string; the text under `shown` then stands in,
// in whatever language it is.
QString EnglishText(const MediaParams& look, FourCC byLanguage, FourCC shown)
{
    const QString english = look.Values().value(byLanguage).toMap().value(kFallbackLocaleName).toString();
    return english.isEmpty() ? GetParamText(look, shown) : english;
}

/// Whole seconds; from twenty on, fives.
long CoarseSeconds(std::chrono::milliseconds time)
{
    // Rounded to whole seconds before the comparison, so 20.4 s stays 20. Above that, adding 2
    // before the integer division gives the nearest five: 22 becomes 20, 23 becomes 25.
    const long seconds = std::lround(std::chrono::duration<double>(time).count());
    return seconds > 20 ? (seconds + 2) / 5 * 5 : seconds;
}

QString InputKind(const ExportJob& job)
{
    // A raw item is told by its camera model, whatever type the target has.
    if (IsRawFileType(FileTypeOfPath(job.item->Path())))
        return job.item->GetCameraModel();
    switch (FileTypeOfPath(job.target)) {
    case FileType::Jpeg:
        return "jpeg";
    case FileType::Tiff:
        return "tiff";
    case FileType::HostImage:
        return "From Photoshop";
    default:
        return QFileInfo(job.target).suffix();
    }
}

} // namespace

void RecordFinalRender(Analytics& recorder, const ExportJob& job, const FinalRenderFacts& facts)
{
    const auto record = [&](const char* key, const QString& value) { recorder.recordEntry("FinalRender", key, value); };
    // A look carried by the job takes precedence over the item's own parameters.
    const MediaParams look = job.look.value_or(job.item->GetRenderParams());

    const bool usersOwn = GetParamBool(look, Key::IsUserSetting);
    const QString category = EnglishText(look, Key::CategoriesByLanguage, Key::SettingCategory);
    const bool recent = category == kRecentlyUsedFolder;
    // Names of the user's own or recently used settings are replaced by fixed words here; the
    // other branch is the one that passes names on.
    if (usersOwn || recent) {
        record("Category", recent ? category : "User");
        record("Setting", "User");
    } else {
        record("Category", EscapeFileName(category));
        record("Setting", EscapeFileName(EnglishText(look, Key::NamesByLanguage, Key::SettingName)));
    }

    const QString settingType = usersOwn ? "UserSetting" : "FactorySetting";
    record("SettingModified", GetParamBool(look, Key::SettingModified) ? "YES" : "NO");
    record("SettingType", settingType);
    record("FilterUsed", TheGeneralFilter->filter->ModeName(GetParamCode(look, Key::FilterMode)));
    record("TimeTaken", QString::number(CoarseSeconds(facts.timeTaken)));
    record("SettingType", settingType); // Reports have always held it twice for each image.

    const double width = facts.size.width();
    const double height = facts.size.height();
    record("MPixels", QString::number(std::lround(width * height / kPixelsPerMegapixel)));
    // 6000 x 4000 gives 1.5, and upright 4000 x 6000 gives 0.7.
    record("ARatio", QString::number(width / height, 'f', 1));
    record("ColorDepth", QString::number(facts.bytesPerChannel * 8));

    if (CurrentHostKind() == HostKind::PlugIn)
        record("OutputInNewLayer", QString::number(Pref::OutputOnNewLayer.Get()));
    else if (CurrentHostKind() == HostKind::Standalone)
        record("InputCamera", InputKind(job));
}
