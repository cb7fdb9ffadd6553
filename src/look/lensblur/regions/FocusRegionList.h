#pragma once

#include "look/lensblur/regions/SingleRegion.h"

#include <memory>
#include <vector>

/// What lies under the pointer.
struct RegionHit {
    int index = -1;
    RegionPart part = RegionPart::None;

    friend bool operator==(const RegionHit&, const RegionHit&) = default;
};

/// The focus regions of one picture. Unless the list is empty, one of them is current: the one being edited.
class FocusRegionList {
public:
    using RegionPtr = std::shared_ptr<SingleRegion>;

    /// The text of `Key::FocusRegions`: the count, the current index, then each region's type and geometry. Reading
    /// takes what it can of a damaged text, but an index that names no region empties the list.
    QString ToString() const;
    void FromString(const QString& text);

    const std::vector<RegionPtr>& Regions() const { return m_regions; }
    int Count() const { return static_cast<int>(m_regions.size()); }
    const RegionPtr& At(int index) const { return m_regions.at(index); }

    /// -1 and null for an empty list.
    int CurrentIndex() const { return m_current; }
    RegionPtr Current() const { return m_current < 0 ? nullptr : At(m_current); }
    void SetCurrentIndex(int index) { m_current = index; }

    /// Appends a region of the default size and makes it current.
    SingleRegion& AddRegion(RegionType type);

    /// The next region, else the last, becomes current.
    void DeleteCurrent();

    void Clear();

    /// The nearest marker of another region within reach, else a part of the current one.
    RegionHit HitTest(float viewScale, QPointF point, const IntRect& image) const;

    /// The area that answers to the pointer.
    QPainterPath OutlinePath(const IntRect& image) const;

    /// The mean of the regions' centres, by their areas; the middle of the image when they have none.
    Vector2<float> AreaWeightedCentre(const IntRect& image) const;

private:
    std::vector<RegionPtr> m_regions;
    int m_current = -1;
};
