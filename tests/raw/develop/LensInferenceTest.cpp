#include "raw/develop/LensInference.h"
#include "raw/develop/LensDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(LensInference, GivesFujifilmProfilesTheUnitOfTheCamera)
{
    const auto scaleOf = [](const char* key, const char* lens, float focalLength) {
        return std::get<LensProfile>(InferLensModel(key, lens, focalLength)).scale;
    };
    // The usual zoom of these bodies is named "Fujifilm XF18-55mmF2.8-4", which takes the factor of the XF1.
    EXPECT_FLOAT_EQ(scaleOf("Fujifilm X-E2", "", 18), 0.75F * 0.77F);
    EXPECT_FLOAT_EQ(scaleOf("Fujifilm X-M1", "", 16), 0.66667F * 0.70710677F);
    EXPECT_FLOAT_EQ(scaleOf("Fujifilm X-Pro1", "Fujifilm XF18-55mmF2.8-4", 18), 0.75F * 0.70710677F);
    EXPECT_FLOAT_EQ(scaleOf("Fujifilm XQ1", "", 6.4F), LookUpLensProfile("Fujifilm XQ1", 6.4F)->scale);
}

TEST(LensInference, TakesTheEarlierOfTwoEquallyNearFocalLengths)
{
    // Between the entry's 9 mm and its uncorrected 18 mm.
    EXPECT_TRUE(std::holds_alternative<LensProfile>(InferLensModel("Canon PowerShot SX50 HS", "", 13.5F)));
    EXPECT_TRUE(std::holds_alternative<NoLensModel>(InferLensModel("Canon PowerShot SX50 HS", "", 13.6F)));
}

} // namespace
