#include "FrameworkLib/params/IEditingSession.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "ovlib/color/OVColor.h"
#include "support/FakeHostAdapter.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <QColor>

namespace {

using GeneralFilterTest = LookTest;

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

} // namespace

TEST_F(GeneralFilterTest, NamesTheWindowsSettingOrThePlugInsImage)
{
    const QString name = "Velumine 7 - Portrait - Soft Glow (modified)";
    {
        SoftGlowSession session;
        IEditingSession::SetCurrent(&session);
        EXPECT_EQ(m_facade->CurrentSettingDisplayName(), name);
    }
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), "Velumine 7 - Factory Default");

    const FakeHostAdapter host(HostKind::PlugIn);
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), "");
    m_facade->SetImageParamsSource([] { return std::vector{SoftGlow()}; });
    EXPECT_EQ(m_facade->CurrentSettingDisplayName(), name);
}

TEST_F(GeneralFilterTest, OnlyEditedImagesOfAHostedRunAreUnsaved)
{
    std::vector images{MediaParams(), SoftGlow()};
    m_facade->SetImageParamsSource([&] { return images; });
    EXPECT_FALSE(m_facade->AnyImageHasUnsavedChanges());

    const FakeHostAdapter host(HostKind::ExternalEditor);
    EXPECT_TRUE(m_facade->AnyImageHasUnsavedChanges());
    images[1].SetValue(Key::UnsavedChanges, false);
    EXPECT_FALSE(m_facade->AnyImageHasUnsavedChanges());
}

TEST_F(GeneralFilterTest, ColoursOfOtherModelsConvert)
{
    EXPECT_EQ(OVColor(ColorModel::Gray, {90, 0, 0, 0}).ToQColor(), QColor(90, 90, 90));
}

TEST_F(GeneralFilterTest, ThePointerNeverDangles)
{
    EXPECT_EQ(TheGeneralFilter, m_facade.get());
    m_facade.reset();
    EXPECT_FALSE(CreateGeneralFilter([]() -> std::shared_ptr<Filter> { throw std::bad_alloc(); }));
    EXPECT_EQ(TheGeneralFilter, nullptr);
}
