#pragma once

#include "FrameworkLib/params/GeneralFilter.h"
#include "look/filter/VelumineFilter.h"

#include <QLocale>

#include <gtest/gtest.h>

/// A fixture in which the look's parameters are registered and the user speaks English. Link `look_filter`.
class LookTest : public testing::Test {
protected:
    LookTest()
    {
        QLocale::setDefault(QLocale("en_US"));
        m_facade = CreateGeneralFilter(CreateFilter);
    }

    std::unique_ptr<GeneralFilter> m_facade;
};
