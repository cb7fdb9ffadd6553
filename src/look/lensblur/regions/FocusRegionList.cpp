/*
 * Keeps the focus regions of a picture, writes and reads them as text, and finds what lies under
 * the pointer. The current index is kept in step with the list: adding a region selects it,
 * deleting moves the index on, and clearing sets it to -1. Only the current region is tested and
 * outlined in detail; the others answer by their markers alone.
 */
#include "look/lensblur/regions/FocusRegionList.h"

#include "look/lensblur/regions/PlanarRegion.h"
#include "look/lensblur/regions/RadialRegion.h"

#include <QLineF>

QString FocusRegionList::ToString() const
{
    // An empty list is written as "0" alone, which `FromString` takes for an empty list because it
    // has fewer than two tokens.
    QStringList parts{QString::number(Count())};
    if (!m_regions.empty())
        parts << QString::number(m_current);
    for (const RegionPtr& region : m_regions)
        parts << QString::number(static_cast<int>(region->TypeNumber())) << region->WriteFields();
    return parts.join(' ');
}

void FocusRegionList::FromString(const QString& text)
{
    Clear();
    QStringList tokens = text.split(' ');
    if (tokens.size() < 2)
        return;

    const int count = tokens.takeFirst().toInt();
    const int current = tokens.takeFirst().toInt();
    while (Count() < count && !tokens.isEmpty()) {
        const auto type = RegionType(tokens.takeFirst().toInt());
        // Without a known type the fields that follow can't be read, so reading ends here and
        // keeps the regions before it.
        if (type < RegionType::Radial || type > RegionType::HalfPlanar)
            break;
        AddRegion(type).ReadFields(tokens);
    }

    // Set after the loop, because `AddRegion` has moved the index each time. It is checked against
    // the regions really read: index 2 with only two of them empties the list.
    m_current = current;
    if (current < 0 || current >= Count())
        Clear();
}

SingleRegion& FocusRegionList::AddRegion(RegionType type)
{
    if (type == RegionType::Radial)
        m_regions.push_back(std::make_shared<RadialRegion>());
    else
        m_regions.push_back(std::make_shared<PlanarRegion>(type == RegionType::HalfPlanar));
    m_current = Count() - 1;
    return *m_regions.back();
}

void FocusRegionList::DeleteCurrent()
{
    if (m_current < 0)
        return;
    m_regions.erase(m_regions.begin() + m_current);
    // The next region has slid into the index, so only deleting the last needs a step back;
    // deleting the only one gives -1.
    m_current = std::min(m_current, Count() - 1);
}

void FocusRegionList::Clear()
{
    m_regions.clear();
    m_current = -1;
}

RegionHit FocusRegionList::HitTest(float viewScale, QPointF point, const IntRect& image) const
{
    RegionHit hit;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < Count(); ++i) {
        const double distance = QLineF(point, At(i)->CentreInImage(image)).length();
        if (i != m_current && distance < nearest &&
            At(i)->HitTest(point, false, image, viewScale) == RegionPart::Marker) {
            hit = {i, RegionPart::Marker};
            nearest = distance;
        }
    }
    // Another region's marker goes before the current region, so it can be picked even where the
    // current one covers it.
    if (hit.index >= 0 || m_current < 0)
        return hit;

    const RegionPart part = Current()->HitTest(point, true, image, viewScale);
    return part == RegionPart::None ? RegionHit() : RegionHit{m_current, part};
}

QPainterPath FocusRegionList::OutlinePath(const IntRect& image) const
{
    QPainterPath path;
    // Overlapping outlines stay filled; the default odd-even rule would punch holes where two of
    // them cross.
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < Count(); ++i)
        path.addPath(At(i)->OutlinePath(i == m_current, image));
    return path;
}

Vector2<float> FocusRegionList::AreaWeightedCentre(const IntRect& image) const
{
    QPointF sum;
    double area = 0;
    for (const RegionPtr& region : m_regions) {
        sum += region->CentreInImage(image) * region->Area();
        area += region->Area();
    }

    // Areas of 1 and 3 with centres at x = 100 and 200 give 175. An area of 0 gives no finite
    // number here, which the next line catches.
    const Vector2<float> centre(float(sum.x() / area), float(sum.y() / area));
    return area > 1e-7 && std::isfinite(centre.x + centre.y) ? centre : Vector2<float>(image.Center());
}
