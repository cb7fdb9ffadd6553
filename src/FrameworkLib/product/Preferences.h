#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>
#include <type_traits>

/// The user's preference store, "Orvella/velumine7.conf". Each call gives an object of its own, for any thread.
QSettings OpenPreferences();

/// Reads a stored switch, whether it was written as a bool or as a number (on above 0). The store hands both back as
/// text, and `QVariant` takes "true" for the number 0.
bool ReadSwitch(const QVariant& stored, bool fallback);

/// Reads a stored number. A text that is no number of the type, or no finite one, reads as `fallback`, as an absent
/// value does: an edited or damaged file must not turn a quality or a budget into 0.
template <typename T>
T ReadNumber(const QVariant& stored, T fallback)
{
    bool isNumber = false;
    if constexpr (std::is_integral_v<T>) {
        const qlonglong number = stored.toLongLong(&isNumber);
        return isNumber && number >= std::numeric_limits<T>::lowest() && number <= std::numeric_limits<T>::max()
                   ? static_cast<T>(number)
                   : fallback;
    } else {
        const double number = stored.toDouble(&isNumber);
        return isNumber && std::isfinite(number) ? static_cast<T>(number) : fallback;
    }
}

/// One entry of the preference store: where it is kept, its type, and what it is while the user has not set it.
template <typename T>
struct Preference {
    using Fallback = std::conditional_t<std::is_arithmetic_v<T>, T, const char*>;

    const char* key; ///< With its groups, as "group/name".
    Fallback fallback{};

    T Get() const
    {
        if constexpr (std::is_same_v<T, QStringList>)
            return GetOr({});
        else
            return GetOr(fallback);
    }

    /// For the few readers whose default is their own.
    T GetOr(const T& whenAbsent) const
    {
        const QVariant stored = OpenPreferences().value(key);
        if constexpr (std::is_same_v<T, bool>)
            return ReadSwitch(stored, whenAbsent);
        else if constexpr (std::is_arithmetic_v<T>)
            return ReadNumber(stored, whenAbsent);
        else
            return stored.isValid() ? stored.value<T>() : whenAbsent;
    }

    void Set(const T& value) const { OpenPreferences().setValue(key, value); }
    bool IsSet() const { return OpenPreferences().contains(key); }
    void Remove() const { OpenPreferences().remove(key); }
};

/// Groups of the store, for state that a single class keeps under names of its own.
namespace PrefGroup {
inline constexpr char FilterDialog[] = "FilterDialog";
/// One switch for each notification that the user dismissed.
inline constexpr char NotificationDismiss[] = "NotificationDismiss";
} // namespace PrefGroup

/// Every preference that more than one class may read: `Pref::TooltipsEnabled.Get()`.
namespace Pref {

/// 0..100: the share of memory that renders trade for speed.
inline constexpr Preference<int> FavorSpeedFactor{"Favor Speed Factor", 50};
inline constexpr Preference<bool> AllowNetworkConnection{"RSSFeed/Allow Network Connection", true};
/// Read it through `GetUserFolder`, which knows the default.
inline constexpr Preference<QString> UserFolder{"User Folder"};
inline constexpr Preference<QStringList> LibraryFolders{"LibraryFolders"};
inline constexpr Preference<bool> ForceSrgbDefaultColorSpace{"Force sRGB Default Color Space", false};
/// 0, 1 or 2: small, medium or large interface fonts.
inline constexpr Preference<int> FontSizeGroup{"FontSizeGroup", 0};

inline constexpr Preference<bool> EnableResize{"Enable Resize", false};
inline constexpr Preference<bool> NoEnlarge{"No Enlarge", false};
inline constexpr Preference<int> ResizeWidth{"Resize Width", 0};
inline constexpr Preference<int> ResizeHeight{"Resize Height", 0};
inline constexpr Preference<int> JpegCompressionLevel{"JPEG Compression Level", 80};
inline constexpr Preference<QString> TiffCompressionType{"TIFF Compression Type", "ORIGINAL"};
/// A colour-space id. The export dialog brings its own default.
inline constexpr Preference<int> ExportColorSpace{"Export ColorSpace"};
inline constexpr Preference<int> ExportBytesPerChannel{"Export Bytes Per Channel", 1};
inline constexpr Preference<int> MetadataStripping{"MetaData Stripping", 0};
inline constexpr Preference<bool> StripGpsMetadata{"Strip GPS metadata", true};

/// Whether the previous major version's presets have been imported.
inline constexpr Preference<bool> UserSettingsImported{"FilterDialog/User Settings Imported", false};
/// 0 or 1.
inline constexpr Preference<int> OutputOnNewLayer{"FilterDialog/Output On New Layer", 1};
inline constexpr Preference<bool> EnableHighDpi{"FilterDialog/Enable High DPI", true};
inline constexpr Preference<int> BrowserThumbnailSize{"FilterDialog/Browser Thumbnail Size", 300};
inline constexpr Preference<bool> TooltipsEnabled{"FilterDialog/TooltipsEnabled", true};
inline constexpr Preference<bool> HoverWholePreviewEnabled{"FilterDialog/hoverWholePreviewEnabled", true};
/// Three states. Not set: reports are recorded but not sent; off: neither; on: both.
inline constexpr Preference<bool> AnalyticsEnabled{"FilterDialog/AnalyticsEnabled", false};
inline constexpr Preference<int> ReportCountLimitReached{"FilterDialog/ReportCountLimitReached", 0};
/// The key is misspelt in users' stores.
inline constexpr Preference<bool> UnsavedWarningEnabled{"FilterDialog/UnavedWarningEnabled", true};

/// The folder into which a preset was last exported.
inline constexpr Preference<QString> PresetExportFolder{"FilterDialog/Velumine/Export Folder"};
inline constexpr Preference<bool> DisableGrain{"FilterDialog/Velumine/Disable Grain", false};

} // namespace Pref

/// The names under which the kinds of notification are stored and styled.
namespace NotificationName {
inline constexpr char Tip[] = "NotificationTip";
inline constexpr char Warning[] = "NotificationWarning";
inline constexpr char Critical[] = "NotificationCritical";
inline constexpr char Update[] = "NotificationUpdate";
inline constexpr char Other[] = "NotificationNone";
} // namespace NotificationName
