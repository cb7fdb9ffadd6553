/*
 * Turns each query or command into an action reference and descriptor and hands them to the host's
 * suites. Auto_Ref chains the parts of a reference; Query reads through it, while Play and Set
 * change the document. Commands report a refusal by throwing, whereas Query turns a refused read
 * into an empty optional, which lets the yes-or-no questions answer false. No state is kept
 * between calls, so each answer reflects the layer that is current at that moment.
 */
#include "layerrunner/HostActions.h"

#include "hostapi/NewLayerHandshake.h"
#include "layerrunner/AutomationError.h"
#include "layerrunner/HostSuites.h"

namespace {

constexpr FourCC kLayer{"Lyr "};
constexpr FourCC kChannel{"Chnl"};
constexpr FourCC kOrdinal{"Ordn"};
constexpr FourCC kSubject{"null"};

/// One reference, made through the host's suite from what it names outwards. A part that the host refuses throws.
class Auto_Ref {
public:
    Auto_Ref& Class(FourCC classId) { return Put(ReferenceSuite().PutClass(m_reference, classId)); }
    Auto_Ref& Index(FourCC classId, int index)
    {
        // `index` must not be negative: the cast would turn -1 into 4294967295.
        return Put(ReferenceSuite().PutIndex(m_reference, classId, static_cast<std::uint32_t>(index)));
    }
    Auto_Ref& Enumerated(FourCC classId, FourCC type, FourCC value)
    {
        return Put(ReferenceSuite().PutEnumerated(m_reference, classId, type, value));
    }
    Auto_Ref& Property(FourCC key) { return Put(ReferenceSuite().PutProperty(m_reference, FourCC{"Prpr"}, key)); }
    Auto_Ref& Property(FourCC classId, FourCC key)
    {
        return Put(ReferenceSuite().PutProperty(m_reference, classId, key));
    }
    Auto_Ref& Target(FourCC classId) { return Enumerated(classId, kOrdinal, FourCC{"Trgt"}); }

    // Refers to a member, so it is valid only while this Auto_Ref lives: for a temporary, until
    // the end of the full expression. Functions that return an ActionReference by value copy it
    // out in time.
    operator const ActionReference&() const { return m_reference; }

private:
    Auto_Ref& Put(HostResult result)
    {
        ThrowIfFailed(result);
        return *this;
    }

    ActionReference m_reference;
};

ActionReference Selection()
{
    return Auto_Ref().Property(kChannel, FourCC{"fsel"});
}

ActionReference Channel(FourCC which)
{
    return Auto_Ref().Enumerated(kChannel, kChannel, which);
}

} // namespace

ActionReference HostActions::TargetDocument()
{
    return Auto_Ref().Target(FourCC{"Dcmn"});
}

bool HostActions::HostIsElements()
{
    constexpr FourCC kApplication{"capp"};
    constexpr FourCC kHostVersion{"HstV"};

    FourCC limitedKey;
    if (ActionControl().StringIDToTypeID("limited", limitedKey) != HostError::None)
        return false;
    std::optional<ActionDescriptor> limited, version;
    // Query swallows a refused read, but building a reference can still throw, so both lines stand
    // inside the try.
    try {
        limited = Query(Auto_Ref().Property(limitedKey).Target(kApplication));
        version = Query(Auto_Ref().Property(kHostVersion).Target(kApplication));
    } catch (const HostCallFailure&) {
        return false;
    }
    if (!limited || !version)
        return false;
    // An explicit answer wins, even when it is false; the version counts only when the property is
    // absent.
    if (const auto answer = limited->Get<bool>(limitedKey))
        return *answer;

    // The first two limited editions did not have the property.
    const auto numbers = version->Get<ActionObject>(kHostVersion);
    // A missing version object or number becomes 0, which reads as not limited.
    const int major = numbers ? numbers->contents->Get<std::int32_t>(FourCC{"VrsM"}).value_or(0) : 0;
    return major == 1 || major == 2;
}

bool HostActions::DocumentHasBackgroundLayer()
{
    // Only whether an answer arrives matters; its content is not read.
    return Query(Auto_Ref().Property(FourCC{"BckL"}, FourCC{"Bckg"}).Target(FourCC{"Dcmn"})).has_value();
}

int HostActions::GetIndexOfCurrentLayer()
{
    constexpr FourCC kItemIndex{"ItmI"};

    ActionDescriptor answer;
    ThrowIfFailed(ActionControl().Get(Auto_Ref().Property(kItemIndex).Target(kLayer), answer));
    const auto index = answer.Get<std::int32_t>(kItemIndex);
    if (!index)
        throw HostCallFailure{HostError::BadParameter};
    // With a background layer the host's 1, 2, 3 become 0, 1, 2; without one they stay as they
    // are.
    return DocumentHasBackgroundLayer() ? *index - 1 : *index;
}

bool HostActions::IsCurrentLayerBackgroundLayer()
{
    // Index 0 means the background only if there is one, so that is asked first.
    return DocumentHasBackgroundLayer() && GetIndexOfCurrentLayer() == 0;
}

bool HostActions::GetIsLayerSmartObject(int index)
{
    return SmartObjectOfLayer(index).has_value();
}

int HostActions::GetSmartLayerCount(int index)
{
    const auto smartObject = SmartObjectOfLayer(index);
    const auto filters = smartObject ? smartObject->contents->Get<ActionList>(TypeId("filterFX")) : std::nullopt;
    std::uint32_t count = 0;
    // A layer that is no smart object and a smart object without a filter list both end here,
    // rather than counting as 0.
    if (!filters)
        throw HostCallFailure{HostError::BadParameter};
    ThrowIfFailed(ListSuite().GetCount(*filters, count));
    return static_cast<int>(count);
}

void HostActions::PlayCopyToLayer()
{
    // Calls the suite directly, because the member Play would throw before NothingToCopy could be
    // told from other failures.
    const HostResult result = ActionControl().Play(FourCC{"CpTL"}, {}, PlayInfo::Silent);
    if (result == HostError::NothingToCopy)
        PlayDuplicateCurrentLayer();
    else
        ThrowIfFailed(result);
}

void HostActions::PlayDuplicateCurrentLayer()
{
    Play(FourCC{"Dplc"}, {{kSubject, ActionReference(Auto_Ref().Target(kLayer))}, {FourCC{"Vrsn"}, 2}});
}

void HostActions::PlayMakeNewLayer(bool above)
{
    // The subject is the layer class rather than a target, as the layer does not exist yet. The
    // host is told the opposite of `above`: true sends "below" as false.
    Play(FourCC{"Mk  "}, {{kSubject, ActionReference(Auto_Ref().Class(kLayer))}, {TypeId("below"), !above}});
}

void HostActions::PlayLoadOpacityChannelAsSelection()
{
    // The selection is addressed as a property of the channel class, so loading it means setting
    // that property to a reference to another channel.
    Set(Selection(), Channel(FourCC{"Trsp"}));
}

void HostActions::PlayLoadSmartLayerMaskAsSelection()
{
    Set(Selection(), Channel(TypeId("filterMask")));
}

void HostActions::PlayDropSelection()
{
    Set(Selection(), ActionEnumerated{kOrdinal, FourCC{"None"}});
}

void HostActions::PlaySetLayerName(const QString& name)
{
    Set(Auto_Ref().Target(kLayer), ActionDescriptor{{FourCC{"Nm  "}, name}}.AsObject(kLayer));
}

void HostActions::PlaySetLayerOpacity(int percent)
{
    // The percentage goes out unscaled and unchecked: 50 becomes 50.0, not 0.5.
    const ActionUnitFloat opacity{FourCC{"#Prc"}, static_cast<double>(percent)};
    Set(Auto_Ref().Target(kLayer), ActionDescriptor{{FourCC{"Opct"}, opacity}}.AsObject(kLayer));
}

void HostActions::PlayRerunFilter(const QString& eventId, bool smartObject)
{
    // An ordinary layer gets Rerun true and no KeepImage; a smart object gets Rerun false and
    // KeepImage true.
    ActionDescriptor descriptor{{NewLayerKey::Rerun, !smartObject}};
    if (smartObject)
        descriptor[NewLayerKey::KeepImage] = true;
    Play(TypeId(eventId), descriptor);
}

void HostActions::PlayDeleteSmartFilterLayer(int index)
{
    // The filter is named first, then the layer that holds it. The caller passes the filter count,
    // so with three filters the third goes.
    Play(FourCC{"Dlt "}, {{kSubject, ActionReference(Auto_Ref().Index(TypeId("filterFX"), index).Target(kLayer))}});
}

FourCC HostActions::TypeId(const QString& stringId)
{
    FourCC typeId;
    ThrowIfFailed(ActionControl().StringIDToTypeID(stringId, typeId));
    return typeId;
}

std::optional<ActionDescriptor> HostActions::Query(const ActionReference& reference)
{
    ActionDescriptor answer;
    if (ActionControl().Get(reference, answer) != HostError::None)
        return std::nullopt;
    return answer;
}

std::optional<ActionObject> HostActions::SmartObjectOfLayer(int index)
{
    const FourCC smartObject = TypeId("smartObject");
    const auto layer = Query(Auto_Ref().Index(kLayer, index));
    const auto object = layer ? layer->Get<ActionObject>(smartObject) : std::nullopt;
    // The object's own class must match too; an unreadable layer, a missing entry or another class
    // gives nothing.
    return object && object->classId == smartObject ? object : std::nullopt;
}

void HostActions::Play(FourCC event, const ActionDescriptor& descriptor)
{
    ThrowIfFailed(ActionControl().Play(event, descriptor, PlayInfo::Silent));
}

void HostActions::Set(const ActionReference& target, const ActionValue& value)
{
    Play(FourCC{"setd"}, {{kSubject, target}, {FourCC{"T   "}, value}});
}
