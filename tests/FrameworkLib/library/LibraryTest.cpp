/*
 * Drives the library, its items and the dispatcher, mostly in memory; one test writes small files
 * to check their access rights and first bytes. An edit of an item that a DBManager holds goes as
 * a notice to the ItemDispatcher, which merges what is pending and hands it to the registered
 * responders, while the library itself signals a changed crop. Delivery runs in the background, so
 * a test either calls Flush and takes the items at once or waits with qWaitFor. Library,
 * dispatcher and the static readers and loaders of the item classes are shared, so what one test
 * leaves there can reach the next.
 */
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/library/ItemResponder.h"
#include "support/MediaLibraryTest.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <sys/stat.h>

namespace {

class Library : public MediaLibraryTest {
protected:
    /// The library and its notices outlive a test: each starts with no items and nothing pending.
    Library()
    {
        // Pending notices go out now, to the responders that earlier tests left registered. Left
        // waiting, they could be delivered to a responder that the new test adds and appear among
        // the changes it expects.
        ItemDispatcher::Instance()->Flush();
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
    }

    // Each call makes a new item, so two calls with the default path put two items of one path
    // into the library. Tests rely on this to tell removal by item from removal by path.
    static std::shared_ptr<ImageMediaItem> AddImage(const QString& path = "/photos/a.jpg")
    {
        auto item = std::make_shared<ImageMediaItem>(path);
        // The size is given by hand because no file stands behind the path. The cropped sizes that
        // the tests expect are all fractions of 400 by 300.
        item->SetFilePixelSize({400, 300});
        DBManager::Instance()->AddItem(item);
        return item;
    }
};

} // namespace

TEST_F(Library, ItemsOfOnePathAreFoundAndRemovedSingly)
{
    DBManager& library = *DBManager::Instance();
    // The first path contains "/./" and is still found under the plain one, so paths are compared
    // in their cleaned form and not letter by letter.
    const MediaItemPtr first = AddImage("/photos/./a.jpg"), second = AddImage();
    EXPECT_EQ(library.GetItemsByPath("/photos/a.jpg"), (MediaList{first, second}));

    library.RemoveItem(first);
    EXPECT_EQ(library.GetItemsByPath("/photos/a.jpg"), MediaList{second});
    // The new item takes the number after the highest one given so far; the row that the removed
    // item left is not filled again.
    EXPECT_EQ(AddImage()->RowId(), second->RowId() + 1);
    // The second argument limits the count. Two images are in the library at this point, and the
    // one added earlier is the one returned.
    EXPECT_EQ(library.GetItems(ItemType::Image, 1), MediaList{second});
    EXPECT_TRUE(library.GetItems(ItemType::Folder).isEmpty());
}

TEST_F(Library, AnItemOutsideTheLibraryOrTakenOutOfItSendsNoNotice)
{
    // One responder listens for both kinds, so a stray notice from either of the two edits below
    // would show up in its list.
    const auto looks = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::RenderParams, ChangeKind::MetaData}));
    ItemDispatcher::Instance()->AddResponder(looks);
    const MediaItemPtr outside = std::make_shared<ImageMediaItem>("/photos/a.jpg");
    const MediaItemPtr removed = AddImage(), kept = AddImage();
    DBManager::Instance()->RemoveItem(removed);

    // The three items get the same edits and differ only in their relation to the library: never
    // added, added and removed, still held. Only the last may be heard of.
    for (const MediaItemPtr& item : {outside, removed, kept}) {
        item->SetValue(Key::RandomSeed, 2);
        item->SetValue(Field::StarRating, 4);
    }
    ItemDispatcher::Instance()->Flush();
    EXPECT_EQ(looks->TakeItems(), (QList<ItemChange>{{ChangeKind::RenderParams, kept}, {ChangeKind::MetaData, kept}}));
}

// Each step is checked for two separate things: whether cropChanged was sent, and the size that
// results. They need not agree, since a new text under a crop that is switched off sends the
// signal and leaves the size at 400 by 300.
TEST_F(Library, TheCropTextsAndTheSwitchDecideWhatChangesTheSize)
{
    const auto item = AddImage();
    QSignalSpy changes(DBManager::Instance(), &DBManager::cropChanged);
    struct Step {
        FourCC key;
        QVariant value;
        bool changes;
        QSize size;
    };
    // The text holds the angle, then left, top, right and bottom as fractions of the image. For
    // the half, the width is (0.75 - 0.25) * 400 = 200 and the height (0.5 - 0) * 300 = 150.
    const QString half = "{0,0.25,0,0.75,0.5}", whole = "{0,0,0,1,1}";
    // The steps run on one item and build on each other, so their order matters and a new one must
    // fit the state before it. The switch counts as on before any step has set it, and flipping it
    // is a change only while the crop differs from the whole image, however that is written.
    const Step steps[] = {
        {Key::CropAndRotation, whole, false, {400, 300}},            // the whole image, where there was no crop
        {Key::CropAndRotation, half, true, {200, 150}},              // another text
        {Key::CropAndRotation, half, false, {200, 150}},             // the same text
        {Key::RandomSeed, 5, false, {200, 150}},                     // no crop value at all
        {Key::EnableCropAndRotate, false, true, {400, 300}},         // a modified crop switched off
        {Key::CropAndRotation, "{0,0,0,0.5,0.5}", true, {400, 300}}, // another text, while switched off
        {Key::EnableCropAndRotate, false, false, {400, 300}},        // the switch as it is
        {Key::EnableCropAndRotate, true, true, {200, 150}},          // switched on again
        {Key::CropAndRotation, whole, true, {400, 300}},             // back to the whole image
        {Key::CropAndRotation, "{0.0,0,0,1.0,1}", true, {400, 300}}, // the whole image, written otherwise
        {Key::EnableCropAndRotate, false, false, {400, 300}},        // switching off the whole image
        {Key::EnableCropAndRotate, true, false, {400, 300}},         // and on again
        {Key::CropAndRotation, "", false, {400, 300}},               // no crop, where the whole image was
        {Key::CropAndRotation, "{0,0,0,0.5,1.0}", true, {200, 300}}, // a crop where the text was empty
        {Key::CropAndRotation, "", true, {400, 300}},                // no crop, where there was one
    };
    // The spy is never cleared, so this is the running total of signals. A missing or surplus
    // signal makes the following steps fail too; the first failure is the one to look at.
    int expected = 0;
    for (const Step& step : steps) {
        item->SetValue(step.key, step.value);
        expected += step.changes ? 1 : 0;
        EXPECT_EQ(changes.count(), expected)
            << step.key.ToString().toStdString() << ' ' << step.value.toString().toStdString();
        EXPECT_EQ(item->GetPixelSize(), step.size)
            << step.key.ToString().toStdString() << ' ' << step.value.toString().toStdString();
    }
}

TEST_F(Library, AWholeSetChangesTheCropOnlyWhereItsValuesDo)
{
    const auto item = AddImage();
    item->SetValue(Key::CropAndRotation, "{0,0.25,0,0.75,0.5}");
    item->SetValue(Key::RandomSeed, 5);
    QSignalSpy changes(DBManager::Instance(), &DBManager::cropChanged);

    MediaParams look;
    look.SetValue(Key::SettingName, "Look");
    // With false the set is merged into the values that the item has: the seed stays 5, and the
    // crop, which the set does not mention, sends no signal.
    item->SetRenderParams(look, false);
    EXPECT_EQ(item->GetIntValue(Key::RandomSeed), 5);
    EXPECT_EQ(changes.count(), 0);

    // Replacing drops what the set lacks, and the crop first goes back to its default, which changes the size.
    item->SetRenderParams(look, true);
    EXPECT_FALSE(item->GetRenderParams().Contains(Key::RandomSeed));
    EXPECT_FALSE(item->GetRenderParams().Contains(Key::CropAndRotation));
    EXPECT_EQ(item->GetPixelSize(), QSize(400, 300));
    EXPECT_EQ(changes.count(), 1);

    item->SetValue(Key::CropAndRotation, "{0,0.25,0,0.75,0.5}");
    // An empty set resets the item even though it is to be merged. The count goes from 1 to 2 by
    // setting the crop and to 3 by this call dropping it, and only the category and name of the
    // default setting remain.
    item->SetRenderParams({}, false);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(item->GetValueString(Key::SettingName), "Factory Default");
    EXPECT_EQ(item->GetRenderParams().Values().keys(), (QList<FourCC>{Key::SettingCategory, Key::SettingName}));

    // Dropping the switch of a crop that is switched off turns it on again.
    item->SetValue(Key::CropAndRotation, "{0,0.25,0,0.75,0.5}");
    item->SetValue(Key::EnableCropAndRotate, false);
    // Taken after the crop has been set and switched off, both of which send signals, so that the
    // checks below count the two removals alone.
    const int before = changes.count();
    item->RemoveValue(Key::EnableCropAndRotate);
    EXPECT_EQ(changes.count(), before + 1);
    EXPECT_EQ(item->GetPixelSize(), QSize(200, 150));
    item->RemoveValue(Key::CropAndRotation);
    EXPECT_EQ(changes.count(), before + 2);
    EXPECT_EQ(item->GetPixelSize(), QSize(400, 300));
}

/// While the crop tool shows an image whole, what is saved of it keeps the crop and ratio that it had, or their
/// absence, until the tool lets it go. Letting go of an image that nothing changed is no change at all.
TEST_F(Library, AHeldCropIsShownWholeAndSavedAsItWasUntilItIsLetGo)
{
    const QString half = "{0,0.25,0,0.75,0.5}", edited = "{0,0,0,0.5,1}";
    const auto cropped = AddImage();
    cropped->SetValue(Key::CropAndRotation, half);
    cropped->SetValue(Key::CropAspectRatio, "4:3");
    const auto plain = AddImage();
    // Tells a value that is absent from one that is an empty text: the first gives "none". Without
    // that difference, a hold that saved an empty crop for an image that never had one would pass.
    const auto saved = [](const MediaItemPtr& item, FourCC key) {
        const MediaParams set = item->GetSavedRenderParams();
        return set.Contains(key) ? GetParamText(set, key) : QString("none");
    };

    cropped->HoldCrop();
    plain->HoldCrop();
    EXPECT_EQ(cropped->GetValueString(Key::CropAndRotation), "");
    EXPECT_EQ(cropped->GetPixelSize(), QSize(400, 300));
    // What the tool shows meanwhile, and holding it again, is not saved.
    cropped->SetValue(Key::CropAndRotation, edited);
    cropped->SetValue(Key::CropAspectRatio, "1:1");
    // Holding again clears the crop that is shown but leaves the ratio as the tool set it. What is
    // saved still comes from the first hold, so the crop edited in between does not replace it.
    cropped->HoldCrop();
    plain->SetValue(Key::CropAspectRatio, "1:1");
    EXPECT_EQ(cropped->GetValueString(Key::CropAndRotation), "");
    EXPECT_EQ(cropped->GetValueString(Key::CropAspectRatio), "1:1");
    // The first element alone decides the type of the list, and the braced one is converted to it.
    // That is why the ratio is spelled out as a QString: a bare literal would make it a pointer to
    // characters.
    for (const auto& [item, crop, ratio] :
         {std::tuple(cropped, half, QString("4:3")), {plain, QString("none"), QString("none")}}) {
        EXPECT_EQ(saved(item, Key::CropAndRotation), crop);
        EXPECT_EQ(saved(item, Key::CropAspectRatio), ratio);
    }

    const auto looks = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::RenderParams}));
    // The edits made so far are flushed before the responder is added, so it starts without them.
    ItemDispatcher::Instance()->Flush();
    ItemDispatcher::Instance()->AddResponder(looks);
    // Puts the ratio back to the empty text that EndCropHold is given below, so that letting go
    // finds nothing to change. The notice of this edit itself is flushed and thrown away first.
    plain->SetValue(Key::CropAspectRatio, "");
    ItemDispatcher::Instance()->Flush();
    looks->TakeItems();
    plain->EndCropHold("", "");
    cropped->EndCropHold(edited, "1:1");
    ItemDispatcher::Instance()->Flush();
    // The cropped image gets a new crop and a new ratio, yet is listed once. The plain one is
    // missing because it was let go with the values that it already showed.
    EXPECT_EQ(looks->TakeItems(), (QList<ItemChange>{{ChangeKind::RenderParams, cropped}}));
    EXPECT_EQ(saved(plain, Key::CropAndRotation), "none");
    for (const FourCC key : {Key::CropAndRotation, Key::CropAspectRatio})
        EXPECT_EQ(saved(cropped, key), cropped->GetValueString(key));
    // The edited crop covers half the width and the full height: 0.5 * 400 = 200 and 1 * 300 =
    // 300.
    EXPECT_EQ(cropped->GetPixelSize(), QSize(200, 300));
}

TEST_F(Library, MetaDataFieldsAreThoseRegistered)
{
    const MetaDataFieldRegistry& fields = MetaDataFieldRegistry::Instance();
    const auto id = [](FourCC key) { return static_cast<int>(key.Value()); };
    EXPECT_EQ(fields.size(), 9);
    // Eight of the nine fields are listed as columns; Orientation is registered but is not among
    // them.
    EXPECT_EQ(fields.ColumnFields(1).size(), 8);
    EXPECT_FALSE(fields.ColumnFields(1).contains(id(Field::Orientation)));
    EXPECT_TRUE(fields.ColumnFields(4).isEmpty());
    EXPECT_EQ(fields.value(id(Field::FocalLength35mm)).column, "FocalLength35mm");
    for (const auto& [key, type] : {std::pair{Field::CameraMake, QVariant::String},
                                    {Field::StarRating, QVariant::Int},
                                    {Field::FocalLength, QVariant::Double},
                                    {Field::Orientation, QVariant::Int}}) {
        EXPECT_EQ(fields.value(id(key)).typeCode, type) << key.ToString().toStdString();
        EXPECT_EQ(MetaDataFieldDefault(fields, id(key)).userType(), type) << key.ToString().toStdString();
    }
    EXPECT_FALSE(MetaDataFieldDefault(fields, id(FourCC{"none"})).isValid());

    // A registry of the test's own: registering in the shared one would alter the counts checked
    // above and make the unknown key a known one for items.
    MetaDataFieldRegistry own;
    RegisterMetaDataField(own, id(FourCC{"none"}), QVariant::Int, 7, 4, "Seven");
    // A second registration under the same key replaces the first, default and column name
    // included, and leaves one entry.
    RegisterMetaDataField(own, id(FourCC{"none"}), QVariant::Int, 8, 4, "Eight");
    EXPECT_EQ(MetaDataFieldDefault(own, id(FourCC{"none"})), 8);
    EXPECT_EQ(own.ColumnFields(5).keys(), QList<int>{id(FourCC{"none"})});

    const auto item = AddImage();
    EXPECT_EQ(item->GetIntValue(Field::StarRating), 0);
    item->SetValue(Field::FocalLength, 50.0);
    EXPECT_EQ(item->GetValueString(Field::FocalLength), "50");
    // The value is converted to the type that the field was registered with, so a 64-bit number
    // comes back as an Int.
    item->SetValue(Field::StarRating, QVariant(qint64{4}));
    EXPECT_EQ(item->GetValue(Field::StarRating).userType(), QVariant::Int);
    // A key that the shared registry does not know is dropped without an error, and reading it
    // gives an invalid value.
    item->SetValue(FourCC{"none"}, 1);
    EXPECT_FALSE(item->GetValue(FourCC{"none"}).isValid());
}

TEST_F(Library, AnItemThatCannotBeShownSaysWhy)
{
    QStringList loaded;
    // The loader is static and serves every item, so this one records what is asked for and
    // answers with a pixmap that is not null. It refers to a local list and is therefore replaced
    // before the test ends.
    MediaItem::SetStatusPixmapLoader([&](const QString& resource) {
        loaded << resource;
        return QPixmap(1, 1);
    });

    // The name contains "%2" on purpose. If the messages were put together by chained calls of
    // QString::arg, a later argument would be inserted into the name.
    ImageMediaItem item("%2.nef");
    EXPECT_EQ(item.GetPixelSize(), QSize(-2, -2)) << "no reader has answered yet";
    EXPECT_FALSE(IsKnownSize(item.GetPixelSize()));
    EXPECT_EQ(item.GetStatusMessage(), "");
    EXPECT_TRUE(item.GetStatusPixmap().isNull());

    // Only a half of exactly -1 makes the item invalid. A size that is otherwise unknown, as a reader that cannot tell
    // leaves it, is kept and looked for again; the item's own file size is never written by the search.
    const struct {
        QSize found;
        QSize shown;
        LoadState state;
    } cases[] = {
        {{-1, -1}, {128, 128}, LoadState::Invalid},
        {{640, -1}, {128, 128}, LoadState::Invalid},
        {{0, 0}, {0, 0}, LoadState::NotLoaded},
        {{-2, 480}, {-2, 480}, LoadState::NotLoaded},
    };
    for (const auto& [found, shown, state] : cases) {
        ImageMediaItem::SetFileSizeReader([found](const QString&) { return found; });
        ImageMediaItem tried("%2.nef");
        EXPECT_EQ(tried.GetPixelSize(), shown) << found.width() << "x" << found.height();
        EXPECT_EQ(tried.GetLoadState(), state) << found.width() << "x" << found.height();
        EXPECT_EQ(tried.StoredFilePixelSize(), kUnknownSize) << found.width() << "x" << found.height();
        EXPECT_EQ(tried.GetStatusMessage(), state == LoadState::Invalid ? "%2.nef is invalid." : "")
            << found.width() << "x" << found.height();
        // A second reader with another answer shows who asks again. The invalid item stays at 128
        // by 128, a known size, while 0 by 0 and -2 by 480 are unknown and become 640 by 480.
        ImageMediaItem::SetFileSizeReader([](const QString&) { return QSize(640, 480); });
        EXPECT_EQ(tried.GetPixelSize(), IsKnownSize(shown) ? shown : QSize(640, 480))
            << found.width() << "x" << found.height();
    }
    ImageMediaItem::SetFileSizeReader({});
    item.SetLoadState(LoadState::Invalid);
    EXPECT_FALSE(item.GetStatusPixmap().isNull());

    // Whatever the loader found out about the kind of picture, a corrupt item says so.
    item.SetLoadState(LoadState::Corrupt);
    item.SetRefusedKind("CMYK images");
    EXPECT_EQ(item.GetStatusMessage(), "%2.nef is corrupt.");
    item.GetStatusPixmap();
    item.SetLoadState(LoadState::UnsupportedCamera);
    item.GetStatusPixmap();
    // Four calls asked for a pixmap and three reached the loader: the first, on an item not yet
    // loaded, gave a null one. Invalid and Corrupt share a picture.
    EXPECT_EQ(loaded, (QStringList{":/corrupted.png", ":/corrupted.png", ":/unsupported.png"}));
    MediaItem::SetStatusPixmapLoader([](const QString& resource) { return QPixmap(resource); });

    item.SetValue(Field::CameraMake, "Acme ");
    // The make is put before the model unless the model already starts with it, whatever the case
    // and the trailing space: "ACME One" stays as it is, "Two" becomes "Acme Two".
    for (const auto& [model, camera] : {std::pair("", "<unknown>"), {"ACME One", "ACME One"}, {"Two", "Acme Two"}}) {
        item.SetValue(Field::CameraModel, model);
        EXPECT_TRUE(item.GetStatusMessage().startsWith(QString("%2.nef. This camera (") + camera + ") is unsupported"));
    }
}

TEST_F(Library, ACorruptItemWhoseFileIsNotDamagedNamesTheCause)
{
    // Where the other user may look: outside the test's home, which is its owner's alone.
    QTemporaryDir open("/tmp/velumine-rights-XXXXXX");
    ASSERT_TRUE(open.isValid());
    // QTemporaryDir makes a directory that only its owner can enter. Without this, every case
    // would end in a refusal once the user is switched.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    const auto write = [&](const QString& name, const QByteArray& bytes, mode_t mode) {
        QFile file(open.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), mode), 0);
        return file.fileName();
    };
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 and then nothing");
    const QByteArray png("\x89PNG\r\n\x1A\n and then nothing");
    // The length is given because the text contains zero bytes; without it the array would end
    // after "MM".
    const QByteArray tiff("MM\0*\0\0\0\x08", 8);
    // Another kind is named only where the first bytes show it clearly. "MMaybe a JPEG" shares two
    // letters with a TIFF file and is simply corrupt, as are files that break off under their
    // right name.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {write("closed.jpg", jpeg, 0), "Cannot read closed.jpg: permission denied."},
        {write("png.jpg", png, 0644), "Cannot read png.jpg: it is a PNG file under the name of another kind."},
        {write("jpeg.tif", jpeg, 0644), "Cannot read jpeg.tif: it is a JPEG file under the name of another kind."},
        {write("tiff.png", tiff, 0644), "Cannot read tiff.png: it is a TIFF file under the name of another kind."},
        {write("MM.jpg", "MMaybe a JPEG", 0644), "MM.jpg is corrupt."},
        {write("cut.jpg", jpeg, 0644), "cut.jpg is corrupt."},
        {write("cut.png", png, 0644), "cut.png is corrupt."},
        {open.filePath("gone.jpg"), "Cannot read " + open.filePath("gone.jpg") + ": no such file or directory."},
    };
    // Root may read a file of mode 0, so file access is switched to another user for this thread;
    // the call returns the former one. For an ordinary user it changes nothing, and mode 0 shuts
    // out the owner as well.
    const uid_t own = static_cast<uid_t>(::setfsuid(65534));
    for (const auto& [path, message] : cases) {
        ImageMediaItem item(path);
        item.SetLoadState(LoadState::Corrupt);
        // A check that returns on failure must not be used in this loop, since it would skip the
        // line that switches the user back.
        EXPECT_EQ(item.GetStatusMessage(), message);
    }
    ::setfsuid(own);
}

TEST_F(Library, ABurstOfEditsIsHeardOnceByThoseWhoAsked)
{
    ItemDispatcher& dispatcher = *ItemDispatcher::Instance();
    const auto looks = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::RenderParams}));
    const auto ratings = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::MetaData}));
    for (const auto& responder : {looks, ratings})
        dispatcher.AddResponder(responder);
    const MediaItemPtr first = AddImage(), second = AddImage();

    dispatcher.Pause();
    // The four edits leave one notice per item, and the first image, which was edited last, comes
    // last.
    for (const MediaItemPtr& item : {first, second, first, first})
        item->SetValue(Key::RandomSeed, 1);
    second->SetValue(FourCC{"none"}, 1);
    // Set up while the dispatcher is still paused, so the announcement cannot be missed.
    QSignalSpy announced(ratings.get(), &ItemResponder::NewItems);
    dispatcher.Resume();

    QList<ItemChange> heard;
    // Taking empties the responder and a delivery may come in parts, so the pieces are gathered
    // until both are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (heard << looks->TakeItems()).size() >= 2; }));
    EXPECT_EQ(heard, (QList<ItemChange>{{ChangeKind::RenderParams, second}, {ChangeKind::RenderParams, first}}));

    // A responder that was given nothing still hears that a delivery was made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.isEmpty(); }));
    EXPECT_FALSE(ratings->HasNewItems());
    EXPECT_TRUE(ratings->TakeItems().isEmpty());

    // Removing changes nothing: a responder stays registered.
    dispatcher.RemoveResponder(ratings);
    first->SetValue(Field::StarRating, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ratings->HasNewItems(); }));
    EXPECT_EQ(ratings->TakeItems(), (QList<ItemChange>{{ChangeKind::MetaData, first}}));
    EXPECT_FALSE(ratings->HasNewItems());
}

TEST_F(Library, NoticesAreAnnouncedOnTheRespondersThread)
{
    const auto responder = std::make_shared<ItemResponder>();
    ItemDispatcher::Instance()->AddResponder(responder);
    QThread* announcedOn = nullptr;
    // The responder stays registered after the test: what it tells must not reach this frame then.
    const QObject listening;
    // A direct connection runs the function on the thread that emits the signal, which is what is
    // to be recorded. A queued one would run it on the receiver's thread and prove nothing.
    QObject::connect(
        responder.get(), &ItemResponder::NewItems, &listening, [&] { announcedOn = QThread::currentThread(); },
        Qt::DirectConnection);

    const MediaItemPtr item = AddImage();
    item->SetValue(Key::RandomSeed, 2);
    item->SetValue(Field::StarRating, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcedOn != nullptr; }));
    EXPECT_EQ(announcedOn, QThread::currentThread());

    // A notice delivered twice before it is taken is there twice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder->HasNewItems(); }));
    item->SetValue(Key::RandomSeed, 3);
    ItemDispatcher::Instance()->Flush();
    // Notices are merged while they wait in the dispatcher, not in the responder. The third edit
    // came after the first delivery, so the image is listed for RenderParams twice.
    EXPECT_EQ(responder->TakeItems(),
              (QList<ItemChange>{
                  {ChangeKind::RenderParams, item}, {ChangeKind::MetaData, item}, {ChangeKind::RenderParams, item}}));
}

TEST_F(Library, AnItemTellsTheLibraryThatHoldsItOfItsChangesUntilItIsRemoved)
{
    // A second library on the shared dispatcher: notices reach the same responders, but
    // cropChanged must come from the library that holds the item, which the two spies tell apart.
    DBManager library(*ItemDispatcher::Instance());
    const auto looks = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::RenderParams}));
    ItemDispatcher::Instance()->AddResponder(looks);
    QSignalSpy crops(&library, &DBManager::cropChanged);
    QSignalSpy othersCrops(DBManager::Instance(), &DBManager::cropChanged);
    const QString half = "{0,0.25,0,0.75,0.5}";

    const auto outside = std::make_shared<ImageMediaItem>("/photos/a.jpg");
    outside->SetValue(Key::CropAndRotation, half);
    ItemDispatcher::Instance()->Flush();
    EXPECT_TRUE(looks->TakeItems().isEmpty());
    EXPECT_TRUE(crops.isEmpty());

    const auto folder = std::make_shared<FolderMediaItem>("/photos");
    library.AddItem(folder);
    const MediaItemPtr kept = std::make_shared<ImageMediaItem>("/photos/b.jpg");
    library.AddItems(folder, {outside, kept});
    outside->SetValue(Key::CropAndRotation, QString());
    ItemDispatcher::Instance()->Flush();
    EXPECT_EQ(looks->TakeItems(), (QList<ItemChange>{{ChangeKind::RenderParams, outside}}));
    // Taking the signal out empties the spy, so the count of 1 further down belongs to the edit
    // made after the removal.
    EXPECT_EQ(crops.takeFirst().value(0).toUInt(), outside->RowId());
    EXPECT_EQ(folder->GetChildren(ItemType::Image), (MediaList{outside, kept}));

    // Whoever still holds a removed item can go on editing it: its crop still makes its old images stale, but nobody
    // hears of it as an item of the library, and its folder no longer lists it.
    library.RemoveItem(outside);
    outside->SetValue(Key::CropAndRotation, half);
    ItemDispatcher::Instance()->Flush();
    EXPECT_TRUE(looks->TakeItems().isEmpty());
    EXPECT_EQ(crops.size(), 1);
    EXPECT_EQ(folder->GetChildren(), MediaList{kept});
    EXPECT_TRUE(othersCrops.isEmpty());
}
