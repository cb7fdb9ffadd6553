/*
 * Checks that a four-character code holds its first character in the highest byte.
 */
#include "ovlib/system/FourCC.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(FourCC, SpellsItsCodeInBigEndianBytes)
{
    EXPECT_EQ(FourCC{"VLva"}.Value(), 0x564c7661u);
    EXPECT_EQ(FourCC{0x564c7661u}.ToString(), "VLva");
    EXPECT_EQ(FourCC{}.ToString(), "");
}
