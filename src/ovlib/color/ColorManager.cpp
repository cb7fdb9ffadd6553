/*
 * Turns pixel layouts into colour profiles and pairs of profiles into transforms, which
 * ApplyTransform then runs over pixels row by row. Embedded and monitor profiles are opened from
 * their bytes through one shared cache, while the three built-in ones belong to the single
 * instance made during static initialisation. Gamma estimates and transforms have caches of their
 * own, each with its own lock. ConvertColorValue stands apart and uses plain arithmetic without
 * profiles.
 */
#include "ovlib/color/ColorManager.h"

#include "ovlib/color/ColorConversions.h"
#include "ovlib/color/MonitorProfileBytes.h"
#include "ovlib/system/Logger.h"

#include <QSettings>

#include <list>
#include <mutex>

using enum ColorSpaceId;

namespace {

/// Keeps the values that were asked for last.
template <typename Key, typename Value>
class RecentValues {
public:
    // `make` runs under the lock, so threads that ask for the same key together build it once. It
    // must not ask the same cache again, since the mutex is not recursive. The value is returned
    // as a copy and stays good for the caller after its entry is dropped.
    Value Get(const Key& key, const auto& make)
    {
        const std::lock_guard lock(m_mutex);
        // A hit is moved to the front and a new entry is put there, so on both paths the front is
        // the answer and the back is the one unused for longest.
        if (const auto entry = std::ranges::find(m_entries, key, &Entry::first); entry != m_entries.end())
            m_entries.splice(m_entries.begin(), m_entries, entry);
        else
            m_entries.emplace_front(key, make());
        // Only a new entry can exceed the limit, and by one, so dropping one is enough and the
        // front is not touched.
        if (m_entries.size() > kCapacity)
            m_entries.pop_back();
        return m_entries.front().second;
    }

private:
    static constexpr std::size_t kCapacity = 48;
    using Entry = std::pair<Key, Value>;

    std::mutex m_mutex;
    std::list<Entry> m_entries;
};

// Equal contents count as the same profile even from separate buffers, so two images with the same
// embedded profile share an entry; comparing the pointers first spares the long comparison.
// Neither side may be null.
struct ProfileKey {
    IccProfileBytes bytes;
    bool operator==(const ProfileKey& other) const { return bytes == other.bytes || *bytes == *other.bytes; }
};

// Null bytes must not reach the cache, whose keys are dereferenced. A result that is not null may
// still be a profile that failed to open, hence the IsOpen check in CreateMonitorProfile.
ColorManager::Profile OpenProfile(const IccProfileBytes& bytes)
{
    static RecentValues<ProfileKey, ColorManager::Profile> profiles;
    return bytes ? profiles.Get({bytes}, [&] { return std::make_shared<ColorProfileWrapper>(bytes); }) : nullptr;
}

/// Makes the monitor profile one caller at a time, so that the log tells each caller's steps together. Built before
/// `main`, as a constant.
std::mutex monitorProfileMutex;

ColorManager::Profile MakeBuiltIn(ColorSpaceId space)
{
    return std::make_shared<ColorProfileWrapper>(space, ColorManager::ColorSpaceName(space));
}

// The maximum is dropped for 1 and 4 bytes, so that layouts differing only in that unused number
// share a cached transform. A 2-byte layout needs one of the two known maxima.
std::optional<ColorRowFormat> FormatOf(int bytesPerChannel, int maximum, bool hasAlpha)
{
    if (bytesPerChannel == 1 || bytesPerChannel == 4)
        return ColorRowFormat{bytesPerChannel, 0, hasAlpha};
    if (bytesPerChannel == 2 && (maximum == kMaxValue15 || maximum == kMaxValue16))
        return ColorRowFormat{bytesPerChannel, maximum, hasAlpha};
    return std::nullopt;
}

} // namespace

// Runs while the static in Instance is still being initialised, so nothing called from here may
// call Instance; ColorSpaceName does not.
ColorManager::ColorManager()
    : m_srgb(MakeBuiltIn(SRGB)), m_adobeRgb(MakeBuiltIn(AdobeRGB)), m_proPhotoRgb(MakeBuiltIn(ProPhotoRGB))
{}

ColorManager& ColorManager::Instance()
{
    static ColorManager manager;
    return manager;
}

namespace {

// The built-in profiles exist before any thread can ask for them.
[[maybe_unused]] const ColorManager& builtAtStart = ColorManager::Instance();

} // namespace

ColorManager::Profile ColorManager::GetBuiltInProfile(ColorSpaceId space) const
{
    return space == SRGB ? m_srgb : space == AdobeRGB ? m_adobeRgb : space == ProPhotoRGB ? m_proPhotoRgb : nullptr;
}

// An embedded space without bytes gives null and not sRGB, so callers have to tell that case
// apart.
ColorManager::Profile ColorManager::GetProfile(const PixelOrganization& organization)
{
    if (organization.colorSpace == Embedded)
        return OpenProfile(organization.iccProfile);
    const Profile builtIn = Instance().GetBuiltInProfile(organization.colorSpace);
    return builtIn ? builtIn : Instance().m_srgb;
}

IccProfileBytes ColorManager::GetProfileBytes(const PixelOrganization& organization)
{
    if (organization.colorSpace == Embedded)
        return organization.iccProfile;
    const Profile builtIn = Instance().GetBuiltInProfile(organization.colorSpace);
    return builtIn ? builtIn->Bytes() : nullptr;
}

bool ColorManager::IsProfileUsable(const IccProfileBytes& bytes)
{
    // The test of the bytes has to come first, because OpenProfile gives null for null.
    return bytes && OpenProfile(bytes)->IsUsableAsInput();
}

QString ColorManager::ColorSpaceName(ColorSpaceId space, const IccProfileBytes& bytes)
{
    static constexpr struct {
        ColorSpaceId space;
        const char* descriptionStart;
        const char* name;
    } kWellKnown[] = {
        {ProPhotoRGB, "ProPhoto", "ProPhoto RGB"}, {SRGB, "sRGB", "sRGB"}, {AdobeRGB, "Adobe", "AdobeRGB (1998)"}};

    // The description stays empty unless there is an embedded profile, and then only the id can
    // match. An embedded profile is matched by how its description starts, in any case: one
    // beginning with "adobe" is named "AdobeRGB (1998)".
    const QString description = space == Embedded && bytes ? OpenProfile(bytes)->Description() : QString();
    for (const auto& known : kWellKnown) {
        if (space == known.space || description.startsWith(known.descriptionStart, Qt::CaseInsensitive))
            return known.name;
    }
    return description.isEmpty() ? QStringLiteral("Unknown") : description;
}

float ColorManager::GetGamma(const PixelOrganization& organization)
{
    return GetGamma(organization.colorSpace, organization.iccProfile);
}

float ColorManager::GetGamma(ColorSpaceId space, const IccProfileBytes& bytes)
{
    constexpr float kUsualGamma = 2.2F;
    if (space != Embedded || !bytes)
        return space == ProPhotoRGB ? 1.8F : kUsualGamma;

    static RecentValues<ProfileKey, float> estimates;
    // Takes the profile cache's lock while holding this one, so code run under the profile cache's
    // lock must not ask for a gamma. The usual 2.2 is kept too when the profile yields no
    // estimate.
    return estimates.Get({bytes}, [&] { return OpenProfile(bytes)->EstimateGamma().value_or(kUsualGamma); });
}

ColorManager::Transform ColorManager::BuildTransform(const Profile& source, int sourceBytesPerChannel,
                                                     int sourceMaximum, bool sourceHasAlpha, const Profile& destination,
                                                     int destinationBytesPerChannel, int destinationMaximum,
                                                     bool destinationHasAlpha, ColorModel model)
{
    const auto from = FormatOf(sourceBytesPerChannel, sourceMaximum, sourceHasAlpha);
    const auto to = FormatOf(destinationBytesPerChannel, destinationMaximum, destinationHasAlpha);
    if (!from || !to || (model != ColorModel::RGB && model != ColorModel::Gray))
        return nullptr;

    // Profiles are compared by pointer here. That works because OpenProfile hands out the same
    // object for equal bytes while it is cached, and because the key shares ownership, so an
    // address cannot be reused while its entry lives.
    static RecentValues<std::tuple<Profile, ColorRowFormat, Profile, ColorRowFormat, ColorModel>, Transform> transforms;
    return transforms.Get({source, *from, destination, *to, model}, [&] {
        // Stands in for a missing profile on either side. It lives only until the transform is
        // built, so the transform must not hold on to a reference to it.
        const ColorProfileWrapper none(nullptr);
        return std::make_shared<ColorTransformWrapper>(
            source ? *source : none, *from, destination ? *destination : none, *to, model == ColorModel::RGB ? 3 : 1);
    });
}

ColorManager::Transform ColorManager::CreateTransform(const Profile& source, const Profile& destination,
                                                      int bytesPerChannel, int maximum, bool hasAlpha, ColorModel model)
{
    return BuildTransform(source, bytesPerChannel, maximum, hasAlpha, destination, bytesPerChannel, maximum, hasAlpha,
                          model);
}

// `transform` must not be null, though BuildTransform can return that. Both buffers are addressed
// by the same image coordinates, and their samples must have the layouts the transform was built
// for, as only raw bytes are passed.
void ColorManager::ApplyTransform(const Transform& transform, const OVImageBuffer& source, OVImageBuffer& destination)
{
    const IntRect area = source.rect.Intersection(destination.rect);
    for (int y = area.top; y < area.bottom; ++y)
        transform->TransformRow(source.At<std::uint8_t>(area.left, y), destination.At<std::uint8_t>(area.left, y),
                                area.Width());
}

void ColorManager::ConvertColorValue(ColorModel from, const ColorComponents& in, ColorModel to, ColorComponents& out)
{
    using enum ColorModel;
    const auto unit = [&](int i) { return ClampToUnit(in[i] / 255.0); };
    // Fractions are cut, not rounded; the nudge keeps a value that is whole but for rounding from becoming the one
    // below.
    const auto component = [](double value) { return static_cast<std::int16_t>(value + 1e-9); };

    if (from == to) {
        out = in;
    } else if (from == RGB && to == Gray) {
        // Adding 1 before dividing by 3 rounds to the nearest: 10, 11, 11 gives 33 / 3 = 11, and
        // 10, 10, 11 gives 10. Every component is filled, not just the first.
        out.fill(static_cast<std::int16_t>((in[0] + in[1] + in[2] + 1) / 3));
    } else if (from == Gray && to == RGB) {
        out.fill(in[0]);
    } else if (from == CMYK && to == RGB) {
        // Stored values count the absence of ink, so each is turned round before the conversion
        // and, in the branch below, after it. Red (255, 0, 0) becomes 255, 0, 0, 255: full magenta
        // and yellow, no cyan or black.
        const auto rgb = ConvertCMYKToRGB({1 - unit(0), 1 - unit(1), 1 - unit(2), 1 - unit(3)});
        out = {component(rgb[0] * 255), component(rgb[1] * 255), component(rgb[2] * 255), 255};
    } else if (from == RGB && to == CMYK) {
        std::ranges::transform(ConvertRGBToCMYK({unit(0), unit(1), unit(2)}), out.begin(),
                               [&](double ink) { return component((1 - ink) * 255); });
    }
}

ColorManager::Profile ColorManager::CreateMonitorProfile(int screenIndex)
{
    const std::lock_guard lock(monitorProfileMutex);
    const QSettings preferences;
    if (preferences.value("Force sRGB Default Color Space", false).toBool()) {
        LogMessage("CreateMonitorProfile: forcing sRGB");
        return Instance().m_srgb;
    }

    const bool perScreen = preferences.value("ColorManager MultiMonitor", true).toBool();
    LogMessage(perScreen ? "ColorManager: Using multi-monitor code path"
                         : "ColorManager: Using single-monitor code path");

    // With the per-screen setting off, any screen gets the profile of screen 0. The bytes are
    // asked for on each call, but equal bytes bring back the cached profile.
    const Profile profile = OpenProfile(MonitorProfileBytes(perScreen ? screenIndex : 0));
    if (!profile || !profile->IsOpen())
        return Instance().m_srgb;
    // Only the look at the screen of a view names the colour space it loads.
    if (perScreen)
        LogMessage(QStringLiteral("Loading colorspace: %1").arg(profile->Description()));
    return profile;
}
