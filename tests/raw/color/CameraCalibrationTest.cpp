/*
 * Checks the camera calibration tables against the files that their rows name, and checks what the
 * lookups and the white balance make of them. The first test splits each row's source text into a
 * file and an optional camera name, reads the numbers afresh with ExifTool or from the camera
 * constants, and compares them with the row. It needs the `exiftool` program and the installed
 * data package. The second test sends known whites through each profile and back. The last one
 * checks which rows a camera name selects.
 */
#include "raw/color/CameraCalibration.h"
#include "raw/color/CameraColorSpec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace {

/// Where the Debian package rawtherapee-data puts its camera data.
const QString kCameraData = "/usr/share/rawtherapee/";

/// The tags of every camera profile that a row names, as ExifTool reads them, by file name.
std::map<QString, QJsonObject> ProfileTags(const QStringList& files)
{
    // `-n` asks for plain numbers, so an illuminant arrives as 17 and not as its description.
    QStringList arguments{"-j",
                          "-n",
                          "-CalibrationIlluminant1",
                          "-CalibrationIlluminant2",
                          "-ColorMatrix1",
                          "-ColorMatrix2",
                          "-ForwardMatrix1",
                          "-ForwardMatrix2"};
    for (const QString& file : files)
        arguments << kCameraData + file;
    QProcess tool;
    // One run reads all the files. Should it fail, the map stays empty and each later look-up in
    // it reports the missing file.
    tool.start("exiftool", arguments);
    EXPECT_TRUE(tool.waitForFinished(60'000));
    std::map<QString, QJsonObject> tags;
    // The folder is cut off again, so that the keys equal what `FileOf` returns.
    for (const QJsonValue profile : QJsonDocument::fromJson(tool.readAllStandardOutput()).array())
        tags[profile["SourceFile"].toString().mid(kCameraData.size())] = profile.toObject();
    return tags;
}

// Takes a single number or a text of numbers separated by spaces, since a tag may hold either. A
// missing tag yields an empty list, which then fails the comparison.
std::vector<float> NumbersOf(const QJsonValue& value)
{
    std::vector<float> numbers;
    for (const QString& number : value.toVariant().toString().split(' ', Qt::SkipEmptyParts))
        numbers.push_back(number.toFloat());
    return numbers;
}

/// The daylight matrices of the package's camera constants, by lower-case camera name, in LibRaw's scale.
std::map<QString, std::vector<float>> CameraConstantMatrices()
{
    QFile file(kCameraData + "camconst.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is JSON with comments and trailing commas.
    QString text = QString::fromUtf8(file.readAll());
    // Comments go before the commas, since a comment may stand between a last comma and its
    // bracket and would hide that comma from the third pattern.
    text.remove(QRegularExpression(R"(/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(R"(//[^\n]*)"));
    text.replace(QRegularExpression(R"(,(\s*[\]}]))"), "\\1");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " at " << error.offset;

    std::map<QString, std::vector<float>> matrices;
    for (const QJsonValue camera : document["camera_constants"].toArray()) {
        // One entry may serve several cameras: `make_model` is a single name or a list, and each
        // name gets the same matrix. An entry without `dcraw_matrix` leaves an empty one.
        const QJsonValue names = camera["make_model"];
        std::vector<float> matrix;
        for (const QJsonValue value : camera["dcraw_matrix"].toArray())
            matrix.push_back(static_cast<float>(value.toDouble() / 10000));
        for (const QJsonValue name : names.isArray() ? names.toArray() : QJsonArray{names})
            matrices[name.toString().toLower()] = matrix;
    }
    return matrices;
}

/// The first nine numbers of a matrix of three or four rows or columns, with what lies beyond three columns or rows
/// left out.
template <typename Matrix>
std::vector<float> NineOf(const Matrix& matrix, int rows, int columns)
{
    // Rows are stored one after the other. Four rows of three give the indices 0 to 8; three rows
    // of four give 0, 1, 2, 4, 5, 6, 8, 9, 10, passing over the fourth column.
    std::vector<float> values;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            values.push_back(matrix.values[static_cast<std::size_t>(row * columns + column)]);
    }
    EXPECT_EQ(rows * columns, 12);
    return values;
}

// The file is the second part of a source text, counted between separators of a colon and a space;
// a text without one gives an empty name. The length is passed because a string view need not end
// in a null.
QString FileOf(std::string_view source)
{
    return QString::fromUtf8(source.data(), static_cast<int>(source.size())).section(": ", 1, 1);
}

} // namespace

TEST(CameraCalibration, EveryRowHoldsTheNumbersOfTheSourceThatItNames)
{
    using testing::ElementsAreArray;
    using testing::FloatNear;
    // The tolerance is half a unit of the fourth decimal place, so numbers rounded to four places
    // still match. The lengths are compared too, so an empty list of expected numbers fails.
    const auto near = [](const std::vector<float>& expected) {
        std::vector<testing::Matcher<float>> matchers;
        for (const float value : expected)
            matchers.push_back(FloatNear(value, 5e-5F));
        return ElementsAreArray(matchers);
    };

    QStringList files;
    for (const CameraProfile& row : CameraProfileTable())
        files << FileOf(row.source);
    for (const CameraMatrixOverride& row : CameraMatrixOverrideTable())
        files << FileOf(row.source);
    // Rows without a source give an empty name, and the camera constants are no profile for
    // ExifTool to read.
    files.removeAll("");
    files.removeAll("camconst.json");
    files.removeDuplicates();
    const std::map<QString, QJsonObject> tags = ProfileTags(files);
    const auto tag = [&](const QString& file, const char* name) {
        const auto profile = tags.find(file);
        EXPECT_NE(profile, tags.end()) << file.toStdString();
        return profile == tags.end() ? std::vector<float>() : NumbersOf(profile->second[name]);
    };

    // Counts the rows really compared, as a table of rows without a source would otherwise pass
    // unnoticed.
    int profiles = 0;
    for (const CameraProfile& row : CameraProfileTable()) {
        if (row.source.empty())
            continue;
        SCOPED_TRACE(row.name);
        ++profiles;
        const QString file = FileOf(row.source);
        EXPECT_EQ(tag(file, "CalibrationIlluminant1"), std::vector<float>{17}); // Standard light A.
        EXPECT_EQ(tag(file, "CalibrationIlluminant2"), std::vector<float>{21}); // D65.
        EXPECT_THAT(NineOf(row.colorMatrix1, 4, 3), near(tag(file, "ColorMatrix1")));
        EXPECT_THAT(NineOf(row.forwardMatrix1, 3, 4), near(tag(file, "ForwardMatrix1")));
        EXPECT_THAT(NineOf(row.forwardMatrix2, 3, 4), near(tag(file, "ForwardMatrix2")));
        EXPECT_THAT(std::vector(row.colorMatrix1.values.begin() + 9, row.colorMatrix1.values.end()),
                    testing::Each(0.0F));
        EXPECT_FALSE(row.useForwardMatrices);
    }
    EXPECT_EQ(profiles, 49);

    const std::map<QString, std::vector<float>> constants = CameraConstantMatrices();
    int overrides = 0;
    for (const CameraMatrixOverride& row : CameraMatrixOverrideTable()) {
        if (row.source.empty())
            continue;
        SCOPED_TRACE(row.name);
        ++overrides;
        // A camera that the constants know by another name gives that name after the file's.
        const QString file = FileOf(row.source);
        const QString name = QString::fromUtf8(row.source.data(), static_cast<int>(row.source.size())).section(": ", 2);
        // `at` throws for a name that the constants do not have, which fails the test. A profile
        // is compared by `ColorMatrix2`, the matrix of its second illuminant.
        const std::vector<float> expected =
            file == "camconst.json"
                ? constants.at(
                      (name.isEmpty() ? QString::fromUtf8(row.name.data(), static_cast<int>(row.name.size())) : name)
                          .toLower())
                : tag(file, "ColorMatrix2");
        EXPECT_THAT(NineOf(row.matrix, 4, 3), near(expected));
    }
    EXPECT_EQ(overrides, 43);
}

TEST(CameraCalibration, EachProfileFindsAndNeutralisesTheSceneWhite)
{
    constexpr WhiteXY kD65{0.3127F, 0.3290F};
    constexpr WhiteXY kTungsten{0.44757F, 0.40745F};
    // Serves as the daylight matrix for rows without an override. The test looks for agreement
    // between the two directions, not for true colours, so one camera's matrix will do for the
    // others.
    const CameraMatrix anyDaylight = ApplyCameraMatrixOverrides("Nikon D810", {});
    for (const CameraProfile& row : CameraProfileTable()) {
        SCOPED_TRACE(row.name);
        const CameraColorSpec spec =
            CameraColorSpec::For(ApplyCameraMatrixOverrides(row.name, anyDaylight), LookupCameraProfile(row.name), 3);
        // The middle white lies between the other two, so it makes the interpolation blend both
        // matrices instead of settling at one end.
        for (const WhiteXY white : {kD65, WhiteXY{0.38F, 0.38F}, kTungsten}) {
            // The matrix for a known white turns it into camera values; finding the white again
            // from these alone must lead back to the same x and y.
            const CameraValues neutral = InterpolateCalibration(spec, white).colorMatrix * white.ToXyz();
            EXPECT_NEAR(WhiteXYFromNeutral(spec, neutral).x, white.x, 1e-4);
            EXPECT_NEAR(WhiteXYFromNeutral(spec, neutral).y, white.y, 1e-4);
            EXPECT_TRUE(ComputeWhiteBalance(spec, neutral).has_value());
        }
    }
}

TEST(CameraCalibration, KindredModelsFindTheirOwnRows)
{
    // A camera selects its own row, never that of a model whose name is part of its own. A row without numbers finds
    // no profile and keeps the daylight matrix of LibRaw or of the file.
    const struct {
        std::string_view key;
        // The selected row may be one without numbers; then `profileFound` is empty, as for the
        // D7000.
        std::string_view profileRow;
        std::string_view profileFound; ///< Empty for none.
        std::string_view overrideRow;
        // True when no override row is selected or the selected one has no numbers, as for the
        // Pentax K-30.
        bool keepsFilesMatrix;
    } cases[] = {
        {"Nikon D800E", "Nikon D800E", "Nikon D800E", "", true},
        {"Nikon D800", "Nikon D800", "Nikon D800", "", true},
        {"Nikon D80", "Nikon D80", "Nikon D80", "", true},
        {"Nikon D7000", "Nikon D7000", "", "", true},
        {"Nikon D3000", "Nikon D3000", "", "", true},
        {"Nikon D300S", "Nikon D300S", "", "", true},
        {"Nikon D3100", "Nikon D3100", "", "", true},
        {"Canon EOS 7D Mark II", "Canon EOS 7D Mark II", "Canon EOS 7D Mark II", "Canon EOS 7D Mark II", false},
        {"Canon EOS 7D", "Canon EOS 7D", "Canon EOS 7D", "", true},
        {"Canon EOS 60Da", "Canon EOS 60Da", "", "Canon EOS 60Da", false},
        {"Canon EOS 1000D", "Canon EOS 1000D", "", "", true},
        {"Canon PowerShot Pro70", "Canon PowerShot Pro70", "", "Canon PowerShot Pro70", true},
        {"Sony SLT-A99V", "Sony SLT-A99", "Sony SLT-A99", "", true},
        {"Sony DSC-RX100M3", "Sony DSC-RX100M3", "", "Sony DSC-RX100M3", false},
        {"Sony DSC-RX100", "Sony DSC-RX100", "", "Sony DSC-RX10", true},
        {"Pentax K-30", "Pentax K-30", "", "Pentax K-30", true},
        {"Pentax K-500", "Pentax K-500", "", "Pentax K-500", true},
        {"Pentax K-5 II s", "Pentax K-5 II s", "", "", true},
        {"Olympus E-M10", "Olympus E-M10", "Olympus E-M10", "Olympus E-M10", false},
        {"Olympus STYLUS1s", "Olympus STYLUS1s", "", "Olympus STYLUS1s", false},
        {"Samsung NX10", "Samsung NX10", "", "Samsung NX10", true},
        {"Samsung NX1", "Samsung NX1", "", "Samsung NX1", false},
        {"Fujifilm S100FS", "Fujifilm S100FS", "", "Fujifilm S100FS", true},
        {"Leica M (Typ 240)", "Leica M (Typ 240)", "", "Leica M", true},
        {"Testmaker Model 1", "", "", "", true},
    };
    const CameraMatrix files = ApplyCameraMatrixOverrides("Nikon D810", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SelectedCameraProfileRow(c.key), c.profileRow);
        const CameraProfile* found = LookupCameraProfile(c.key);
        EXPECT_EQ(found ? found->name : "", c.profileFound);
        EXPECT_EQ(SelectedCameraMatrixOverrideRow(c.key), c.overrideRow);
        EXPECT_EQ(ApplyCameraMatrixOverrides(c.key, files) == files, c.keepsFilesMatrix);
    }
    // The known first number makes sure that the comparison below is not between two empty
    // matrices.
    EXPECT_FLOAT_EQ(ApplyCameraMatrixOverrides("Sony ILCE-5100", {})(0, 0), 0.5991F);
    EXPECT_EQ(ApplyCameraMatrixOverrides("Sony ILCE-5100", {}), ApplyCameraMatrixOverrides("Sony ILCE-QX1", {}));

    // Every camera of the tables, with numbers or without, selects its own row.
    std::vector<std::string_view> profiles(CameraProfilesWithoutNumbers().begin(),
                                           CameraProfilesWithoutNumbers().end());
    for (const CameraProfile& row : CameraProfileTable())
        profiles.push_back(row.name);
    EXPECT_EQ(profiles.size(), 363U);
    // Guards every new row: a name that also contains a shorter one, as D800E contains D800, must
    // not fall to the shorter row.
    for (const std::string_view name : profiles)
        EXPECT_EQ(SelectedCameraProfileRow(name), name);
    std::vector<std::string_view> overrides(CameraMatrixOverridesWithoutNumbers().begin(),
                                            CameraMatrixOverridesWithoutNumbers().end());
    for (const CameraMatrixOverride& row : CameraMatrixOverrideTable())
        overrides.push_back(row.name);
    for (const std::string_view name : overrides)
        EXPECT_EQ(SelectedCameraMatrixOverrideRow(name), name);
}
