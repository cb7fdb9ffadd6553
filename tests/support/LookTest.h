#pragma once

#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "look/filter/VelumineFilter.h"

#include <QLocale>

#include <gtest/gtest.h>

/// A fixture in which the look's parameters and the browser's metadata fields are registered, the user speaks English
/// and no usage has been counted yet. Link `look_filter` and `library`.
class LookTest : public testing::Test {
protected:
    LookTest()
    {
        UsageCounters().clear();
        UsageStates().clear();
        QLocale::setDefault(QLocale("en_US"));
        m_facade = CreateGeneralFilter(CreateFilter);
        RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
    }

    std::unique_ptr<GeneralFilter> m_facade;
};
