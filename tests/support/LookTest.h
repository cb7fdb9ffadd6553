#pragma once

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "look/filter/VelumineFilter.h"

#include <QLocale>

#include <gtest/gtest.h>

/// A fixture in which the look's parameters are registered, the user speaks English and no usage has been counted
/// yet. Link `look_filter`.
class LookTest : public testing::Test {
protected:
    LookTest()
    {
        UsageCounters().clear();
        UsageStates().clear();
        QLocale::setDefault(QLocale("en_US"));
        SetFilterFactory(CreateFilter);
        m_facade = MakeGeneralFilter();
    }

    OwnedGeneralFilter m_facade;
};
