#pragma once

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/window/FilterWindow.h"
#include "support/Gestures.h"
#include "support/MainWindowTest.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSlider>

/// A filter with two sliders for the contrast.
class ContrastWindow : public FilterWindow {
public:
    using FilterWindow::FilterWindow;
    using FilterWindow::GetControlPaneWidth;

    QList<QSlider*> sliders;

private:
    void BuildControlPanels() override
    {
        OVRollUpControl* panel = CreateRollUp("Basic", "Basic", {});
        for (int i = 0; i < 2; ++i) {
            auto* control = new IntSliderControl(Key::Contrast, "Contrast", {}, -100, 100, 70);
            AddControlToRollUp(control, panel, false);
            sliders << control->findChild<QSlider*>();
        }
        ControlPane().AddRollUp(panel);
    }
};

/// The main window, on two photographs whose first one sets the filter's parameters.
class WindowTest : public MainWindowTest<ContrastWindow> {
protected:
    WindowTest()
    {
        m_facade->SetImageParamsSource([this] { return std::vector{photos.first()->GetRenderParams()}; });
    }

    /// Indexes a factory preset that the test wrote into the filter's folder: the library reads the factory presets
    /// once for the process, perhaps before this one was there.
    static void IndexFactoryPreset(const QString& path)
    {
        MediaParams set;
        ASSERT_TRUE(LoadSettingFile(path, set)) << path.toStdString();
        const std::optional<SettingHeader> header = GetSettingHeader(set, {});
        ASSERT_TRUE(header);
        SettingsManager::Instance().Library().Add({{.path = '/' + QFileInfo(path).fileName(),
                                                    .category = header->category,
                                                    .name = header->name,
                                                    .description = header->description,
                                                    .filterMode = GetParamCode(set, Key::FilterMode)}});
    }

    MainScene& Scene() const { return *window->GetScene(); }
    bool Closes() const
    {
        return QTest::qWaitFor([&] { return !window->isVisible(); }, 20000);
    }

    /// One gesture, to a fraction of the travel. Returns the value that it gave.
    int SlideTo(double fraction) const
    {
        QSlider& slider = *window->sliders.first();
        ClickAt(slider, {static_cast<int>(slider.width() * fraction), slider.height() / 2});
        return slider.value();
    }

    int Contrast(int photo = 0) const { return photos[photo]->GetIntValue(Key::Contrast); }
    int ShownContrast() const { return window->sliders.last()->value(); }
};
