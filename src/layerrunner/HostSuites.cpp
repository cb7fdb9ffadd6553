#include "layerrunner/HostSuites.h"

#include "layerrunner/AutomationError.h"

namespace {

/// One suite of the host: empty until its first use, and again after a release.
template <typename Suite>
struct SuiteHolder {
    Suite* suite = nullptr;
    int version = Suite::kVersion;
    const char* name = Suite::kName;
    std::int32_t error = 0; ///< The host's answer to the last acquisition.
};

BasicSuite* basicSuite = nullptr;

SuiteHolder<ActionDescriptorSuite> sPSActionDescriptor;
SuiteHolder<ActionControlSuite> sPSActionControl;
SuiteHolder<ActionReferenceSuite> sPSActionReference;
SuiteHolder<ActionListSuite> sPSActionList;
SuiteHolder<DescriptorRegistrySuite> sPSRegistry;
SuiteHolder<StringSuite> sASZString;

/// The basic suite that acquired the suites, which is the one to give them back to.
BasicSuite* acquiredFrom = nullptr;

template <typename Suite>
Suite& Acquired(SuiteHolder<Suite>& holder)
{
    if (holder.suite)
        return *holder.suite;
    if (!basicSuite)
        throw SuiteFailure{FourCC{"Parm"}.Value()};

    void* suite = nullptr;
    holder.error = basicSuite->AcquireSuite(holder.name, holder.version, suite);
    if (holder.error != 0 || !suite)
        throw SuiteFailure{static_cast<std::uint32_t>(holder.error != 0 ? holder.error : FourCC{"Parm"}.Value())};
    acquiredFrom = basicSuite;
    holder.suite = static_cast<Suite*>(suite);
    return *holder.suite;
}

template <typename Suite>
void Release(SuiteHolder<Suite>& holder)
{
    if (holder.suite && acquiredFrom)
        acquiredFrom->ReleaseSuite(holder.name, holder.version);
    holder.suite = nullptr;
}

} // namespace

void SetBasicSuite(BasicSuite* basic)
{
    basicSuite = basic;
}

ActionDescriptorSuite& DescriptorSuite()
{
    return Acquired(sPSActionDescriptor);
}

ActionControlSuite& ActionControl()
{
    return Acquired(sPSActionControl);
}

ActionReferenceSuite& ReferenceSuite()
{
    return Acquired(sPSActionReference);
}

ActionListSuite& ListSuite()
{
    return Acquired(sPSActionList);
}

DescriptorRegistrySuite& RegistrySuite()
{
    return Acquired(sPSRegistry);
}

StringSuite& ZStringSuite()
{
    return Acquired(sASZString);
}

void PIUSuitesRelease()
{
    Release(sPSActionDescriptor);
    Release(sPSActionControl);
    Release(sPSActionReference);
    Release(sPSActionList);
    Release(sPSRegistry);
    Release(sASZString);
}

HostString ConvertToASZString(const QString& text)
{
    HostString string = nullptr;
    const auto units = reinterpret_cast<const char16_t*>(text.utf16());
    if (ZStringSuite().MakeFromUnicode(units, text.size() * sizeof(char16_t), string) != 0)
        return nullptr;
    return string;
}

HostStringHolder::~HostStringHolder()
{
    // The string came from the suite, so the suite is held; a host that has taken it back keeps its own strings.
    if (m_string && sASZString.suite)
        sASZString.suite->Release(m_string);
}
