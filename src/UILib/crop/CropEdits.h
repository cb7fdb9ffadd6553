#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/crop/geometry/CropFrame.h"

#include <map>

/// The crops of the images that the open crop tool works on. While an image is held here it has no crop of its own, so
/// that it renders whole; it gets one back when it is let go.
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
    /// Writes the edits into the image until the next `Hold`.
    void Publish(const MediaItemPtr& image) const { Write(*image, m_images.at(image).edited); }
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

    static void Write(MediaItem& image, const Texts& texts);

    std::map<MediaItemPtr, Record> m_images;
};
