// The shipped filter plug-in's entry point, for the steps that need no application.

#include "hostapi/StandInHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// A host with an 8-bit layer that counts the colour conversions it is asked for.
struct Host : StandInHost {
    Host()
    {
        document.layers = {{"Photo", {PixelOrganization::RGB(), {0, 0, 4, 3}, 1}}};
        record = MakeRecord();
        record->colorServices = [this](ColorServicesInfo& info) {
            conversions.push_back(info);
            return HostError::None;
        };
    }

    HostResult Call(FilterSelector selector, HostResult result = 77)
    {
        suites.calls.clear();
        conversions.clear();
        reinterpret_cast<FilterEntryPoint*>(EntryPoint("hostfilter"))(selector, record.get(), nullptr, &result);
        return result;
    }

    std::unique_ptr<StandInFilterRecord> record;
    std::vector<ColorServicesInfo> conversions;
};

} // namespace

TEST(FilterEntry, TakesTheSixSuitesForEveryStepButAbout)
{
    Host host;
    EXPECT_EQ(host.Call(FilterSelector::About), 77);
    EXPECT_THAT(host.suites.calls, ElementsAre());

    // The stand-in host has no channel ports: the plug-in goes on without them.
    EXPECT_EQ(host.Call(FilterSelector::Parameters), 0);
    const char* const suites[] = {"61e608b0-40fd-11d1-8da3-00c04fd5f7ee 1", "df135115-c769-11d0-8079-00c04fd7ec47 2",
                                  "Photoshop Handle Suite for Plug-ins 2", "Photoshop ColorSpace Suite for Plug-ins 1",
                                  "AS ZString Suite 1"};
    std::vector<std::string> expected;
    for (const char sign : {'+', '-'}) {
        for (const char* suite : suites)
            expected.push_back(sign + std::string(suite));
    }
    EXPECT_EQ(host.suites.calls, expected);

    EXPECT_EQ(host.Call(static_cast<FilterSelector>(6)), 77);
    EXPECT_EQ(host.suites.calls, expected);
    EXPECT_TRUE(host.record->bigDocument->plugInUses32BitCoordinates);

    // A host that lacks the string suite still has the others handed back.
    host.suites.offered.erase(StringSuite::kName);
    EXPECT_EQ(host.Call(FilterSelector::Parameters), 0);
    EXPECT_EQ(host.suites.calls.size(), 8u);
    EXPECT_EQ(host.suites.held, 0);
}

TEST(FilterEntry, AsksTheHostAboutItsConversionsOnTheFirstStepOnly)
{
    Host host;
    EXPECT_EQ(host.Call(FilterSelector::Parameters), 0);

    // For each result space in the order RGB, gray, CMYK, each source space in that order.
    using enum HostColorSpace;
    std::vector<std::pair<HostColorSpace, HostColorSpace>> pairs;
    for (const ColorServicesInfo& info : host.conversions) {
        EXPECT_EQ(info.selector, ColorServicesInfo::Selector::Convert);
        EXPECT_THAT(info.components, ElementsAre(50, 100, 150, 200));
        pairs.emplace_back(info.sourceSpace, info.resultSpace);
    }
    EXPECT_THAT(pairs, ElementsAre(std::pair(RGB, RGB), std::pair(Gray, RGB), std::pair(CMYK, RGB),
                                   std::pair(RGB, Gray), std::pair(Gray, Gray), std::pair(CMYK, Gray),
                                   std::pair(RGB, CMYK), std::pair(Gray, CMYK), std::pair(CMYK, CMYK)));

    EXPECT_EQ(host.Call(FilterSelector::Prepare), 0);
    EXPECT_EQ(host.record->maxSpace, 52'428'800);
    EXPECT_TRUE(host.conversions.empty());
}
