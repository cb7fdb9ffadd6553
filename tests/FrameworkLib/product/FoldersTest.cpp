/*
 * Checks where the per-user and the installed folder of the product lie, and when a folder may be
 * made on disk. The tests work on real files under HomePath. A test that sets the user-folder
 * preference or overrides the installed folder takes that back as its last use of it, and uses
 * EXPECT before that, so a failed check does not skip the undoing.
 */
#include "FrameworkLib/product/Folders.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(Folders, TheUserFolderFollowsThePreferenceAndFallsBackToItsBase)
{
    EXPECT_EQ(UserProductFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/Orvella/Velumine 7");

    Pref::UserFolder.Set(HomePath("moved"));
    EXPECT_EQ(UserProductFolder(), HomePath("moved/Orvella/Velumine 7"));
    EXPECT_TRUE(QDir(HomePath("moved/Orvella/Velumine 7")).exists());
    Pref::UserFolder.Remove();

    // A plain file named Orvella stands where the first subfolder should go, so the path cannot be
    // made and the base folder itself comes back.
    WriteFile(HomePath("blocked/Orvella"), "a file where the folder should go");
    EXPECT_EQ(EnsureProductFolder(HomePath("blocked")), HomePath("blocked"));
}

TEST(Folders, TheInstalledFolderIsNeverCreatedAndHoldsTheAddresses)
{
    EXPECT_EQ(SystemAppSupportFolder(), BuildPath("share"));

    OverrideSystemAppSupportFolder(HomePath("share"));
    EXPECT_EQ(ApplicationProductFolder(), "");
    EXPECT_EQ(ConfiguredAddress(WebAddress::ReportEndpoint), "");
    EXPECT_FALSE(QDir(HomePath("share")).exists());

    // Writing the file is what brings the folder into being. Only the first equals sign parts name
    // from value: "a=1,2" stays whole within the address.
    WriteFile(WebAddressesFile(), "ReportEndpoint=http://localhost/api/json?a=1,2\n");
    EXPECT_EQ(ApplicationProductFolder(), HomePath("share/Orvella/Velumine 7"));
    EXPECT_EQ(ConfiguredAddress(WebAddress::ReportEndpoint), "http://localhost/api/json?a=1,2");
    EXPECT_EQ(ConfiguredAddress(WebAddress::Documentation), "");
    OverrideSystemAppSupportFolder({});
}

TEST(Folders, NothingIsCreatedOnAVolumeThatIsNotThere)
{
    EXPECT_FALSE(MakePathSafely("/Volumes/Velumine Missing Disk/Presets"));
    // Until its ".." is resolved, this path looks as if it lay under /tmp.
    EXPECT_FALSE(MakePathSafely("/tmp/../media/Velumine Missing Disk/Presets"));
    EXPECT_FALSE(QDir("/Volumes/Velumine Missing Disk").exists());

    const QStringList parents{HomePath("media")};
    WriteFile(HomePath("media/idle/.hidden"), "x");
    WriteFile(HomePath("media/used/photo.jpg"), "x");
    // A folder that holds nothing but a hidden file counts as a mount point with no volume.
    EXPECT_TRUE(IsOnMissingVolume(HomePath("media/idle/Presets"), parents));
    EXPECT_FALSE(IsOnMissingVolume(HomePath("media/used/a/b"), parents));
    // "media-library" merely starts with the letters of "media"; whole path components have to
    // match.
    EXPECT_FALSE(IsOnMissingVolume(HomePath("media-library/a"), parents));

    EXPECT_TRUE(MakePathSafely(QDir::home(), "a/Presets"));
    EXPECT_TRUE(QDir(HomePath("a/Presets")).exists());
}
