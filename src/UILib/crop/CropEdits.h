#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/crop/geometry/CropFrame.h"

#include <map>

/// The crops of the images that the open crop tool works on. While an image is held here it shows no crop, so that it
/// renders whole, but keeps the one it came with for its sidecar: only letting it go changes what is saved of it.
class CropEdits {
public:
    /// Holds exactly these images from now on. Those that are let go keep their edits.
    void Hold(const MediaList& images);

    /// Let all images go: with their edits, or as they came.
    void Commit() { Hold({}); }
    void Discard();

    /// Edits every image to have no crop and no ratio.
    void Reset();
    /// Forgets the crops and ratios that the images came with, and their edits.
    void Revert();

    // These take an image that is held.
    /// Shows the edits on the image until the next `Hold`; what is saved of it stays as it was.
    void Publish(const MediaItemPtr& image) const { Show(*image, m_images.at(image).edited); }
    CropFrame Frame(const MediaItemPtr& image) const;
    void SetFrame(const MediaItemPtr& image, const CropFrame& frame);
    /// An entry of the aspect-ratio list; empty when none was chosen. It is stored only along with an edited frame.
    QString Ratio(const MediaItemPtr& image) const { return m_images.at(image).edited.ratio; }
    void SetRatio(const MediaItemPtr& image, const QString& ratio) { m_images.at(image).edited.ratio = ratio; }

private:
    struct Texts {
        QString crop;
        QString ratio;
    };
    struct Record {
        Texts initial;
        Texts edited;
        bool isEdited = false;
    };

    static void Show(MediaItem& image, const Texts& texts);
    static void LetGo(MediaItem& image, const Texts& texts);

    std::map<MediaItemPtr, Record> m_images;
};
