#pragma once

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/ParameterControl.h"
#include "UILib/widgets/theme/Theme.h"
#include "support/Gestures.h"
#include "support/Printers.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

inline constexpr FourCC kKey{"Test"};
inline constexpr FourCC kOtherKey{"Othr"};

/// A themed window that holds controls and writes down what they report.
class ControlTest : public testing::Test {
protected:
    struct Window : QWidget {
        void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
        QList<int> keys;
    };

    ControlTest()
    {
        UsageCounters().clear(); // Counted for the whole run.
        InitializeTheme();
        window.setLayout(new QVBoxLayout);
    }

    static void RegisterDefault(FourCC key, const QVariant& value)
    {
        ParameterRegistry::Register(key, value, "Test", ParameterGroup::Base);
    }

    template <typename Control>
    Control* Show(Control* control)
    {
        window.layout()->addWidget(control);
        control->show();
        QObject::connect(control, &ParameterControl::ValueChanged,
                         [this](FourCC, const QVariant& value) { m_reports.append(value.toString()); });
        QObject::connect(control, &ParameterControl::AddUndoStep, [this] { m_reports.append("undo"); });
        EXPECT_TRUE(ShowActive(window));
        return control;
    }

    /// The values and undo steps since the last call, such as "3,4,undo".
    QString Reports() { return std::exchange(m_reports, {}).join(','); }

private:
    QStringList m_reports;

protected:
    /// Before the window, so that it outlives the controls.
    WindowSessionLink sessions;
    Window window;
};
