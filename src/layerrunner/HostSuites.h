#pragma once

// The host's suites as the automation plug-in holds them: each is acquired on its first use in the process and kept
// until PIUSuitesRelease. A use throws SuiteFailure when there is no basic suite ('Parm') or the host refuses the suite
// (the host's answer, which the holder keeps).

#include "hostapi/Suites.h"

/// The basic suite of the message in progress; every message brings it.
void SetBasicSuite(BasicSuite* basic);

ActionDescriptorSuite& DescriptorSuite();
ActionControlSuite& ActionControl();
ActionReferenceSuite& ReferenceSuite();
ActionListSuite& ListSuite();
DescriptorRegistrySuite& RegistrySuite();
StringSuite& ZStringSuite();

/// Gives every acquired suite back.
void PIUSuitesRelease();

/// A text as the host's own string, or null when the host will not make it. The caller releases it.
HostString ConvertToASZString(const QString& text);

/// Releases a host string when it goes.
class HostStringHolder {
public:
    explicit HostStringHolder(HostString string) : m_string(string) {}
    ~HostStringHolder();

    HostStringHolder(const HostStringHolder&) = delete;
    HostStringHolder& operator=(const HostStringHolder&) = delete;

    HostString get() const { return m_string; }
    explicit operator bool() const { return m_string != nullptr; }

private:
    HostString m_string;
};
