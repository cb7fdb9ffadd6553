#include "layerrunner/HostActions.h"

#include "hostapi/NewLayerHandshake.h"
#include "layerrunner/AutomationError.h"

namespace {

constexpr FourCC kLayer{"Lyr "};
constexpr FourCC kChannel{"Chnl"};
constexpr FourCC kOrdinal{"Ordn"};
constexpr FourCC kSubject{"null"};

ActionSelector Target(FourCC classId)
{
    return {classId, ActionEnumerated{kOrdinal, FourCC{"Trgt"}}};
}

ActionSelector Property(FourCC key)
{
    return {FourCC{"Prpr"}, ActionProperty{key}};
}

ActionReference Selection()
{
    return {{kChannel, ActionProperty{FourCC{"fsel"}}}};
}

ActionReference Channel(FourCC which)
{
    return {{kChannel, ActionEnumerated{kChannel, which}}};
}

} // namespace

ActionReference HostActions::TargetDocument()
{
    return {Target(FourCC{"Dcmn"})};
}

bool HostActions::HostIsElements()
{
    constexpr FourCC kApplication{"capp"};
    constexpr FourCC kHostVersion{"HstV"};

    FourCC limitedKey;
    if (m_control.StringIDToTypeID("limited", limitedKey) != HostError::None)
        return false;
    const auto limited = Query({Property(limitedKey), Target(kApplication)});
    const auto version = Query({Property(kHostVersion), Target(kApplication)});
    if (!limited || !version)
        return false;
    if (const auto answer = limited->Get<bool>(limitedKey))
        return *answer;

    // The first two limited editions did not have the property.
    const auto numbers = version->Get<ActionObject>(kHostVersion);
    const int major = numbers ? numbers->contents->Get<std::int32_t>(FourCC{"VrsM"}).value_or(0) : 0;
    return major == 1 || major == 2;
}

bool HostActions::DocumentHasBackgroundLayer()
{
    return Query({{FourCC{"BckL"}, ActionProperty{FourCC{"Bckg"}}}, TargetDocument().front()}).has_value();
}

int HostActions::GetIndexOfCurrentLayer()
{
    constexpr FourCC kItemIndex{"ItmI"};

    ActionDescriptor answer;
    ThrowIfFailed(m_control.Get({Property(kItemIndex), Target(kLayer)}, answer));
    const auto index = answer.Get<std::int32_t>(kItemIndex);
    if (!index)
        throw HostCallFailure{HostError::BadParameter};
    return DocumentHasBackgroundLayer() ? *index - 1 : *index;
}

bool HostActions::IsCurrentLayerBackgroundLayer()
{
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
    if (!filters)
        throw HostCallFailure{HostError::BadParameter};
    return static_cast<int>(filters->size());
}

void HostActions::PlayCopyToLayer()
{
    const HostResult result = m_control.Play(FourCC{"CpTL"}, {}, PlayInfo::Silent);
    if (result == HostError::NothingToCopy)
        PlayDuplicateCurrentLayer();
    else
        ThrowIfFailed(result);
}

void HostActions::PlayDuplicateCurrentLayer()
{
    Play(FourCC{"Dplc"}, {{kSubject, ActionReference{Target(kLayer)}}, {FourCC{"Vrsn"}, 2}});
}

void HostActions::PlayMakeNewLayer(bool above)
{
    Play(FourCC{"Mk  "}, {{kSubject, ActionReference{{kLayer}}}, {TypeId("below"), !above}});
}

void HostActions::PlayLoadOpacityChannelAsSelection()
{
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
    Set({Target(kLayer)}, ActionDescriptor{{FourCC{"Nm  "}, name}}.AsObject(kLayer));
}

void HostActions::PlaySetLayerOpacity(int percent)
{
    const ActionUnitFloat opacity{FourCC{"#Prc"}, static_cast<double>(percent)};
    Set({Target(kLayer)}, ActionDescriptor{{FourCC{"Opct"}, opacity}}.AsObject(kLayer));
}

void HostActions::PlayRerunFilter(const QString& eventId, bool smartObject)
{
    ActionDescriptor descriptor{{NewLayerKey::Rerun, !smartObject}};
    if (smartObject)
        descriptor[NewLayerKey::KeepImage] = true;
    Play(TypeId(eventId), descriptor);
}

void HostActions::PlayDeleteSmartFilterLayer(int index)
{
    Play(FourCC{"Dlt "}, {{kSubject, ActionReference{{TypeId("filterFX"), index}, Target(kLayer)}}});
}

FourCC HostActions::TypeId(const QString& stringId)
{
    FourCC typeId;
    ThrowIfFailed(m_control.StringIDToTypeID(stringId, typeId));
    return typeId;
}

std::optional<ActionDescriptor> HostActions::Query(const ActionReference& reference)
{
    ActionDescriptor answer;
    if (m_control.Get(reference, answer) != HostError::None)
        return std::nullopt;
    return answer;
}

std::optional<ActionObject> HostActions::SmartObjectOfLayer(int index)
{
    const FourCC smartObject = TypeId("smartObject");
    const auto layer = Query({{kLayer, index}});
    const auto object = layer ? layer->Get<ActionObject>(smartObject) : std::nullopt;
    return object && object->classId == smartObject ? object : std::nullopt;
}

void HostActions::Play(FourCC event, const ActionDescriptor& descriptor)
{
    ThrowIfFailed(m_control.Play(event, descriptor, PlayInfo::Silent));
}

void HostActions::Set(const ActionReference& target, const ActionValue& value)
{
    Play(FourCC{"setd"}, {{kSubject, target}, {FourCC{"T   "}, value}});
}
