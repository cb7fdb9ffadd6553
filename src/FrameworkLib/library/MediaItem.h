#pragma once

#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/library/PackedSize.h"
#include "FrameworkLib/params/MediaParams.h"

#include <QList>
#include <QPixmap>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>

class MediaItem;
using MediaItemPtr = std::shared_ptr<MediaItem>;
using MediaList = QList<MediaItemPtr>;

/// The values are bits, so that `All` can serve as a filter.
enum class ItemType { Image = 1, Folder = 4, All = 0xFFFF };

enum class LoadState { NotLoaded = 0, Loaded = 1, Invalid = 2, UnsupportedCamera = 3, Corrupt = 4 };

/// What has happened to an item. The values are bits.
enum class ChangeKind { RenderParams = 1, MetaData = 2, ImagesAdded = 4, Created = 8 };

/// What a library hears of the items in it. It gives each item that it takes in a listener, which the item tells of its
/// changes on the thread that made them.
class MediaItemListener {
public:
    virtual ~MediaItemListener() = default;

    /// The part of the picture that the item shows has changed.
    virtual void CropChanged(uint rowId) = 0;
    /// A change of `kind` to the item with that row id, to be sent on as a notice.
    virtual void Changed(uint rowId, ChangeKind kind) = 0;

protected:
    /// Gives the item, before it is shared, its row id, its UUID and this listener.
    void TakeIn(MediaItem& item, uint rowId, const QUuid& uuid);
    /// The item has left the library. It keeps its row id and this listener: it still tells of a new crop.
    static void LetGo(MediaItem& item);
};

/// One entry of the media library, shared between the views and the workers. Every operation is thread-safe, but for
/// SetPath, which comes before the item is shared. Once it is in the library, changes send notices through the
/// library's listener.
class MediaItem {
public:
    explicit MediaItem(ItemType type = ItemType::Image) : m_type(type) {}
    virtual ~MediaItem() = default;

    ItemType Type() const { return m_type; }
    bool IsOfType(ItemType mask) const { return (static_cast<int>(m_type) & static_cast<int>(mask)) != 0; }
    bool IsCollection() const { return m_type == ItemType::Folder; }

    /// Counted from 1; 0 and null until the item is added to the library.
    uint RowId() const { return m_rowId; }
    const QUuid& Uuid() const { return m_uuid; }

    const QString& Path() const { return m_path; }

    /// The file's name; the whole path when that names no file.
    const QString& DisplayName() const { return m_displayName; }
    void SetPath(const QString& path);

    QList<uint> ParentRowIds() const;

    /// Ignores anything but a folder.
    void AddParent(const MediaItemPtr& parent);
    virtual MediaList GetChildren(ItemType /*mask*/ = ItemType::All) const { return {}; }

    /// The upright size as shown, with the crop applied; not known (see `IsKnownSize`) when it cannot be had. It may
    /// read the file, once.
    virtual QSize GetPixelSize() { return kUnknownSize; }

    /// Stores the size as shown and tells of it. Only an image has one.
    virtual void SetPixelSize(QSize /*size*/) {}

    /// The same without the crop.
    virtual QSize GetFilePixelSize() { return kUnknownSize; }

    MediaParams GetRenderParams() const;

    /// The set as the item's sidecar is to keep it: that of `GetRenderParams`, but during `HoldCrop` with the crop and
    /// aspect ratio that the item had before.
    MediaParams GetSavedRenderParams() const;

    /// Shows the image whole, without its crop, for as long as a tool edits the crop over it. What is saved of the item
    /// keeps the crop and ratio that it had until `EndCropHold`, whatever it shows meanwhile and however the program
    /// ends. Holding an image that is held already only takes its crop off again.
    void HoldCrop();
    /// Gives the item this crop and ratio, now also to be saved.
    void EndCropHold(const QString& crop, const QString& ratio);

    /// Sets every value of `parameters`; with `replace`, also drops all others. An empty set means the factory default.
    void SetRenderParams(const MediaParams& parameters, bool replace);

    /// A key is a render parameter or a metadata field. Others are ignored, and read as nothing.
    void SetValue(FourCC key, const QVariant& value);
    QVariant GetValue(FourCC key) const;
    /// Whether the key has been given a value, which `GetValue` does not tell apart from the default.
    bool HasValue(FourCC key) const;
    QString GetValueString(FourCC key) const { return GetValue(key).toString(); }
    bool GetBoolValue(FourCC key) const { return GetValue(key).toBool(); }
    int GetIntValue(FourCC key) const { return GetValue(key).toInt(); }
    double GetDoubleValue(FourCC key) const { return GetValue(key).toDouble(); }

    /// Drops a render parameter. Dropping the crop first resets it and its switch to their defaults, which sends a
    /// notice; dropping another key sends none.
    void RemoveValue(FourCC key);

    QString GetCameraMake() const { return GetValueString(Field::CameraMake).trimmed(); }
    QString GetCameraModel() const { return GetValueString(Field::CameraModel).trimmed(); }

    LoadState GetLoadState() const { return m_loadState; }
    void SetLoadState(LoadState state) { m_loadState = state; }
    /// Whether the file has turned out to be invalid, corrupt or of an unsupported camera.
    bool IsUnreadable() const { return m_loadState > LoadState::Loaded; }

    /// For a corrupt item whose file holds a kind of picture that is not opened, that kind in the plural ("CMYK
    /// images"); empty when the file is damaged or no more is known.
    QString GetRefusedKind() const;
    void SetRefusedKind(const QString& kind);

    /// Whether the file, when it was last read, ended before its picture did: what it lacks is filled in.
    bool EndsEarly() const { return m_endsEarly; }
    /// Whether that changes what was known.
    bool SetEndsEarly(bool endsEarly) { return m_endsEarly.exchange(endsEarly) != endsEarly; }

    /// For an item that cannot be shown, the picture of its placeholder and the reason; otherwise null and empty.
    QPixmap GetStatusPixmap() const;
    QString GetStatusMessage() const;

    /// How `GetStatusPixmap` loads a built-in picture: by default as it stands. Set at start-up, before other threads
    /// ask, to the loader that picks the form for the screen.
    using PixmapLoader = std::function<QPixmap(const QString& resource)>;
    static void SetStatusPixmapLoader(PixmapLoader loader);

    void NotifyChange(ChangeKind kind) const;

    /// Whether the item is in the library: from when it is taken in until it leaves.
    bool IsInLibrary() const { return m_inLibrary; }

protected:
    /// Stores the size as shown, without a notice.
    void StorePixelSize(QSize size) { m_pixelSize = PackSize(size); }
    QSize StoredPixelSize() const { return UnpackSize(m_pixelSize); }

    /// The item's own set, to be read only while `m_mutex` is held.
    const MediaParams& LockedParams() const { return m_params; }

    mutable std::shared_mutex m_mutex;

private:
    friend class MediaItemListener;

    /// Edits the set as one change, which no reader sees half done and which sends one notice. `edit` is given the set
    /// and a function that stores one value in it and notes whether that changes the crop.
    template <typename Edit>
    void EditParams(Edit edit);

    /// `GetSavedRenderParams`, for a caller that holds `m_mutex`.
    MediaParams LockedSavedParams() const;

    const ItemType m_type;
    uint m_rowId = 0;
    MediaItemListener* m_listener = nullptr; ///< Of the library that has taken the item in.
    std::atomic<bool> m_inLibrary = false;
    QUuid m_uuid;
    QString m_path;
    QString m_displayName;
    std::atomic<PackedSize> m_pixelSize = 0; ///< Unknown after a crop change, until asked for again.
    std::atomic<LoadState> m_loadState = LoadState::NotLoaded;
    QString m_refusedKind;
    std::atomic<bool> m_endsEarly = false;

    MediaParams m_params;
    /// The values of the crop and the ratio, or nothing where the set lacked one, while the crop is held.
    struct HeldCrop {
        std::optional<QVariant> crop;
        std::optional<QVariant> ratio;
    };
    std::optional<HeldCrop> m_heldCrop;
    QMap<FourCC, QVariant> m_properties;
    QList<uint> m_parents;
};

Q_DECLARE_METATYPE(MediaItemPtr)

/// Why a file that is there cannot be read at all, such as a lack of rights; empty when it opens. A file that opens
/// and still cannot be read is damaged.
QString WhyFileIsUnreadable(const QString& path);

/// The name of the format that the file's first bytes show, when that is a format other than its name says; empty
/// otherwise. Raw files are TIFF files within.
QString OtherFormatOfContent(const QString& path);
