/*
 * Checks that a tile and its pattern suit the requested family of methods, then runs the chosen
 * method on the tile in place, between an optional perceptual encoding and its decoding.
 * Unsuitable input is refused before a pixel changes. Some methods work on the tile directly and
 * report success unconditionally; others work on a separate image and can fail. Filling the rim is
 * a separate entry point that reports nothing.
 */
#include "raw/demosaic/Demosaic.h"

#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/PerceptualEncoding.h"
#include "raw/demosaic/XTransMethods.h"

#include <new>

namespace {

/// Runs a method on a copy of the tile, so that a failure leaves the tile alone.
bool RunOnWorkImage(const MosaicTile& tile, const std::function<bool(DemosaicWorkImage&)>& method)
{
    // Covers the copy as well as whatever the method allocates. Exceptions other than a failed
    // allocation pass through to the caller.
    try {
        DemosaicWorkImage work(tile);
        if (!method(work))
            return false;
        // Reached only after the method has succeeded, so half-finished results are dropped
        // together with `work`.
        work.CopyBack(tile);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RunMethod(const DemosaicContext& context, const MosaicTile& tile, BayerDemosaicMethod method)
{
    // Only the methods that go through RunOnWorkImage can return false here.
    switch (method) {
    case BayerDemosaicMethod::Replicate:
        DemosaicReplicate(tile);
        return true;
    case BayerDemosaicMethod::Bilinear:
        DemosaicBilinear(tile);
        return true;
    case BayerDemosaicMethod::HomogeneityComposite:
        return RunOnWorkImage(tile, DemosaicHomogeneityComposite);
    case BayerDemosaicMethod::KernelCosine:
        DemosaicKernelCosine(tile, 3, 0.5);
        return true;
    case BayerDemosaicMethod::KernelWeighted:
        DemosaicKernelWeighted(tile, 0.3F, 0.2F);
        return true;
    case BayerDemosaicMethod::KernelPair:
        DemosaicKernelPair(tile);
        return true;
    case BayerDemosaicMethod::KernelMultiPass:
        DemosaicKernelMultiPass(tile, 0.1F);
        return true;
    case BayerDemosaicMethod::Lmmse:
        // The lambda supplies the second argument, since RunOnWorkImage passes nothing but the
        // work image.
        return RunOnWorkImage(tile, [](DemosaicWorkImage& work) { return DemosaicLmmse(work, false); });
    case BayerDemosaicMethod::Amaze:
        return RunOnWorkImage(tile, DemosaicAmaze);
    case BayerDemosaicMethod::TwoPass:
        DemosaicTwoPass(tile);
        return true;
    case BayerDemosaicMethod::GradientVote:
    // A value outside the enumeration gets the same treatment as GradientVote.
    default:
        DemosaicGradientVote(context, tile);
        return true;
    }
}

bool RunMethod(const DemosaicContext& context, const MosaicTile& tile, XTransDemosaicMethod method)
{
    switch (method) {
    // Default is an alias of Linear here, whereas a value unknown to the switch ends up with
    // Gradient.
    case XTransDemosaicMethod::Default:
    case XTransDemosaicMethod::Linear:
        XTransDemosaicLinear(tile);
        return true;
    case XTransDemosaicMethod::Markesteijn:
        return RunOnWorkImage(tile, XTransDemosaicMarkesteijn);
    case XTransDemosaicMethod::Refined:
        XTransDemosaicRefined(context, tile);
        return true;
    case XTransDemosaicMethod::Gradient:
    default:
        XTransDemosaicGradient(context, tile);
        return true;
    }
}

template <typename Method>
DemosaicResult RunEncoded(const DemosaicContext& context, const MosaicTile& tile, Method method,
                          DemosaicEncoding encoding)
{
    // An empty tile counts as done, and neither the encoding nor a method gets to see it.
    if (tile.Rect().IsEmpty())
        return DemosaicResult::Done;
    // The encoding rewrites the image itself, so it must come before RunMethod, whose work image
    // is copied from the tile.
    if (encoding == DemosaicEncoding::Perceptual)
        EncodePerceptually(tile.Image());
    // The type of `method` picks the Bayer or the X-Trans overload, which lets both entry points
    // share this template.
    if (!RunMethod(context, tile, method))
        return DemosaicResult::Failed;
    if (encoding == DemosaicEncoding::Perceptual)
        DecodePerceptually(tile.Image());
    return DemosaicResult::Done;
}

void PrefillBayerRim(OVImageBuffer& tile, const CfaPattern& pattern)
{
    // The widest incomplete border of the methods in use, and the neighbours that it is interpolated from.
    constexpr int kStrip = 6;
    // Right and bottom are exclusive. For a tile of 100 by 80 pixels at the origin, the strips are
    // rows 0 to 5 and 74 to 79, and columns 0 to 5 and 94 to 99. The corners belong to two strips.
    const IntRect r = tile.rect;
    for (const IntRect& strip :
         {IntRect(r.left, r.top, r.right, r.top + kStrip), IntRect(r.left, r.bottom - kStrip, r.right, r.bottom),
          IntRect(r.left, r.top, r.left + kStrip, r.bottom), IntRect(r.right - kStrip, r.top, r.right, r.bottom)}) {
        // The view narrows the work to the strip, so the cost follows the length of the rim rather
        // than the area of the tile.
        OVImageBuffer view(tile, strip);
        DemosaicBilinear(MosaicTile(view, pattern));
    }
}

} // namespace

DemosaicResult DemosaicBayer(const DemosaicContext& context, OVImageBuffer& tile, const CfaPattern& pattern,
                             BayerDemosaicMethod method, DemosaicEncoding encoding)
{
    // Both tests come before the MosaicTile is built, so the methods can count on 16-bit RGB
    // pixels and a repeating 2x2 cell.
    if (!IsRgb16(tile) || !pattern.IsBayer())
        return DemosaicResult::Refused;
    return RunEncoded(context, MosaicTile(tile, pattern), method, encoding);
}

DemosaicResult DemosaicXTrans(const DemosaicContext& context, OVImageBuffer& tile, const CfaPattern& pattern,
                              XTransDemosaicMethod method, DemosaicEncoding encoding)
{
    if (!IsRgb16(tile) || !pattern.IsXTrans())
        return DemosaicResult::Refused;
    return RunEncoded(context, MosaicTile(tile, pattern), method, encoding);
}

void PrefillMosaicRim(OVImageBuffer& tile, const CfaPattern& pattern)
{
    // Unlike the demosaicing calls, this returns silently on a tile it cannot handle, and a
    // pattern of neither kind also leaves the tile unchanged.
    if (!IsRgb16(tile) || tile.rect.IsEmpty())
        return;
    if (pattern.IsBayer())
        PrefillBayerRim(tile, pattern);
    else if (pattern.IsXTrans())
        FillMosaicBorder(MosaicTile(tile, pattern), kXTransReach);
}
