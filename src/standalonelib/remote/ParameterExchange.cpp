/*
 * Answers four requests of the plug-in, three of them about the settings of the host image, which
 * is the first image in the library. Incoming settings are read from a shared memory buffer,
 * turned into `MediaParams` and stored on the item. Outgoing ones take two requests: one for the
 * size, then one that copies the bytes into a buffer of just that size. The handlers keep
 * references to the link and the library.
 */
#include "standalonelib/remote/ParameterExchange.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "ipclib/ParameterBlob.h"
#include "ipclib/ProxyBase.h"
#include "ovlib/system/OVResult.h"

#include <cmath>

namespace {

MediaItemPtr HostImageItem(const DBManager& library)
{
    // `value(0)` gives a null item when the library has no image, so callers test the result.
    return library.GetItems(ItemType::Image, 1).value(0);
}

/// Values of other types, such as the names in other languages, stay behind.
SettingsMap ToSettings(const MediaParams& params)
{
    SettingsMap settings;
    for (auto entry = params.Values().begin(); entry != params.Values().end(); ++entry) {
        if (entry->type() == QVariant::String)
            settings[entry.key()] = entry->toString();
        else if (entry->type() == QVariant::Double || entry->userType() == QMetaType::Float)
            settings[entry.key()] = entry->toDouble();
        else if (entry->type() == QVariant::Int)
            settings[entry.key()] = entry->toInt();
        else if (entry->type() == QVariant::Bool)
            settings[entry.key()] = entry->toBool();
    }
    return settings;
}

MediaParams ToParams(const SettingsMap& settings)
{
    MediaParams params;
    for (const auto& [key, value] : settings) {
        // A NaN or infinite number is dropped, which leaves its key unset; strings, integers and
        // booleans pass, as `number` is null for them.
        if (const double* number = std::get_if<double>(&value); !number || std::isfinite(*number))
            params.SetValue(key, QVariant::fromStdVariant(value));
    }
    params.SetValue(Key::UnsavedChanges, true);

    using namespace Key;
    // `ToSettings` leaves the maps by language out, so each is rebuilt from the plain text with a
    // single entry. If the name is "Soft" and the locale "de", `NamesByLanguage` maps "de" to
    // "Soft".
    for (const auto& [byLanguage, text] : {std::pair(NamesByLanguage, SettingName),
                                           {CategoriesByLanguage, SettingCategory},
                                           {DescriptionsByLanguage, SettingDescription}})
        params.SetValue(byLanguage, QVariantMap{{CurrentLocaleName(), GetParamText(params, text)}});
    return params;
}

std::vector<std::uint8_t> CurrentBlob(const DBManager& library)
{
    const MediaItemPtr item = HostImageItem(library);
    MediaParams params = item ? item->GetRenderParams() : MediaParams();
    Filter::KeepModeKeys(params);
    // Comes from the preference and replaces what the image's own settings say.
    params.SetValue(Key::CreateNewLayer, Pref::OutputOnNewLayer.Get());
    return FlattenParameters(ToSettings(params));
}

void SetParameters(const msgSetParameters& request, const DBManager& library)
{
    const IPCMemoryBuffer buffer(Open_Only{}, request.bufferName.BufferName());
    if (const MediaItemPtr item = HostImageItem(library))
        item->SetRenderParams(ToParams(UnflattenParameters(buffer.Bytes())), false);
}

/// Fails when the settings have changed their size since the plug-in asked for it.
OVResult GetParameters(const msgGetParameters& request, const DBManager& library)
{
    const IPCMemoryBuffer buffer(Open_Only{}, request.bufferName.BufferName());
    const std::vector<std::uint8_t> blob = CurrentBlob(library);
    // The blob is flattened anew for each request. If the size reply said 400 and the settings now
    // take 412 bytes, nothing is copied and the plug-in gets the failure code.
    if (blob.size() != buffer.Bytes().size())
        return OVResult::Failure;
    std::ranges::copy(blob, buffer.GetAddress());
    return OVResult::Success;
}

msgGetNewLayerParametersResponse NewLayerParameters()
{
    const NewLayerKind kind = TheGeneralFilter->NewLayerMode();
    msgGetNewLayerParametersResponse response;
    response.productName.Set(TheGeneralFilter->HostFilterName().toStdString());
    response.filterId.Set(TheGeneralFilter->FilterIdentifier().toStdString());
    // `EmptyBelow` leaves all three flags false; `CopiedPixels` sets above and copy, `Duplicate`
    // sets above and duplicate, and `EmptyAbove` sets above alone.
    response.above = kind != NewLayerKind::EmptyBelow;
    response.copy = kind == NewLayerKind::CopiedPixels;
    response.duplicate = kind == NewLayerKind::Duplicate;
    response.layerName.Set(TheGeneralFilter->CurrentSettingDisplayName());
    return response;
}

} // namespace

void ServeParameterExchange(ProxyBase& link, const DBManager& library)
{
    // The reply is the same when there is no image to take the settings.
    link.mapSelectorToFunction<msgSetParameters>([&link, &library](auto& request) {
        SetParameters(request, library);
        link.sendResponse(msgSetParametersResponse{});
    });
    link.mapSelectorToFunction<msgGetParametersSize>([&link, &library](auto&) {
        msgGetParametersSizeResponse response;
        response.size = static_cast<std::int32_t>(CurrentBlob(library).size());
        link.sendResponse(response);
    });
    link.mapSelectorToFunction<msgGetParameters>([&link, &library](auto& request) {
        link.sendResponse(msgGetParametersResponse(GetParameters(request, library).code));
    });
    link.mapSelectorToFunction<msgGetNewLayerParameters>([&link](auto&) { link.sendResponse(NewLayerParameters()); });
}
