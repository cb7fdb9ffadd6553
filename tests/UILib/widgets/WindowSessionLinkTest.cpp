/*
 * Checks that detaching a window that has already been replaced leaves the newer one linked, and
 * that detaching the current one empties the link for both getters.
 */
#include "UILib/widgets/WindowSessionLink.h"

#include "support/FakeWindowSession.h"

#include <gtest/gtest.h>

TEST(WindowSessionLink, AWindowThatGoesLeavesTheLinkToTheOneThatCameAfterIt)
{
    WindowSessionLink link;
    const EditingSessionLink& layers = link;
    FakeWindowSession first;
    FakeWindowSession second;

    link.Attach(first);
    link.Attach(second);
    link.Detach(first);
    EXPECT_EQ(link.Window(), &second);
    EXPECT_EQ(layers.Get(), &second);

    link.Detach(second);
    EXPECT_EQ(link.Window(), nullptr);
    EXPECT_EQ(layers.Get(), nullptr);
}
