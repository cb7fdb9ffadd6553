#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "raw/demosaic/CfaPattern.h"
#include "raw/demosaic/DemosaicContext.h"

/// Any other number runs GradientVote. The comments give the width of the border that a method leaves incomplete.
enum class BayerDemosaicMethod {
    Replicate = 0,            ///< An odd last row or column.
    Bilinear = 1,             ///< None.
    GradientVote = 2,         ///< 4
    HomogeneityComposite = 3, ///< 6
    KernelCosine = 4,         ///< 4
    KernelWeighted = 5,       ///< 4
    KernelPair = 6,           ///< 5
    KernelMultiPass = 7,      ///< 7
    Lmmse = 8,                ///< None, though it is less exact in the outer 8.
    Amaze = 9,                ///< None.
    TwoPass = 10,             ///< 3
};

/// Any other number runs Gradient. The comments give the width of the border that a method leaves incomplete.
enum class XTransDemosaicMethod {
    Default = 0,     ///< The same as Linear.
    Linear = 1,      ///< 2
    Gradient = 2,    ///< 4
    Markesteijn = 3, ///< None, though the outer 6 are plain means.
    Refined = 4,     ///< 4
};

/// Whether the samples are interpolated as they are, or in an encoding that spreads the shadows.
enum class DemosaicEncoding { Linear, Perceptual };

enum class DemosaicResult {
    Done,
    Refused, ///< Not 16-bit RGB, or not the dispatcher's kind of pattern; the tile is untouched.
    Failed,  ///< The method could not run; the tile may be left in the perceptual encoding.
};

/// Fills in the two missing colours of every pixel of a Bayer tile, in place. Each pixel holds its sensor sample in
/// the channel of its colour; `pattern` is indexed by image coordinates.
DemosaicResult DemosaicBayer(const DemosaicContext& context, OVImageBuffer& tile, const CfaPattern& pattern,
                             BayerDemosaicMethod method, DemosaicEncoding encoding = DemosaicEncoding::Linear);

/// The same for an X-Trans tile, whose pixels hold the sensor sample in all three channels.
DemosaicResult DemosaicXTrans(const DemosaicContext& context, OVImageBuffer& tile, const CfaPattern& pattern,
                              XTransDemosaicMethod method, DemosaicEncoding encoding = DemosaicEncoding::Linear);

/// Interpolates the outermost pixels of a Bayer or X-Trans tile by simple means, keeping the sensor samples. Run before
/// a method that leaves a border incomplete, it gives a picture without a coloured rim.
void PrefillMosaicRim(OVImageBuffer& tile, const CfaPattern& pattern);
