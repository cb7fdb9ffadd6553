/*
 * Checks what a filter and the facade around it report: the display name of the current setting,
 * the language of default names, the capabilities and whether images have unsaved changes. The
 * name follows its source, which is a session attached through an EditingSessionLink or, under a
 * plug-in host, the sets that the image source returns. Several tests swap the session, the host
 * or the source step by step and compare the answer after each step. The last test destroys the
 * facade and makes creation fail, to check the global TheGeneralFilter.
 */
#include "FrameworkLib/params/EditingSessionLink.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "ovlib/color/OVColor.h"
#include "support/FakeHostAdapter.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <QColor>

namespace {

using GeneralFilterTest = LookTest;

// The header supplies the category and name in the display names expected below, and
// SettingModified their "(modified)" ending.
MediaParams SoftGlow()
{
    MediaParams set;
    set.SetValue(Key::FilterMode, FilterMode::ColorFilm);
    set.SetValue(Key::SettingModified, true);
    SetSettingHeader(set, {"Soft Glow", "Portrait", ""});
    return set;
}

struct SoftGlowSession : IEditingSession {
    MediaParams CurrentParameters() const override { return SoftGlow(); }
};

/// A filter with nothing of its own.
class BareFilter : public Filter {
public:
    QString FilterName() const override { return "Bare"; }
    QString FilterId() const override { return "Bare 1"; }
    int OptionCodeB() const override { return 0; }
    void RegisterParameters() override { RegisterBaseParameters(); }
    QStringList LegacyPresetFolders(const QString&) const override { return {}; }
    void OnUpgradeListEntry(const QString&) override {}
};

/// An interface that no facade implements.
struct StrayFacade : IGeneralFilter {
    QString HostFilterName() const override { return {}; }
    QString FilterIdentifier() const override { return {}; }
    QString CurrentSettingDisplayName() const override { return {}; }
    QString ApplicationProductFolder() const override { return {}; }
    QString UserProductFolder() const override { return {}; }
    bool CapabilityA() const override { return false; }
    bool CapabilityE() const override { return false; }
    bool SupportsCmykEntry() const override { return false; }
    bool CapabilityF() const override { return false; }
    bool CapabilityK() const override { return false; }
    bool CapabilityC() const override { return false; }
    bool CapabilityB() const override { return false; }
    NewLayerKind NewLayerMode() const override { return {}; }
};

} // namespace

TEST_F(GeneralFilterTest, NamesTheSetOfTheWindow)
{
    const Filter& filter = *m_facade->filter;
    EditingSessionLink link;
    m_facade->SetEditingSession(&link);
    // With no session attached the window's name is empty, whereas CurrentSettingDisplayName falls
    // back to the factory default.
    EXPECT_EQ(filter.WindowSettingDisplayName("|"), "");
    SoftGlowSession session;
    link.Attach(session);
    EXPECT_EQ(filter.WindowSettingDisplayName("|"), "Velumine 7 | Portrait | Soft Glow (modified)");
    EXPECT_EQ(filter.DashedSettingDisplayName(SoftGlow()), "Velumine 7 - Portrait - Soft Glow (modified)");
}

TEST_F(GeneralFilterTest, DefaultNamesAreInTheUsersLanguageWhereTheProductIsTranslated)
{
    // French is not among the translations, so it gets en-us; Japanese gets its own ja-jp.
    for (const auto& [locale, language] : {std::pair{"fr_FR", "en-us"}, {"ja_JP", "ja-jp"}, {"en_US", "en-us"}}) {
        QLocale::setDefault(QLocale(locale));
        // Registering again after setDefault rebuilds the defaults for the new locale.
        m_facade->filter->RegisterParameters();
        for (const FourCC key : {Key::NamesByLanguage, Key::CategoriesByLanguage, Key::DescriptionsByLanguage})
            EXPECT_EQ(ParameterRegistry::DefaultOf(key).toMap().keys(), QStringList{language}) << locale;
    }
}

TEST(Filter, ABareFilterKeepsNoNamesAndReadsWithoutConverting)
{
    BareFilter filter;
    filter.RegisterParameters();
    // Neither this call nor the next may leave a value behind: the filter's own set must still be
    // empty.
    filter.SetName("Soft Glow");
    filter.SetModified(true, FilterMode::ColorFilm);
    EXPECT_TRUE(filter.CurrentParams(kFilterOwnSet)->Values().isEmpty());
    EXPECT_EQ(filter.CurrentParams(FilterMode::BlackAndWhite), filter.CurrentParams(kFilterOwnSet));

    MediaParams set;
    // The seed starts at 1, so the 12 at the end can only come from the text, where 12.7 loses its
    // fraction.
    set.SetValue(Key::RandomSeed, 1);
    QString filterName, errors;
    const QString text =
        QString("<setting filter='Bare'><param keyid=\"%1\">12.7</param></setting>").arg(Key::RandomSeed.Value());
    EXPECT_TRUE(filter.ReadBaseSettingXml(text, filterName, set, errors));
    EXPECT_EQ(filterName, "Bare");
    EXPECT_EQ(set.GetValue(Key::RandomSeed), 12);
}

TEST_F(GeneralFilterTest, PassesTheFiltersAnswersOn)
{
    const IGeneralFilter& facade = *m_facade;
    EXPECT_EQ(facade.HostFilterName(), "Velumine");
    EXPECT_EQ(facade.FilterIdentifier(), "Velumine 7 Orvella");
    // Pointers to member functions let one loop put these questions through the interface, as a
    // caller of the facade would.
    const std::pair<bool (IGeneralFilter::*)() const, bool> answers[] = {
        {&IGeneralFilter::CapabilityA, false},      {&IGeneralFilter::CapabilityE, false},
        {&IGeneralFilter::SupportsCmykEntry, true}, {&IGeneralFilter::CapabilityF, true},
        {&IGeneralFilter::CapabilityK, false},      {&IGeneralFilter::CapabilityC, false},
        {&IGeneralFilter::CapabilityB, false},
    };
    for (const auto& [question, answer] : answers)
        EXPECT_EQ((facade.*question)(), answer);
    EXPECT_EQ(facade.NewLayerMode(), NewLayerKind::Duplicate);
}

TEST_F(GeneralFilterTest, NamesTheWindowsSettingOrThePlugInsImage)
{
    const QString name = "Velumine 7 - Portrait - Soft Glow (modified)";
    EditingSessionLink link;
    m_facade->SetEditingSession(&link);
    {
        SoftGlowSession session;
        link.Attach(session);
        EXPECT_EQ(m_facade->CurrentSettingDisplayName(), name);
        // Detached while the session still exists; from then on the name is that of the factory
        // default.
        link.Detach(session);
    }
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), "Velumine 7 - Factory Default");

    // While this plug-in host exists, the factory default no longer stands in: the name is empty
    // until the image source delivers a set.
    const FakeHostAdapter host(HostKind::PlugIn);
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), "");
    m_facade->SetImageParamsSource([] { return std::vector{SoftGlow()}; });
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), name);
}

TEST_F(GeneralFilterTest, OnlyEditedImagesOfAHostedRunAreUnsaved)
{
    std::vector images{MediaParams(), SoftGlow()};
    // The source captures the images by reference, so the later change to images[1] reaches the
    // facade without setting the source again.
    m_facade->SetImageParamsSource([&] { return images; });
    // Without a host the answer is no, although the second image is edited.
    EXPECT_FALSE(m_facade->AnyImageHasUnsavedChanges());

    const FakeHostAdapter host(HostKind::ExternalEditor);
    EXPECT_TRUE(m_facade->AnyImageHasUnsavedChanges());
    // An explicit false here settles the matter, even though SettingModified is still true in this
    // set.
    images[1].SetValue(Key::UnsavedChanges, false);
    EXPECT_FALSE(m_facade->AnyImageHasUnsavedChanges());
}

TEST_F(GeneralFilterTest, ColoursOfOtherModelsConvert)
{
    // The single grey component goes to red, green and blue alike.
    EXPECT_EQ(OVColor(ColorModel::Gray, {90, 0, 0, 0}).ToQColor(), QColor(90, 90, 90));
}

TEST_F(GeneralFilterTest, ThePointerNeverDangles)
{
    EXPECT_EQ(TheGeneralFilter, m_facade.get());
    m_facade.reset();
    DestroyGeneralFilter(nullptr);
    StrayFacade stray;
    DestroyGeneralFilter(&stray); // Left alone: deleting it would end the test.

    SetFilterFactory([](int) -> std::shared_ptr<Filter> { throw std::bad_alloc(); });
    EXPECT_FALSE(CreateGeneralFilter(0));
    EXPECT_EQ(TheGeneralFilter, nullptr);
    // An int is not a std::exception, so a handler for that type alone would let this one escape
    // from CreateGeneralFilter.
    SetFilterFactory([](int) -> std::shared_ptr<Filter> { throw 42; });
    EXPECT_FALSE(CreateGeneralFilter(0));
    EXPECT_EQ(TheGeneralFilter, nullptr);
}
