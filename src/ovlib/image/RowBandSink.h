#pragma once

#include "ovlib/image/OVImageBuffer.h"

/// Takes the rows of a picture band by band while a reader decodes it, so that work on the first rows starts before
/// the last are read. `Begin` comes first, alone. A reader may then decode several parts of the picture at once, each
/// on a thread of its own and from its top: for each band, that thread calls `BandFor` and then `BandFilled`. So bands
/// may arrive in any order and from several threads at once, but each band comes once.
class RowBandSink {
public:
    virtual ~RowBandSink() = default;

    /// Before the first row, with the layout, bounds and depth that the whole picture would have. False declines:
    /// the reader then keeps the whole picture, as it would without a sink, and calls nothing more.
    virtual bool Begin(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes) = 0;

    /// Memory for `band`, in the layout of `Begin`: rows of the picture's width from a decoder, a tile from a raw
    /// develop. It stays the reader's until `BandFilled`; may wait until the sink has room.
    virtual OVImageBuffer& BandFor(const IntRect& band) = 0;

    /// The rows of `band`, which `BandFor` gave on this thread, are decoded.
    virtual void BandFilled(OVImageBuffer& band) = 0;

    /// A band that the reader holds in memory of its own, in the layout of `Begin` and upright, taken before this
    /// returns: in place of `BandFor`, a copy and `BandFilled`, and from any thread. A sink that can take the rows
    /// where they lie spares that copy.
    virtual void TakeBand(const OVImageBuffer& band)
    {
        OVImageBuffer& part = BandFor(band.rect);
        part.maxValue = band.maxValue;
        part.CopyFrom(band.rect, band);
        BandFilled(part);
    }
};
