/*
 * Plays the image editor's part against the built plug-ins: it loads them, calls their entry
 * points and answers the suites they call back through. A filter run goes from RunFilter() or
 * Play() to Filter(), which makes a record, takes it through the selectors and puts the outcome
 * into the document if the run succeeds. Commands from plug-ins arrive at Play(), which changes
 * the layers and logs what was asked in `played`. The document, the stored descriptor and the
 * parameter block carry over from one run to the next.
 */
#include "hostapi/StandInHost.h"

#include "support/Files.h"

#include <QJsonDocument>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

constexpr FourCC kSubject{"null"};
// SetProperty() goes by the type of the value under this key: an object sets name or opacity, a
// reference selects, anything else deselects.
constexpr FourCC kNewValue{"T   "};

QJsonDocument Registration(const QString& plugIn)
{
    return QJsonDocument::fromJson(ReadFile(BuildPath("lib/" + plugIn + ".json")));
}

QString FilterEventId()
{
    return Registration("hostfilter")["eventId"].toString();
}

bool AsksForPixels(const BigDocumentRecord& geometry)
{
    // A width in either rectangle is enough; the mask is not looked at. Filter() stops its
    // Continue calls once both are empty.
    return geometry.inRect.right > geometry.inRect.left || geometry.outRect.right > geometry.outRect.left;
}

} // namespace

StandInHost::StandInHost()
{
    // The suite has to be named: `memory` derives from several, whose addresses within it can
    // differ, and the choice is lost once the pointer becomes a void*.
    suites.Offer<HandleSuite>(memory);
    suites.Offer<ActionDescriptorSuite>(memory);
    suites.Offer<DescriptorRegistrySuite>(registry);
    suites.Offer<ColorSpaceSuite>(colorSpaces);
    suites.Offer<ActionControlSuite>(*this);
    suites.Offer<ActionReferenceSuite>(references);
    suites.Offer<ActionListSuite>(references);
    suites.Offer<StringSuite>(strings);
}

StandInHost::~StandInHost()
{
    // Runs before the members are destroyed, so code that a library executes while unloading still
    // finds the suites alive.
    for (const auto& [name, library] : m_libraries)
        dlclose(library);
}

void* StandInHost::EntryPoint(const QString& plugIn, const QString& library)
{
    const QString path = library.isEmpty() ? BuildPath("lib/" + plugIn + ".so") : library;
    void*& loaded = m_libraries[path];
    // RTLD_LOCAL keeps the symbols of two copies of a plug-in apart. The result lands in the map
    // through the reference, so later calls reuse it.
    if (!loaded)
        loaded = dlopen(qPrintable(path), RTLD_NOW | RTLD_LOCAL);
    if (!loaded)
        throw std::runtime_error(dlerror());
    // The name of the entry point comes from the build's registration file even when `library` is
    // given.
    return dlsym(loaded, qPrintable(Registration(plugIn)["entryPoint"].toString()));
}

std::unique_ptr<StandInFilterRecord> StandInHost::MakeRecord()
{
    auto record = std::make_unique<StandInFilterRecord>(document);
    record->iccProfile = document.profile.empty() ? nullptr : memory.HandleOf(document.profile);
    record->basicSuite = &suites;
    record->handleProcs = &memory;
    record->bufferProcs = &memory;
    record->propertyProcs = this;
    record->testAbort = [] { return false; };
    record->updateProgress = [this](int done, int) { progress.push_back(done); };
    record->colorServices = [](ColorServicesInfo&) { return HostError::BadParameter; };
    record->displayPixels = [](const PixelMemoryDesc& source, VPoint size, const PixelMemoryDesc& canvas) {
        // A monitor that shows everything as its negative.
        for (int y = 0; y < size.v; ++y) {
            // Source pixels have three bytes, canvas pixels four, the first of which is left
            // alone. Byte 4 of a row, the second of pixel 1, goes to 4 + 1 + 1 = 6, and a value of
            // 200 becomes 55.
            for (int i = 0; i < size.h * 3; ++i)
                canvas.data[y * canvas.rowBytes + i / 3 * 4 + 1 + i % 3] = ~source.data[y * source.rowBytes + i];
        }
        return HostError::None;
    };
    record->advanceState = [this, self = record.get()] {
        // A request for nothing skips the hook but still reaches Advance(), which then stores the
        // last output block. A refusal keeps Advance() from running, so that block is not stored.
        const bool interfere = onPixelRequest && AsksForPixels(*self->bigDocument);
        const HostResult refusal = interfere ? onPixelRequest(*self->bigDocument) : HostError::None;
        return refusal != HostError::None ? refusal : self->Advance();
    };
    return record;
}

HostResult StandInHost::Filter(PlayInfo dialogs, ActionDescriptor& descriptor)
{
    const auto record = MakeRecord();
    DescriptorParameters scripting{dialogs};
    memory.AsHandle(descriptor, scripting.descriptor);
    record->descriptorParameters = &scripting;
    record->parameters = parameterBlock;

    const auto call = [&](FilterSelector selector) {
        const int suitesHeld = suites.held;
        HostResult result = HostError::None;
        reinterpret_cast<FilterEntryPoint*>(EntryPoint("hostfilter"))(selector, record.get(), nullptr, &result);
        // Each selector call must release as many suites as it acquires; none may stay held until
        // the next call.
        EXPECT_EQ(suites.held, suitesHeld);
        return result;
    };

    HostResult result = call(FilterSelector::Prepare);
    if (result == HostError::None)
        result = call(FilterSelector::Start);
    // Once Start has succeeded, Finish is called even after a failed Continue, and the earlier
    // failure is the one returned. A failed Prepare or Start gets no Finish.
    if (result == HostError::None) {
        while (result == HostError::None && AsksForPixels(*record->bigDocument)) {
            record->Advance();
            result = call(FilterSelector::Continue);
        }
        const HostResult finish = call(FilterSelector::Finish);
        result = result != HostError::None ? result : finish;
    }

    parameterBlock = record->parameters;
    // Read back after a failure too, so callers that must not lose their descriptor pass a copy.
    memory.HandleToDescriptor(scripting.descriptor, descriptor);
    if (result == HostError::None)
        document.Layer().pixels = record->result;
    return result;
}

HostResult StandInHost::RunFilter(PlayInfo dialogs, const std::optional<ActionDescriptor>& descriptor)
{
    // A copy, since Filter() writes into it; the stored descriptor changes only if the run
    // succeeds.
    ActionDescriptor settings = descriptor.value_or(storedDescriptor);
    const HostResult result = Filter(dialogs, settings);
    if (result == HostError::None) {
        storedDescriptor = settings;
        Notify(TypeId(FilterEventId()), settings);
    }
    return result;
}

std::int32_t StandInHost::SendToAutomation(AutomationMessage& plugIn, const char* caller, const char* selector,
                                           const QString& library)
{
    plugIn.plugIn = &plugIn;
    plugIn.basicSuite = &suites;
    return reinterpret_cast<AutomationEntryPoint*>(EntryPoint("layerrunner", library))(caller, selector, &plugIn);
}

void StandInHost::Notify(FourCC event, const ActionDescriptor& descriptor)
{
    for (const auto& [key, listener] : listeners) {
        // A plug-in that listens both to this event and to "All " has two entries and is called
        // twice.
        if (key.second == event || key.second == FourCC{"All "})
            listener.first(event, &descriptor, listener.second);
    }
}

FourCC StandInHost::TypeId(const QString& stringId)
{
    if (!m_stringIds.contains(stringId))
        m_stringIds << stringId;
    // Ids count from 1 in order of first use, so the same string can have another id in another
    // host.
    return FourCC{static_cast<std::uint32_t>(m_stringIds.indexOf(stringId) + 1)};
}

void StandInHost::AddLayer(StandInLayer layer, bool above)
{
    // The new layer becomes the current one. From current 1, above inserts at 2 and moves there;
    // below inserts at 1 and pushes the old layer up to 2.
    document.current += above;
    document.layers.insert(document.layers.begin() + document.current, std::move(layer));
}

void StandInHost::SetProperty(const ActionDescriptor& descriptor)
{
    if (const auto layer = descriptor.Get<ActionObject>(kNewValue)) {
        const auto name = layer->contents->Get<QString>(FourCC{"Nm  "});
        if (name)
            document.Layer().name = *name;
        else
            document.Layer().opacity = layer->contents->Get<ActionUnitFloat>(FourCC{"Opct"}).value().value;
        played << (name ? "name" : "opacity");
    } else if (descriptor.Get<ActionReference>(kNewValue)) {
        played << "select";
    } else {
        document.selection.reset();
        played << "deselect";
    }
}

HostResult StandInHost::Play(FourCC event, const ActionDescriptor& descriptor, PlayInfo dialogs)
{
    // Comes before the lookup in `commandResults`, which therefore has no effect on this command.
    if (event == FourCC{"setd"}) {
        SetProperty(descriptor);
        return HostError::None;
    }

    const bool isFilter = event == TypeId(FilterEventId());
    played << (isFilter ? "filter" : event.ToString().trimmed());
    StandInLayer& layer = document.Layer();
    // Counted before the outcome is known, so a filter that fails or is answered from
    // `commandResults` stays on the smart object until a "Dlt " removes it.
    if (isFilter && layer.smartFilters)
        ++*layer.smartFilters;
    if (commandResults.contains(event))
        return commandResults[event];

    if (isFilter) {
        // Makes the PlayInProgress property true for this run and restores it on every way out,
        // exceptions included.
        const QScopedValueRollback replaying(m_replaying, true);
        storedDescriptor = descriptor;
        return Filter(dialogs, storedDescriptor);
    }
    if (event == FourCC{"Dlt "}) {
        // Filters count from 1 and the last one must be named: with two on the layer, the index
        // has to be 2.
        EXPECT_EQ(std::get<int>(descriptor.Get<ActionReference>(kSubject).value().at(0).form), layer.smartFilters);
        --*layer.smartFilters;
    } else if (event == FourCC{"Mk  "}) {
        StandInLayer empty{"Layer", {PixelOrganization::RGB(true), layer.pixels.rect, layer.pixels.bytesPerChannel}};
        empty.pixels.Clear();
        const bool below = descriptor.Get<bool>(TypeId("below")).value();
        played.last() += below ? "-below" : "-above";
        AddLayer(empty, !below);
    } else {
        // Any other command copies the layer. The copy starts with opacity 100 and no smart
        // filters, as neither is passed on.
        AddLayer({layer.name + " copy", layer.pixels.Clone()}, true);
    }
    return HostError::None;
}

HostResult StandInHost::Get(const ActionReference& reference, ActionDescriptor& result)
{
    if (const int* index = std::get_if<int>(&reference.at(0).form)) {
        const FourCC smartObject = TypeId("smartObject");
        // Index 1 means layers[1] above a background, but layers[0] without one. A layer that is
        // no smart object leaves the result empty and still succeeds.
        if (const auto filters = document.layers.at(*index - !document.HasBackground()).smartFilters)
            result[smartObject] = ActionDescriptor{{TypeId("filterFX"), ActionList(*filters)}}.AsObject(smartObject);
        return HostError::None;
    }

    const FourCC key = std::get<ActionProperty>(reference.at(0).form).key;
    if (key == FourCC{"Bckg"} && !document.HasBackground())
        return HostError::CommandUnavailable;
    // Counts from 1 with or without a background, unlike the index above.
    if (key == FourCC{"ItmI"})
        result[key] = document.current + 1;
    if (key == FourCC{"HstV"})
        result[key] = ActionDescriptor{{FourCC{"VrsM"}, majorVersion}}.AsObject(FourCC{"Vrsn"});
    // Tests whether there is a value, not what it is: false is reported too, and none leaves the
    // key out.
    if (key == TypeId("limited") && limitedEdition)
        result[key] = *limitedEdition;
    return HostError::None;
}

HostResult StandInHost::StringIDToTypeID(const QString& stringId, FourCC& typeId)
{
    typeId = TypeId(stringId);
    return HostError::None;
}

HostResult StandInHost::TypeIDToStringID(FourCC typeId, QString& stringId)
{
    // An id of 0 or one not handed out yet falls outside the list, gives an empty string and is
    // refused.
    stringId = m_stringIds.value(static_cast<int>(typeId.Value()) - 1);
    return stringId.isEmpty() ? HostError::BadParameter : HostError::None;
}

HostResult StandInHost::AddNotify(void* plugIn, FourCC event, Notifier notifier, void* data)
{
    listeners[{plugIn, event}] = {notifier, data};
    return HostError::None;
}

HostResult StandInHost::RemoveNotify(void* plugIn, FourCC event)
{
    return listeners.erase({plugIn, event}) ? HostError::None : HostError::BadParameter;
}

HostResult StandInHost::SuspendHistory(const ActionReference&, const std::function<std::int32_t()>& work,
                                       HostString name)
{
    document.history << strings.Text(name);
    return static_cast<HostResult>(work());
}

HostResult StandInHost::Get(FourCC, FourCC key, std::intptr_t& simple, HostHandle& complex)
{
    // "Doc" in little-endian UTF-16 with no closing zero, in a new handle for each call.
    if (key == HostProperty::UnicodeName)
        complex = memory.HandleOf({'D', 0, 'o', 0, 'c', 0});
    simple = key == HostProperty::PlayInProgress ? m_replaying
                                                 : key == HostProperty::SmartLayer && document.Layer().smartFilters;
    return HostError::None;
}
