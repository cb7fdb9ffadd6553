/*
 * Runs a main window against the program's library, cache and render pipeline, with a fake host
 * behind it. The constructor prepares state that the whole process shares, Start() sets up host,
 * photographs and window in that order, and the destructor takes the window down and waits for the
 * cache. Press() needs a window that Start() has shown.
 */
#pragma once

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/export/ExportDialogs.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/theme/Theme.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/FakeHostAdapter.h"
#include "support/Gestures.h"
#include "support/Photographs.h"
#include "support/PresetTest.h"
#include "support/ProgramWindowServices.h"
#include "support/WindowParts.h"

#include <QTest>

#include <optional>

/// A main window of the type `Window` over the real library, cache and look, for a user who has been asked the first
/// start's questions.
template <typename Window>
class MainWindowTest : public PresetTest {
protected:
    MainWindowTest()
    {
        RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
        // The library outlives a test: each starts with it empty.
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        InitializeTheme();
        ConnectLibraryToFiles(ProgramLibrary());
        SetRenderPipelineFactory(CreateLookPipeline);
        Pref::AnalyticsEnabled.Set(false);
        Pref::UserSettingsImported.Set(true);
    }

    ~MainWindowTest() override
    {
        // The window goes before the wait, while the host, importer and exporter still exist.
        window.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 20000));
    }

    /// Opens a new window on two photographs, of which the first is selected.
    void Start(HostKind kind = HostKind::Standalone)
    {
        // On a second call the old window has to be gone before emplace() destroys the adapter it
        // ran with.
        window.reset();
        host.emplace(kind);
        // A later Start() in the same test reuses the items already imported.
        if (photos.isEmpty())
            photos = importer.ImportFiles({WritePhotograph("photos/a.jpg"), WritePhotograph("photos/b.jpg")}).added;
        MediaCache::Instance()->ResumeQueue();

        window.emplace(importer, exporter, ProgramWindowServices());
        window->Initialize();
        window->GetScene()->SetAnimationDuration(0);
        ASSERT_TRUE(ShowActive(*window));
        // A failed ASSERT_TRUE leaves just Start(), not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetScene()->CurrentImage() != nullptr; }));
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        // The key goes to the QWindow, not to a chosen widget, so Qt finds the receiver by focus.
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // importer and exporter it was given.
    std::optional<FakeHostAdapter> host;
    Importer importer{ProgramLibrary()};
    Exporter exporter{std::make_unique<ExportDialogs>(ProgramSessionLink()), ProgramExportServices()};
    MediaList photos;
    std::optional<Window> window;
};
