#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class Library : public LookTest {
protected:
    /// The library and its notices outlive a test: each starts with no items and nothing pending.
    Library()
    {
        ItemDispatcher::Instance()->Flush();
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
    }

    static std::shared_ptr<ImageMediaItem> AddImage(const QString& path = "/photos/a.jpg")
    {
        auto item = std::make_shared<ImageMediaItem>(path);
        item->SetFilePixelSize({400, 300});
        DBManager::Instance()->AddItem(item);
        return item;
    }
};

} // namespace

TEST_F(Library, ItemsOfOnePathAreFoundAndRemovedSingly)
{
    DBManager& library = *DBManager::Instance();
    const MediaItemPtr first = AddImage("/photos/./a.jpg"), second = AddImage();
    EXPECT_EQ(library.GetItemsByPath("/photos/a.jpg"), (MediaList{first, second}));

    library.RemoveItem(first);
    EXPECT_EQ(library.GetItemsByPath("/photos/a.jpg"), MediaList{second});
    EXPECT_EQ(AddImage()->RowId(), second->RowId() + 1);
    EXPECT_EQ(library.GetItems(ItemType::Image, 1), MediaList{second});
    EXPECT_TRUE(library.GetItems(ItemType::Folder).isEmpty());
}

TEST_F(Library, OnlyARealChangeOfCropChangesTheSize)
{
    const auto item = AddImage();
    QSignalSpy changes(DBManager::Instance(), &DBManager::cropChanged);
    const auto expectAfter = [&](FourCC key, const QVariant& value, QSize size, int changeCount) {
        item->SetValue(key, value);
        EXPECT_EQ(item->GetPixelSize(), size) << value.toString().toStdString();
        EXPECT_EQ(changes.count(), changeCount) << value.toString().toStdString();
    };
    expectAfter(Key::CropAndRotation, "{0,0,0,1,1}", {400, 300}, 0);
    expectAfter(Key::CropAndRotation, "{0,0.25,0,0.75,0.5}", {200, 150}, 1);
    expectAfter(Key::CropAndRotation, "{0,0.25,0,0.75,0.5}", {200, 150}, 1);
    expectAfter(Key::RandomSeed, 5, {200, 150}, 1);
    expectAfter(Key::EnableCropAndRotate, false, {400, 300}, 2);
    expectAfter(Key::EnableCropAndRotate, true, {200, 150}, 3);

    MediaParams look;
    look.SetValue(Key::SettingName, "Look");
    item->SetRenderParams(look, false);
    EXPECT_EQ(item->GetIntValue(Key::RandomSeed), 5);
    item->SetRenderParams(look, true);
    EXPECT_EQ(item->GetPixelSize(), QSize(400, 300));
    EXPECT_EQ(changes.count(), 4);

    item->SetRenderParams({}, false);
    EXPECT_EQ(item->GetValueString(Key::SettingName), "Factory Default");
}

TEST_F(Library, AnItemThatCannotBeShownSaysWhy)
{
    ImageMediaItem item("%2.nef");
    EXPECT_EQ(item.GetStatusMessage(), "");
    EXPECT_EQ(item.GetPixelSize(), QSize(128, 128));
    EXPECT_EQ(item.GetStatusMessage(), "") << "no reader has answered yet";

    ImageMediaItem::SetFileSizeReader([](const QString&) { return std::optional(QSize()); });
    EXPECT_EQ(item.GetPixelSize(), QSize(128, 128));
    EXPECT_EQ(item.GetStatusMessage(), "%2.nef is invalid.");
    ImageMediaItem::SetFileSizeReader({});

    item.SetLoadState(LoadState::UnsupportedCamera);
    item.SetValue(Field::CameraMake, "Acme ");
    for (const auto& [model, camera] : {std::pair("", "<unknown>"), {"ACME One", "ACME One"}, {"Two", "Acme Two"}}) {
        item.SetValue(Field::CameraModel, model);
        EXPECT_TRUE(item.GetStatusMessage().startsWith(QString("%2.nef. This camera (") + camera + ") is unsupported"));
    }
}

TEST_F(Library, ABurstOfEditsIsHeardOnceByThoseWhoAsked)
{
    ItemResponder looks{ChangeKind::RenderParams}, ratings{ChangeKind::MetaData};
    const MediaItemPtr first = AddImage(), second = AddImage();

    ItemDispatcher::Instance()->Pause();
    for (const MediaItemPtr& item : {first, second, first, first})
        item->SetValue(Key::RandomSeed, 1);
    second->SetValue(FourCC{"none"}, 1);
    ItemDispatcher::Instance()->Resume();

    QList<ItemChange> heard;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (heard << looks.TakeItems()).size() >= 2; }));
    EXPECT_EQ(heard, (QList<ItemChange>{{ChangeKind::RenderParams, second}, {ChangeKind::RenderParams, first}}));
    EXPECT_FALSE(ratings.HasNewItems());

    first->SetValue(Field::StarRating, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ratings.HasNewItems(); }));
}
