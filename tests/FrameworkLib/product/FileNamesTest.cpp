/*
 * Pure text functions are checked against fixed examples: file types by suffix, names and paths of
 * preset files, and the wrapping of tooltips. No files are touched.
 */
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/product/TooltipText.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(FileTypes, PathsAreClassifiedByTheirLastSuffixInAnyCase)
{
    // Only the last suffix of the last path part counts, so neither "a.jpg.pdf" nor a folder
    // called "x.jpg" is a JPEG.
    const std::pair<const char*, FileType> cases[] = {
        {"a.JPG", FileType::Jpeg},
        {"/x/a.b.Jpeg", FileType::Jpeg},
        {"a.tiff", FileType::Tiff},
        {"a.r3d", FileType::CameraRaw},
        {"a.dng", FileType::Dng},
        {"a.png", FileType::Png},
        {"a.jpg.pdf", FileType::Unknown},
        {"/x.jpg/photo", FileType::Unknown},
        {kHostImagePath, FileType::HostImage},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(FileTypeOfPath(path), type) << path;

    EXPECT_EQ(ImageFileDialogFilter().count("*."), 42);
    EXPECT_TRUE(ImageFileDialogFilter().startsWith("Images ( *.jpg *.jpeg "));
    EXPECT_TRUE(ImageFileDialogFilter().endsWith(" *.dng)"));
}

TEST(SettingFileNames, StayVisibleAndInsideTheirFolder)
{
    EXPECT_EQ(MakeSettingFileName("My Presets", "  Warm / Cool "), "My Presets__Warm -5- Cool.f1s");
    EXPECT_EQ(MakeSettingFileName("", "x"), "x.f1s");
    // The leading dot and the slash are both replaced, so a category cannot lead out of the
    // folder.
    EXPECT_EQ(MakeSettingFileName("../up", "x"), "_.-5-up__x.f1s");
    // Ten characters become their position in this list; of the three blanks, the first two become
    // one underscore.
    EXPECT_EQ(EscapeFileName("\\:<>/|\"*?'a   b"), "-1--2--3--4--5--6--7--8--9--10-a_ b");

    // Equal folder and mode names appear once in the path.
    EXPECT_EQ(SettingFilePath("C", "n", "/b", "F", "F", false), "/b/F/C__n.f1s");
    EXPECT_EQ(SettingFolderPath("/b", "F", "Mode", false), "/b/F/Mode/");
    EXPECT_EQ(SettingFolderPath("/b", "F", "Mode", true), "/b/F/Recently Used/");
}

TEST(TooltipText, BreaksAfterTheWordThatPassesFortyCharacters)
{
    const QString word(19, 'w');
    EXPECT_EQ(WrapTooltipText(word + ' ' + word), word + ' ' + word);
    // The two words make 39 characters; " a" brings 41, so the break follows it.
    EXPECT_EQ(WrapTooltipText(word + ' ' + word + " a b"), word + ' ' + word + " a \nb ");
    // Existing line breaks restart the count.
    EXPECT_EQ(WrapTooltipText(word + word + "\n\n" + word + " a"), word + word + "\n\n" + word + " a ");
    EXPECT_FALSE(LiteralTooltip("<img src=x>").contains("<img"));
}
