/*
 * Looks up a layer key in one table to get the names it goes by in setting files and in usage
 * counters, and reads a kind's default layer from the parameter registry. A key outside the table
 * gets an empty name and counts nothing.
 */
#include "look/overlay/OverlayKind.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "look/filter/LookKeys.h"

namespace {

struct KindNames {
    FourCC kind;
    const char* inFiles;
    const char* inCounters;
};

// The two names differ for some kinds and cannot be swapped: `TexturesLayer` is "DustScratch" in
// files but "Texture" in counters.
constexpr KindNames kKinds[] = {
    {Key::BorderLayer, "Border", "Border"},
    {Key::TexturesLayer, "DustScratch", "Texture"},
    {Key::LightLeakLayer, "LightLeak", "Light"},
};

const KindNames* NamesOf(FourCC kind)
{
    const auto found = std::ranges::find(kKinds, kind, &KindNames::kind);
    return found == std::end(kKinds) ? nullptr : found;
}

} // namespace

QString OverlayKindName(FourCC kind)
{
    const KindNames* names = NamesOf(kind);
    return names ? names->inFiles : QString();
}

SingleLayer DefaultOverlayLayer(FourCC kind)
{
    return TextureLayer::Parse(ParameterRegistry::DefaultOf(kind).toString());
}

void CountOverlayUsage(FourCC kind, const QString& event)
{
    if (const KindNames* names = NamesOf(kind))
        CountUsageEvent(event + '-' + names->inCounters);
}
