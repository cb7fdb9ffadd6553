#include "hostapi/NewLayerHandshake.h"
#include "hostapi/StandInHost.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QFile>

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

/// A host with one layer and the plug-in started. The filter itself does nothing here.
struct Editor : StandInHost {
    explicit Editor(bool background = false)
    {
        document.layers = {{"Photo", {PixelOrganization::RGB(!background), {0, 0, 4, 4}, 1}}};
        commandResults[TypeId(kFilterEventId)] = HostError::None;
    }
    ~Editor() override
    {
        SendToAutomation(plugIn, "SP Access", "Unload");
        EXPECT_EQ(plugIn.globals, nullptr);
        EXPECT_TRUE(listeners.empty());
        EXPECT_EQ(suites.held, 0);
        EXPECT_EQ(strings.Alive(), 0u);
    }

    int Start() { return SendToAutomation(plugIn, "SP Interface", "Startup"); }

    /// `flags` holds a letter for each true key: no selection, above, copy, duplicate.
    static ActionDescriptor Event(const QString& flags)
    {
        using namespace NewLayerKey;
        return {{Version, QString("6")},
                {ProductName, QString("Velumine")},
                {FilterId, QString(kFilterEventId)},
                {LayerName, QString("Look")},
                {Opacity, 60},
                {NoSelection, flags.contains('n')},
                {Above, flags.contains('a')},
                {Copy, flags.contains('c')},
                {Duplicate, flags.contains('d')}};
    }

    QString PlayedAfter(const ActionDescriptor& event)
    {
        Notify(TypeId(kFilterEventId), event);
        EXPECT_FALSE(registry.entries.contains(LayerRunnerEntry::Running));
        return played.join(' ');
    }

    AutomationMessage plugIn;
};

} // namespace

TEST(LayerRunner, PreparesTheLayerThatTheFilterAskedFor)
{
    const struct {
        bool background;
        const char* flags;
        HostResult copyResult;
        const char* commands;
    } cases[] = {
        {false, "na", 0, "select Mk-above name opacity filter deselect"},
        {true, "n", 0, "CpTL select Mk-below name opacity filter deselect"},
        {false, "n", 0, "select Mk-below name opacity filter deselect"},
        {false, "a", 0, "Mk-above name opacity filter"},
        {false, "nac", 0, "CpTL name opacity filter"},
        {false, "c", 0, "CpTL CpTL name opacity filter"},
        {true, "nad", 0, "Dplc name opacity filter"},
        {false, "nac", HostError::NothingToCopy, "CpTL Dplc name opacity filter"},
        {false, "nac", HostError::CommandUnavailable, "CpTL name opacity filter"},
        {false, "nac", HostError::OutOfMemory, "CpTL"},
    };
    for (const auto& c : cases) {
        Editor host(c.background);
        if (c.copyResult != 0)
            host.commandResults[FourCC{"CpTL"}] = c.copyResult;
        ASSERT_EQ(host.Start(), 0);
        EXPECT_EQ(host.PlayedAfter(Editor::Event(c.flags)), c.commands);
        EXPECT_EQ(host.document.history, QStringList("Apply Filter in New Layer"));
    }
}

TEST(LayerRunner, RunsAgainOnASmartObjectAndRemovesTheSurplusFilter)
{
    Editor host;
    host.document.Layer().smartFilters = 2;
    host.Start();
    EXPECT_EQ(host.PlayedAfter(Editor::Event("nad")), "name opacity filter Dlt deselect");
    EXPECT_EQ(host.document.layers.size(), 1u);
    EXPECT_EQ(host.document.Layer().smartFilters, 2);
    EXPECT_EQ(host.document.Layer().name, "Look");
    EXPECT_EQ(host.document.Layer().opacity, 60);
}

TEST(LayerRunner, IgnoresEventsThatAreNotItsBusiness)
{
    Editor host;
    host.Start();
    host.Notify(FourCC{"Idle"}, Editor::Event("nad"));
    host.Notify(host.TypeId("Another filter"), Editor::Event("nad"));

    ActionDescriptor olderKeys = Editor::Event("nad"), incomplete = olderKeys;
    olderKeys[NewLayerKey::Version] = QString("5");
    incomplete.erase(NewLayerKey::FilterId);
    EXPECT_EQ(host.PlayedAfter(olderKeys) + host.PlayedAfter(incomplete), "");
    EXPECT_TRUE(host.document.history.isEmpty());
}

/// Another installed copy of the plug-in, which the host loads as a plug-in of its own.
QString CopyOfThePlugIn()
{
    const QString copy = HomePath("Other/layerrunner.so");
    QFile::remove(copy);
    WriteFile(copy, ReadFile(BuildPath("lib/layerrunner.so")));
    return copy;
}

TEST(LayerRunner, ASecondCopyStaysOutOfTheWay)
{
    Editor host;
    EXPECT_EQ(host.Start(), 0);
    EXPECT_EQ(host.Start(), 0);

    AutomationMessage copy;
    const QString library = CopyOfThePlugIn();
    CaptureStderr();
    EXPECT_EQ(host.SendToAutomation(copy, "SP Interface", "Startup", library), -1);
    EXPECT_THAT(GetCapturedStderr(), HasSubstr("Error loading layerrunner"));
    EXPECT_EQ(host.PlayedAfter(Editor::Event("nad")), "Dplc name opacity filter");

    host.SendToAutomation(copy, "SP Interface", "Shutdown", library);
    host.SendToAutomation(copy, "SP Access", "Unload", library);
    EXPECT_EQ(copy.globals, nullptr);
    EXPECT_TRUE(host.registry.entries.contains(LayerRunnerEntry::Loaded));
    EXPECT_EQ(host.SendToAutomation(host.plugIn, "SP Interface", "Shutdown"), 0);
    EXPECT_FALSE(host.registry.entries.contains(LayerRunnerEntry::Loaded));
}

TEST(LayerRunner, LeavesAnObjectOfAnEarlierLoadAlone)
{
    // The host hands a fresh load of the plug-in the cell that an earlier load filled.
    Editor host;
    ASSERT_EQ(host.Start(), 0);
    const QString reloaded = CopyOfThePlugIn();
    const struct {
        const char* caller;
        const char* selector;
        bool cellEmptied;
    } messages[] = {{"SP Interface", "Shutdown", false}, {"SP Access", "Reload", true}};
    for (const auto& [caller, selector, cellEmptied] : messages) {
        AutomationMessage cell = host.plugIn;
        EXPECT_EQ(FourCC(host.SendToAutomation(cell, caller, selector, reloaded)), FourCC{"PARM"}) << selector;
        EXPECT_EQ(cell.globals == nullptr, cellEmptied) << selector;
    }
    EXPECT_TRUE(host.registry.entries.contains(LayerRunnerEntry::Loaded));
    EXPECT_EQ(host.listeners.size(), 2u);

    // The earlier load still knows its object; and the fresh load makes one of its own for an empty cell.
    EXPECT_EQ(host.SendToAutomation(host.plugIn, "SP Interface", "Shutdown"), 0);
    EXPECT_FALSE(host.registry.entries.contains(LayerRunnerEntry::Loaded));
    AutomationMessage fresh;
    EXPECT_EQ(host.SendToAutomation(fresh, "SP Interface", "About", reloaded), 0);
    EXPECT_EQ(host.SendToAutomation(fresh, "SP Access", "Unload", reloaded), 0);
    EXPECT_EQ(fresh.globals, nullptr);
}

TEST(LayerRunner, TellsTheFilterOfALimitedHost)
{
    const std::tuple<std::optional<bool>, int, bool> cases[] = {
        {true, 13, true}, {false, 2, false}, {std::nullopt, 2, true}, {std::nullopt, 12, false}};
    for (const auto& [property, version, limited] : cases) {
        Editor host;
        host.limitedEdition = property;
        host.majorVersion = version;
        host.Start();
        EXPECT_EQ(host.registry.entries.contains(LayerRunnerEntry::LimitedHost), limited);
    }
}

TEST(LayerRunner, AnswersWhatItCannotDoWithACode)
{
    Editor host;
    EXPECT_EQ(FourCC(host.SendToAutomation(host.plugIn, "SP Interface", "Dance")), FourCC{"!MSG"});
    host.suites.offered.clear();
    EXPECT_EQ(FourCC(host.Start()), FourCC{"S!Fd"});
}

TEST(LayerRunner, HoldsEachSuiteFromItsFirstUseToTheUnload)
{
    Editor host;
    ASSERT_EQ(host.Start(), 0);
    host.PlayedAfter(Editor::Event("nad"));
    host.PlayedAfter(Editor::Event("na"));
    EXPECT_GT(host.references.calls, 0);
    host.document.Layer().smartFilters = 1;
    host.PlayedAfter(Editor::Event("na"));

    std::vector<std::string> acquired;
    for (const std::string& call : host.suites.calls) {
        if (call.starts_with('+'))
            acquired.push_back(call);
    }
    EXPECT_THAT(acquired, testing::UnorderedElementsAre(
                              "+bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee 2", "+61e608b0-40fd-11d1-8da3-00c04fd5f7ee 1",
                              "+df135117-c769-11d0-8079-00c04fd7ec47 2", "+df135116-c769-11d0-8079-00c04fd7ec47 1",
                              "+AS ZString Suite 1"));
    EXPECT_EQ(host.suites.held, 5);
    EXPECT_EQ(host.document.history,
              QStringList({"Apply Filter in New Layer", "Apply Filter in New Layer", "Apply Filter in New Layer"}));
}

TEST(LayerRunner, MakesNoStepWhenTheHostCannotNameIt)
{
    Editor host;
    ASSERT_EQ(host.Start(), 0);
    host.suites.offered.erase(StringSuite::kName);
    EXPECT_EQ(host.PlayedAfter(Editor::Event("nad")), "");
    EXPECT_TRUE(host.document.history.isEmpty());
}
