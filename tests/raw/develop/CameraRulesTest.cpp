/*
 * Checks the numbers that a camera's name brings into the development of a raw file, and the lens
 * corrections inferred from camera, lens name and focal length. The settings tests apply the rules
 * to one fixed starting state, so their expected values are that state plus the rule. The lens
 * tests go from the kind of model chosen, through its coefficients, to the source positions that
 * LensCorrection computes. One of them reads the installed Lensfun database and holds the built-in
 * tables against its measurements.
 */
#include "raw/develop/CameraDevelopSettings.h"
#include "raw/develop/LensCorrection.h"
#include "raw/develop/LensDatabase.h"
#include "raw/develop/LensInference.h"
#include "raw/develop/LensTables.h"

#include <QDir>
#include <QXmlStreamReader>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Applies the rules for a key to margins of 100 and 50 and an output of 1000 x 800. These are
// filled in first because the rules adjust what they find; the expected values below contain them.
CameraDevelopSettings SettingsOf(std::string_view key, SensorToOutput mapping = {{1100, 900}}, float white = 16000)
{
    CameraDevelopSettings settings;
    settings.whiteLevel = white;
    settings.margins = {100, 50};
    settings.outputRect = {0, 0, 1000, 800};
    ApplyCameraDevelopSettings(key, {{0.5F, 0, 0, 0, 1, 1, 0, 0, 1}}, mapping, settings);
    return settings;
}

TEST(CameraRules, MarginsAddUpAndTheLastCropWins)
{
    // For the 5D Mark III, 12 photosites off each side raise the margins to 112 and 62 and take 24
    // from both sizes. With a bin factor of 3 the margins rise the same, but the output loses only
    // 24 / 3 = 8. When turned, the G15 loses its top and bottom margins, 84 + 96 = 180, from the
    // width. The D5100 starts from the whole 1100 x 900 instead: 900 - 16 = 884 and 1100 - 72 =
    // 1028.
    const struct {
        const char* key;
        SensorToOutput mapping;
        Vector2<int> margins;
        Vector2<int> size;
    } cases[] = {
        {"Unlisted Camera", {}, {100, 50}, {1000, 800}},
        {"Canon EOS 5D Mark III", {}, {112, 62}, {976, 776}},
        {"Canon EOS 5D Mark III", {.binFactor = 3}, {112, 62}, {992, 792}},
        {"Canon PowerShot G15", {.turned = true}, {224, 134}, {820, 568}},
        {"Canon PowerShot G7 X", {}, {104, 24}, {892, 772}},
        {"Nikon D3S", {}, {112, 58}, {976, 784}},
        {"Nikon D5100", {{1100, 900}, true}, {8, 8}, {884, 1028}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsOf(c.key, c.mapping).margins, c.margins) << c.key;
        EXPECT_EQ(SettingsOf(c.key, c.mapping).outputRect.Size(), c.size) << c.key;
    }
}

TEST(CameraRules, LaterGroupsAndEarlierNamesHold)
{
    // The rows of the matrix in SettingsOf sum to 0.5, 2 and 1. Divided by the middle sum they are
    // the 0.25, 1 and 0.5 expected here, and the fourth value equals the second.
    EXPECT_EQ(SettingsOf("Unlisted Camera").cameraNeutral, (CameraValues{0.25F, 1, 0.5F, 1}));
    EXPECT_EQ(SettingsOf("Canon EOS 5D Mark III").look, (LookAdjustments{0, 10, 0, 20, 0}));
    EXPECT_FALSE(SettingsOf("Canon EOS 5D Mark III").matchPreviewColour);
    EXPECT_EQ(SettingsOf("Canon PowerShot G9").exposureOffset, -0.5F);
    // This key is the beginning of the next one, yet the two must keep different offsets. A rule
    // that matches by the start of a name has to take care of the longer name.
    EXPECT_EQ(SettingsOf("Canon PowerShot G1 X").exposureOffset, -0.75F);
    EXPECT_EQ(SettingsOf("Canon PowerShot G1 X Mark II").exposureOffset, 0);
    // Here the longer name does share the look of the shorter one that it begins with.
    EXPECT_EQ(SettingsOf("Nikon D3100").look, SettingsOf("Nikon D3").look);
    // For one and the same camera the black level depends on the white level, with the change
    // somewhere between 9000 and 9700.
    EXPECT_EQ(SettingsOf("Nikon D750", {}, 9700).blackLevel, 600);
    EXPECT_EQ(SettingsOf("Nikon D750", {}, 9000).blackLevel, 150);
}

TEST(CameraRules, FitsTheOutputToThePreviewsFormat)
{
    // The width stays and the height becomes 4000 * 1080 / 1920 = 2250. The rectangle keeps its
    // top left corner and is not centred.
    EXPECT_EQ(FitRectToPreviewAspect({0, 0, 4000, 3000}, {1920, 1080}), IntRect(0, 0, 4000, 2250));
    // An upright rectangle takes the preview's format turned by 90 degrees, so a landscape preview
    // doesn't cut it down to a landscape strip.
    EXPECT_EQ(FitRectToPreviewAspect({0, 0, 3000, 4000}, {1920, 1080}), IntRect(0, 0, 2250, 4000));
    EXPECT_EQ(FitRectToPreviewAspect({0, 0, 4000, 3000}, {500, 500}), IntRect(0, 0, 3000, 3000));
    // A preview without a size leaves the rectangle as it is.
    EXPECT_EQ(FitRectToPreviewAspect({0, 0, 4000, 3000}, {0, 0}), IntRect(0, 0, 4000, 3000));
}

// Compares only which alternative the variant holds, so the models in the table are left empty. A
// bare {} is the first alternative, which stands for no correction.
TEST(LensInference, ChoosesTheKindOfModel)
{
    const struct {
        const char* key;
        const char* lens;
        float focalLength;
        LensModel kind;
    } cases[] = {
        {"Nikon 1 J1", "", 10, SimpleLensModel{}},
        {"Nikon 1 J1", "", 0, {}},
        {"Panasonic DMC-LX7", "", 4.7F, {}},
        {"Fujifilm S1", "", 4.3F, LensPointPairs{}},
        {"Fujifilm S1", "", 20, {}},
        {"Fujifilm S1", "", 7.29F, LensPointPairs{}},
        {"Fujifilm S1", "", 7.3F, {}},                        // 7.3 mm as a float lies just beyond 3 mm of 4.3 mm.
        {"Fujifilm S1 Pentax Q", "", 4.3F, LensPointPairs{}}, // Before the later rules.
        {"Sony DSC-RX100", "", 11, LensProfile{}},
        {"Sony DSC-RX100", "", 30, LensProfile{}}, // Lensfun's numbers, not those of the wide-angle profile.
        {"Fujifilm X-E2", "", 18, LensProfile{}},
        {"Fujifilm X-M1", "", 16, LensProfile{}},
        {"Fujifilm XQ1", "", 6.4F, LensProfile{}},
        {"Pentax Q10", "", 8.5F, {}}, // The nearest of the zoom that it is taken to carry, which Lensfun lacks.
        {"Pentax Q", "", 8.5F, LensProfile{}},
        {"Canon PowerShot S110", "", 18, {}}, // Listed as not corrected.
        {"Sony NEX-5", "", 16, {}},           // Below the range that Lensfun's lens was measured over.
        {"Nikon D800", "AF-S Nikkor 24-70mm f/2.8G", 24, SimpleLensModel{}},
        {"Nikon D3200", "Nikkor 18-55mm", 35, {}},
        {"PENTAX K-30", "", 18, SimpleLensModel{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InferLensModel(c.key, c.lens, c.focalLength).index(), c.kind.index()) << c.key << c.focalLength;
}

// Pins single coefficients by camera and by lens name, then checks the table as a whole: a listing
// with a Lensfun model must be found at its first focal length, and one without must not.
TEST(LensInference, TakesItsNumbersFromTheLensDatabase)
{
    EXPECT_FLOAT_EQ(std::get<SimpleLensModel>(InferLensModel("Nikon 1 J1", "", 10)).b, -0.02807F);
    EXPECT_FLOAT_EQ(std::get<SimpleLensModel>(InferLensModel("Samsung NX10", "", 30)).b, -0.00596F);
    // This camera gives true focal lengths, which its entry lists for the 35 mm frame; a lens name gives them as
    // listed.
    EXPECT_FLOAT_EQ(std::get<SimpleLensModel>(InferLensModel("Samsung WB2000", "", 4.2F)).b, -0.097418F);
    EXPECT_FLOAT_EQ(std::get<SimpleLensModel>(InferLensModel("Test Camera", "Samsung WB2000", 24)).b, -0.097418F);
    for (const LensListing& listing : SimpleLensTable()) {
        EXPECT_EQ(LookUpLensDistortion(listing.lensfunModel, listing.focalLengths.front()).has_value(),
                  !listing.lensfunModel.empty())
            << listing.pattern;
    }
}

namespace {

// What the XML says about one lens, with both model kinds brought to the three coefficients of
// SimpleLensModel.
struct MeasuredLens {
    float aspectRatio = 1.5F; ///< Of the frame that it was measured on.
    std::map<float, SimpleLensModel> distortion;
};

/// The distortion measurements of every lens of the installed Lensfun database, by model name and focal length.
std::map<std::string, MeasuredLens> LensfunMeasurements()
{
    // Reads the files as a stream. An aspect ratio or a distortion is filed under the last model
    // name read, so the result depends on the name coming before them. Lenses of the same name in
    // several files share one entry, and a repeated focal length keeps the last measurement.
    std::map<std::string, MeasuredLens> lenses;
    for (const QFileInfo& file : QDir("/usr/share/lensfun/version_1").entryInfoList({"*.xml"})) {
        QFile xml(file.filePath());
        EXPECT_TRUE(xml.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&xml);
        std::string model;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Taken before readElementText moves the reader on. Names with a language attribute
            // are translations and are skipped, since the tables refer to the plain name.
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == QLatin1String("model") && attributes.value("lang").isEmpty()) {
                model = reader.readElementText().toStdString();
            } else if (reader.name() == QLatin1String("aspect-ratio")) {
                const QStringList sides = reader.readElementText().split(':');
                // The ratio comes either as two sides, 3:2, or as one number, 1.5; both give 1.5.
                lenses[model].aspectRatio =
                    sides.size() == 2 ? sides[0].toFloat() / sides[1].toFloat() : sides.value(0).toFloat();
            } else if (reader.name() == QLatin1String("distortion")) {
                // A missing attribute reads as 0, which is the right value for a coefficient that
                // the file leaves out.
                const auto number = [&](const char* name) { return attributes.value(name).toFloat(); };
                // The poly3 form has a single coefficient k1 and the factor 1 - k1 + k1 r^2. That
                // is the ptlens factor with b = k1 and the other two at 0.
                const QStringView kind = attributes.value("model");
                if (kind == QLatin1String("ptlens"))
                    lenses[model].distortion[number("focal")] = {number("a"), number("b"), number("c")};
                else if (kind == QLatin1String("poly3"))
                    lenses[model].distortion[number("focal")] = {0, number("k1"), 0};
            }
        }
    }
    return lenses;
}

} // namespace

/// The largest difference, over the circle through the corners of a frame of that shape, between the distances from
/// the centre that the two models map a point to, in units of half the shorter side.
double LargestRadiusError(const LensProfile& profile, const SimpleLensModel& model, float aspectRatio)
{
    // Converts the unit: the profile measures radius in scale times the longer side, which is 2 *
    // aspectRatio halves of the shorter one. At a ratio of 1.5 and a scale of 1 the unit is 3, and
    // the corner at 1.803 gives d2 = 0.361.
    const double unit = 2 * aspectRatio * profile.scale;
    const double corner = std::hypot(aspectRatio, 1.0);
    double largest = 0;
    for (int i = 0; i <= 2000; ++i) {
        const double r = corner * i / 2000;
        const double d2 = r * r / (unit * unit);
        const auto& k = profile.k;
        const double fromProfile = r * (((k[3] * d2 + k[2]) * d2 + k[1]) * d2 + k[0]) * profile.zoom;
        // The coefficients cancel at r = 1, so the measured model leaves points at half the
        // shorter side where they are.
        const double measured = r * (((model.a * r + model.b) * r + model.c) * r + 1 - model.a - model.b - model.c);
        largest = std::max(largest, std::abs(fromProfile - measured));
    }
    return largest;
}

// Walks both tables and asks for a model at each listed focal length. Outside the measured range
// there must be none, and where Lensfun measured that very focal length the numbers must agree.
TEST(LensInference, EveryListedLensTakesTheNumbersThatLensfunMeasured)
{
    const auto measured = LensfunMeasurements();
    int checked = 0;
    for (const auto* table : {&LensProfileTable(), &SimpleLensTable()}) {
        const bool profiles = table == &LensProfileTable();
        for (const LensListing& listing : *table) {
            // The Samsung is left out because its focal lengths are listed for the 35 mm frame, so
            // they are not those that its name gives as a camera.
            if (listing.lensfunModel.empty() || listing.pattern == "Samsung WB2000")
                continue;
            const auto lens = measured.find(std::string(listing.lensfunModel));
            ASSERT_NE(lens, measured.end()) << listing.lensfunModel;
            const std::map<float, SimpleLensModel>& distortion = lens->second.distortion;
            for (const float focal : listing.focalLengths) {
                SCOPED_TRACE(testing::Message() << listing.pattern << " at " << focal);
                // A profile is found by the camera, which decides Fujifilm's unit of radius, and a simple model by the
                // lens, since some are listed by lens alone; the word "Nikkor" keeps either from being taken for a
                // 35 mm lens.
                const LensModel model =
                    profiles ? InferLensModel("Test " + std::string(listing.pattern), "Nikkor", focal)
                             : InferLensModel("Test Camera", std::string(listing.pattern) + " Nikkor", focal);
                if (profiles && LensProfileAt(listing.pattern, focal))
                    continue; // Built-in numbers.
                const auto& [shortest, unused] = *distortion.begin();
                const auto& [longest, alsoUnused] = *distortion.rbegin();
                // The slack of 0.01 mm absorbs rounding at the ends of the range. Beyond them
                // nothing is extrapolated.
                if (!listing.Corrects(focal) || focal < shortest - 0.01F || focal > longest + 0.01F) {
                    EXPECT_TRUE(std::holds_alternative<NoLensModel>(model));
                    continue;
                }
                // Only an exact match has coefficients to compare with. Between two measurements
                // the test checks just the kind of model.
                const auto exact = distortion.find(focal);
                if (profiles) {
                    ASSERT_TRUE(std::holds_alternative<LensProfile>(model));
                    const auto& profile = std::get<LensProfile>(model);
                    EXPECT_EQ(profile.k[0], 1); // Which takes the automatic zoom.
                    if (exact == distortion.end())
                        continue;
                    const SimpleLensModel& simple = exact->second;
                    // The profile has only even powers of the radius in its factor. It can carry b
                    // exactly, with its zoom taking up 1 - b because k[0] is 1, while a and c
                    // belong to odd powers and can only be approximated. Hence the two limits.
                    EXPECT_LE(LargestRadiusError(profile, simple, lens->second.aspectRatio),
                              simple.a == 0 && simple.c == 0 ? 1e-6 : 3e-3);
                    ++checked;
                    continue;
                }
                ASSERT_TRUE(std::holds_alternative<SimpleLensModel>(model));
                if (exact != distortion.end()) {
                    const auto& simple = std::get<SimpleLensModel>(model);
                    EXPECT_FLOAT_EQ(simple.a, exact->second.a);
                    EXPECT_FLOAT_EQ(simple.b, exact->second.b);
                    EXPECT_FLOAT_EQ(simple.c, exact->second.c);
                    ++checked;
                }
            }
        }
    }
    // Many listings are skipped above, so this keeps the test from passing with hardly anything
    // compared.
    EXPECT_GT(checked, 75);
}

TEST(LensCorrection, AProfileFromTheLensDatabaseZoomsToHideTheCorners)
{
    // At 20.2 mm this lens pulls the corners out by about 4 percent, which leaves the corrected ones uncovered.
    const IntRect frame(0, 0, 5472, 3648);
    const LensModel model = InferLensModel("Sony DSC-RX10", "", 20.2F);
    ASSERT_TRUE(std::holds_alternative<LensProfile>(model));
    const LensCorrection lens = LensCorrection::For(model, frame, frame).value();

    const SimpleLensModel measured = LookUpLensDistortion("Sony RX10 & compatibles", 20.2F).value();
    // The measured factor at a distance in pixels; 1824 is half the shorter side, the unit of
    // Lensfun's radius.
    const auto factor = [&](double distance) {
        const double r = distance / 1824;
        return ((measured.a * r + measured.b) * r + measured.c) * r + 1 - measured.a - measured.b - measured.c;
    };
    const double edges[] = {2736, 2735, 1824, 1823, std::hypot(2736, 1824), std::hypot(2735, 1823)};
    // The zoom goes four fifths of the way that would hide the uncovered area entirely. With a
    // largest factor of 1.04 it is 0.2 + 0.8 / 1.04 = 0.969.
    const double zoom = 0.2 + 0.8 / std::max(std::max(factor(edges[0]), factor(edges[2])), factor(edges[4]));
    EXPECT_LT(zoom, 0.975);
    for (const Vector2<int> point : {Vector2<int>(0, 0), {5471, 3647}, {0, 1824}, {2736, 3647}, {1000, 700}}) {
        const Vector2<double> offset(point.x - 2736, point.y - 1824);
        const double stretch = factor(std::hypot(offset.x, offset.y)) * zoom;
        const Vector2<float> source = lens.SourceOf(point.x, point.y);
        EXPECT_NEAR(source.x, 2736 + offset.x * stretch, 2) << point.x << ", " << point.y;
        EXPECT_NEAR(source.y, 1824 + offset.y * stretch, 2) << point.x << ", " << point.y;
    }
}

// Makes point pairs from a known model and fits a model to them, so the fit has to give back the
// coefficient it started from.
TEST(LensCorrection, AFitRecoversTheModelAtAnyScale)
{
    const IntRect sensor(0, 0, 4000, 3000);
    const SimpleLensModel model{0.02F, -0.08F, 0.01F};
    const LensCorrection lens = LensCorrection::For(model, sensor, sensor).value();
    LensPointPairs points;
    for (const Vector2<int> point : {Vector2<int>(100, 100), {3000, 400}, {2500, 1700}, {900, 2200}}) {
        points.corrected.emplace_back(point);
        points.distorted.push_back(lens.SourceOf(point.x, point.y));
    }
    EXPECT_NEAR(LensCorrection::FitFromPoints(points, sensor).value().b, model.b, 1e-3);

    const LensCorrection quarter = LensCorrection::For(points, sensor, {0, 0, 1000, 750}).value();
    // Pixel 25, 25 of the quarter-size output is point 100, 100 of the sensor, the first pair. Its
    // source is that pair's offset from the centre at 2000, divided by 4 and drawn in by 0.93.
    EXPECT_NEAR(quarter.SourceOf(25, 25).x, 500 + 0.93 * (points.distorted[0].x - 2000) / 4, 0.2);

    // Two distorted points are left beside four corrected ones, and no correction comes of that.
    points.distorted.resize(2);
    EXPECT_FALSE(LensCorrection::For(points, sensor, sensor));
}

TEST(LensCorrection, WhereTheModelTurnsNegativeThePointItselfIsZoomed)
{
    // The factor 3 - 2 r^2 falls below 0 beyond 1.22 times half the shorter side, 612 pixels here.
    const IntRect frame(0, 0, 2000, 1001);
    const LensCorrection lens = LensCorrection::For(SimpleLensModel{0, -2, 0, 0.93F}, frame, frame).value();
    const auto x = [&](int offset) { return lens.SourceOf(1000 + offset, 500).x - 1000; };
    // The frame is 1001 high, so row 500 lies half a pixel off the centre, which adds the 0.25. At
    // 300 the factor is 3 - 2 * 0.36 = 2.28, and the source lies about 636 pixels from the centre.
    EXPECT_NEAR(x(300), 300 * (3 - 2 * (300 * 300 + 0.25) / (500 * 500)) * 0.93, 0.01);
    // Here the factor would be 3 - 2 * 2.56 = -2.12, which would mirror the point to the other
    // side. It is dropped, and 800 * 0.93 = 744 remains.
    EXPECT_NEAR(x(800), 800 * 0.93, 0.01);
}

TEST(LensCorrection, AProfileZoomsToWinBackMostOfTheFrame)
{
    const IntRect frame(0, 0, 5504, 3672);
    const LensCorrection lens = LensCorrection::For(*LensProfileAt("Sony DSC-RX100", 10.4F), frame, frame).value();
    // The distance is divided by the profile's scale times the frame's longer side, the same unit
    // that LargestRadiusError converts to.
    const auto factor = [](double distance) { return 1 - 0.24 * std::pow(distance / (0.784254 * 5504), 2); };
    // In this profile the factor falls towards the edges, so the zoom comes out above 1: 0.2 + 0.8
    // / 0.9566 = 1.0363. With a factor of 0.9024 at the left edge, the source lies about 178
    // pixels inside the frame.
    EXPECT_NEAR(lens.SourceOf(0, 1836).x, 2752 * (1 - factor(2752) * (0.2 + 0.8 / factor(1835))), 0.05);
}

} // namespace
