/*
 * Translates between the application's settings map and the two places where the host keeps
 * settings. Reading starts with the parameter block, whose map is then passed to the descriptor's
 * reader, which replaces it or leaves it. Writing builds a new handle first and swaps it in only
 * if that worked, so a failure keeps the old settings. Keys meant for the layer automation travel
 * in the same descriptor and are filtered out again on reading.
 */
#include "psfilterlib/StoredSettings.h"

#include "hostapi/NewLayerHandshake.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostServices.h"

#include <utility>

using namespace OVPhotoshopUtil;

namespace {

// An absent suite, record or handle and a failed conversion all give an empty descriptor, which
// the caller takes as nothing stored.
ActionDescriptor StoredDescriptor(const HostCall& call)
{
    const DescriptorParameters* stored = call.record.descriptorParameters;
    ActionDescriptor descriptor;
    if (!call.descriptors || !stored || !stored->descriptor ||
        call.descriptors->HandleToDescriptor(stored->descriptor, descriptor) != HostError::None)
        return {};
    return descriptor;
}

/// A recorded action can replay the second run's descriptor while the layer automation is not at work.
bool LayerRunnerIsReplaying(const HostCall& call)
{
    const auto& registry = call.registry;
    std::optional<ActionDescriptor> marker;
    // False only if the registry answers and holds no marker. Without a registry, or when the
    // query fails, the replay is assumed to be genuine.
    return !registry || registry->Get(LayerRunnerEntry::Running, marker) != HostError::None || marker;
}

SettingsMap SettingsIn(const ActionDescriptor& descriptor)
{
    SettingsMap settings;
    for (const auto& entry : descriptor) {
        std::visit(
            [&]<typename T>(const T& value) {
                // Numbers, booleans and strings are kept; descriptor values of other types are
                // dropped.
                if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString>)
                    settings[entry.first] = value;
            },
            entry.second);
    }

    using namespace NewLayerKey;
    // These belong to the request for a new layer, and would otherwise go to the application as
    // settings and be stored again. `LayerName` is not among them; `OpenLink` erases it.
    for (const FourCC key :
         {Above, Copy, Duplicate, FilterId, NoSelection, Opacity, ProductName, Version, FourCC{"NLrr"}})
        settings.erase(key);
    return settings;
}

// The record takes over `replacement`, which may be null. The field is changed before the old
// handle is disposed of, so it never refers to a dead one.
void ReplaceHandle(const HostCall& call, HostHandle& stored, HostHandle replacement)
{
    if (HostHandle old = std::exchange(stored, replacement))
        HostDisposeHandle(call, old);
}

} // namespace

SettingsMap ReadParametersFromHostParameterBlock(const HostCall& call)
{
    return UnflattenParameters(BytesOfHandle(call, call.record.parameters));
}

RunRequest ReadParametersFromHostScriptingSystem(const HostCall& call, SettingsMap& settings)
{
    RunRequest request;
    const ActionDescriptor descriptor = StoredDescriptor(call);
    if (descriptor.empty())
        return request;

    const auto start = descriptor.Get<double>(RunKey::ProgressStart);
    const auto end = descriptor.Get<double>(RunKey::ProgressEnd);
    // Needs both ends; a start of 0.5 without an end sets no range.
    if (start && end)
        request.progress = HostProgressRange{*start, *end};

    // The presence of the key decides, even if its value is false. Returning here is what keeps
    // the caller's settings, with the waiting server's name in them.
    if (descriptor.contains(NewLayerKey::Rerun)) {
        request.applyingInNewLayer = descriptor.Get<bool>(NewLayerKey::Rerun).value_or(false);
        request.insideLayerRunner = LayerRunnerIsReplaying(call);
        // An absent `KeepImage` compares unequal to true, so the image is sent.
        request.skipImageTransfer = request.insideLayerRunner && descriptor.Get<bool>(NewLayerKey::KeepImage) == true;
        return request;
    }

    request.suppressFinalRender = descriptor.Get<bool>(RunKey::SuppressFinalRender).value_or(false);
    request.hasParameterBlock = true;
    settings = SettingsIn(descriptor);
    return request;
}

ActionDescriptor NewLayerKeys(const HostCall& call, const msgGetNewLayerParametersResponse& layer,
                              const SettingsMap& settings)
{
    ActionDescriptor keys{
        {NewLayerKey::Version, QString(kNewLayerKeysVersion)},
        {NewLayerKey::Above, layer.above != 0},
        {NewLayerKey::Copy, layer.copy != 0},
        {NewLayerKey::Duplicate, layer.duplicate != 0},
        {NewLayerKey::NoSelection, LayerWithoutSelection(call)},
        {NewLayerKey::ProductName, QString::fromStdString(layer.productName.Get())},
        {NewLayerKey::FilterId, QString::fromStdString(layer.filterId.Get())},
        {NewLayerKey::LayerName, layer.layerName.Get()},
    };
    // Without an intensity among the settings, the key for the opacity is left out altogether.
    if (const auto intensity = SettingOf<std::int32_t>(settings, RunKey::Intensity))
        keys[NewLayerKey::Opacity] = *intensity;
    return keys;
}

void WriteParametersToHostScriptingSystem(const HostCall& call, const SettingsMap& settings,
                                          ActionDescriptor descriptor)
{
    if (!call.descriptors || !call.record.descriptorParameters)
        return;

    // Runs over the keys already in `descriptor`, so a setting with the same key wins.
    for (const auto& entry : settings) {
        if (entry.second != SettingValue(QString()))
            std::visit([&](const auto& value) { descriptor[entry.first] = value; }, entry.second);
    }

    HostHandle handle = nullptr;
    if (call.descriptors->AsHandle(descriptor, handle) == HostError::None)
        ReplaceHandle(call, call.record.descriptorParameters->descriptor, handle);
}

void WriteParametersToHostParameterBlock(const HostCall& call, const SettingsMap& settings)
{
    // A null handle has two meanings. With empty settings it is stored and clears the block; with
    // others it means that the allocation failed, and the old block stays.
    HostHandle handle = settings.empty() ? nullptr : HandleOfBytes(call, FlattenParameters(settings));
    if (handle || settings.empty())
        ReplaceHandle(call, call.record.parameters, handle);
}
