#pragma once

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "UILib/export/ExportDialogs.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/Theme.h"
#include "UILib/window/FilterWindow.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/FakeHostAdapter.h"
#include "support/Gestures.h"
#include "support/Photographs.h"
#include "support/PresetTest.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QSignalSpy>
#include <QSlider>

/// A filter with two sliders for the contrast.
class ContrastWindow : public FilterWindow {
public:
    using FilterWindow::FilterWindow;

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

/// The main window over the real library, cache and look, for a user who has been asked the first start's questions.
class WindowTest : public PresetTest {
protected:
    WindowTest()
    {
        InitializeTheme();
        ConnectLibraryToFiles();
        SetRenderPipelineFactory(CreateLookPipeline);
        Pref::AnalyticsEnabled.Set(false);
        Pref::UserSettingsImported.Set(true);
        m_facade->SetImageParamsSource([this] { return std::vector{photos.first()->GetRenderParams()}; });
    }

    ~WindowTest() override
    {
        window.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 20000));
        OVThreadPool::Instance().Shutdown();
    }

    /// Opens a new window on two photographs, of which the first is selected.
    void Start(HostKind kind = HostKind::Standalone)
    {
        window.reset();
        host.emplace(kind);
        if (photos.isEmpty())
            photos = importer.ImportFiles({WritePhotograph("photos/a.jpg"), WritePhotograph("photos/b.jpg")}).added;
        MediaCache::Instance()->ResumeQueue();

        window.emplace(importer, exporter);
        window->Initialize();
        Scene().SetAnimationDuration(0);
        ASSERT_TRUE(ShowActive(*window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Scene().CurrentImage() != nullptr; }));
    }

    MainScene& Scene() const { return *window->GetScene(); }
    bool Closes() const
    {
        return QTest::qWaitFor([&] { return !window->isVisible(); }, 20000);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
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

    std::optional<FakeHostAdapter> host;
    Importer importer;
    Exporter exporter{std::make_unique<ExportDialogs>()};
    MediaList photos;
    std::optional<ContrastWindow> window;
};
