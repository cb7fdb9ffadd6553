#pragma once

#include "look/lensblur/FloatPlane.h"

#include <complex>
#include <functional>
#include <span>
#include <string>
#include <vector>

/// `area` grown by the reach of a kernel, then to the right and down until its sides are multiples of 16.
IntRect PaddedTransformRect(const IntRect& area, Vector2<int> reach);

/// The least length from `length` on that transforms quickly; a multiple of 16.
int FastTransformLength(int length);

/// The size from `least` on, sides multiples of 16, at which a convolution by two-dimensional transforms costs least,
/// by what the transforms of each length cost (`TransformCost`) and what the work between them costs, which grows
/// with the size. Beyond the lengths of that table, the fast lengths.
Vector2<int> FastTransformSize(Vector2<int> least);

/// What a convolution costs at that size: a forward and a backward transform and the work between.
double ConvolutionCost(Vector2<int> least);

/// The samples of a plane over `rect`, row by row: stored in a plane, or made as they are asked for. `read(y, left,
/// count, out)` writes `count` samples of row `y` from column `left` on, all within `rect`. Threads may share it.
struct PlaneRows {
    IntRect rect;
    std::function<void(int y, int left, int count, float* out)> read;

    /// The rows of `plane`, which they keep.
    static PlaneRows Of(const FloatPlane& plane);

    /// The same rows within `area` alone.
    PlaneRows Within(const IntRect& area) const { return {rect.Intersection(area), read}; }
};

/// The rows of each plane.
std::vector<PlaneRows> RowsOf(const FloatPlanes& planes);

/// Circular convolution of planes of one size, through their spectra. A plan holds work memory, so it serves one
/// thread.
///
/// The two-dimensional transform is made of row and column transforms, which lets it skip the rows that a small
/// kernel leaves empty, and those of the result that nobody asks for.
class FFTPlan {
public:
    /// Complex numbers, aligned for the transform library.
    class Spectrum {
    public:
        explicit Spectrum(std::size_t count);
        std::complex<float>* Data() const { return static_cast<std::complex<float>*>(m_data.get()); }

        /// The same numbers, which keep `owner` while they are held.
        Spectrum HeldBy(std::shared_ptr<const void> owner) const
        {
            Spectrum held = *this;
            held.m_data = std::shared_ptr<void>(std::const_pointer_cast<void>(std::move(owner)), m_data.get());
            return held;
        }

    private:
        std::shared_ptr<void> m_data; ///< In the memory of the blur's tiles.
    };

    /// The work memory of plans that one thread runs one after another, kept from one to the next: it grows to that of
    /// the largest of them, and is cleared by none.
    class Scratch {
    public:
        /// One that `shrinks` takes its memory anew for a plan that needs less than half of what it holds, so that a
        /// thread that has passed its large transforms does not hold their memory through the small ones after them.
        explicit Scratch(bool shrinks = false) : m_shrinks(shrinks) {}

        /// At least `count` complex numbers in buffer `which`, from 0 on, which a plan uses until its call returns.
        std::complex<float>* Get(int which, std::size_t count);

    private:
        struct Buffer {
            std::shared_ptr<void> data;
            std::size_t count = 0;
        };
        std::vector<Buffer> m_buffers;
        bool m_shrinks;
    };

    /// For planes of `size`, rounded up to a fast size (`FastTransformSize`), with work memory of its own or from
    /// `scratch`, which then outlives it. Throws `RenderException` when no plan can be made.
    explicit FFTPlan(Vector2<int> size, Scratch* scratch = nullptr);

    Spectrum MakeSpectrum() const;

    /// The size of the planes that it transforms, which are padded to it.
    Vector2<int> Size() const { return {m_width, m_height}; }

    /// What a spectrum of it takes.
    std::size_t SpectrumBytes() const { return std::size_t(m_columns) * m_height * sizeof(std::complex<float>); }

    /// The plans of lines of each of `lengths`, chosen by timing the candidates on this machine, in the transform
    /// library's text: what `CarriedTransformPlans` holds. For the table's tool, before any plan is made.
    static std::string MeasuredPlans(const std::vector<int>& lengths);

    /// Nanoseconds that one transform of a line of `length` takes on this machine: a real one there and back, and a
    /// complex one; the best of `repeats` runs. For the table of `TransformCost`.
    static std::pair<double, double> MeasureLine(int length, int repeats);

    /// Transforms a plane of at most the plan's size, padded with zeros. Positions wrap around the plan's size, so a
    /// kernel is simply a plane that lies about (0, 0).
    void Forward(const FloatPlane& plane, Spectrum& spectrum);
    void Forward(const PlaneRows& plane, Spectrum& spectrum);

    /// Takes each row of a result (its y and its values from the left of the result's rectangle on); the values are
    /// gone once it returns.
    using RowFunction = std::function<void(int y, const float* values)>;

    /// Fills `result`, of at most the plan's size, with the convolution of the two planes that were transformed.
    void BackwardProduct(const Spectrum& a, const Spectrum& b, FloatPlane& result);

    /// The same over `rect`, handing each row of the result to `row` in place of storing it.
    void BackwardProduct(const Spectrum& a, const Spectrum& b, const IntRect& rect, const RowFunction& row);

    /// `Forward` of `plane` and then `BackwardProduct` with `kernel` over `rect`, to the same bits, without the
    /// plane's spectrum: each strip of its columns goes on from its transform to the product and back at once.
    void Convolve(const PlaneRows& plane, const Spectrum& kernel, const IntRect& rect, const RowFunction& row);

    /// `Convolve` in two halves, to the same bits: the rows of `plane`, which need no kernel, and then the rest, by the
    /// same plan with no other call between.
    void TakeRows(const PlaneRows& plane);
    void ConvolveTakenRows(const Spectrum& kernel, const IntRect& rect, const RowFunction& row);

    /// A kernel's spectrum, by which `ConvolveEach` brings a plane back over `rect`, handing each row to `row`.
    struct Product {
        const Spectrum* kernel;
        IntRect rect;
        RowFunction row;
    };

    /// `Convolve` of one plane by each of several kernels, to the bits of one call for each, one after another:
    /// the plane's rows are transformed once, and each strip of its columns goes on from its transform to every
    /// kernel and back at once, so that no spectrum of the plane is stored.
    void ConvolveEach(const PlaneRows& plane, std::span<const Product> products);

    /// Whether the work memory that `ConvolveEach` takes beyond `Convolve` for products over `rects`, a strip of
    /// results for each and rows of their own for those whose results do not fit into the plan's halfway state
    /// beside those before them, is no more than a spectrum of the plane.
    bool ConvolvesEachWithinASpectrum(std::span<const IntRect> rects) const;

private:
    struct LinePlans;
    static const LinePlans& PlansFor(int length);

    /// The work memory for one call: the halfway state, row by row; a line; and a few columns, so that each cache line
    /// of the row spectra is visited once, and their results.
    struct Work {
        std::complex<float>* rowSpectra;
        std::complex<float>* line;
        std::complex<float>* strip;
        std::complex<float>* results;
    };
    Work GetWork(int resultStrips = 1);
    /// For each of `rects`, the first row of the halfway state that takes its results in `ConvolveEach`, or -1 for one
    /// that takes rows of its own.
    std::vector<int> ResultRows(std::span<const IntRect> rects) const;
    std::complex<float>* RowSpectrum(const Work& work, int index) const;

    /// The rows of `plane` into the row spectra, one for each of its rows.
    void TransformRows(const PlaneRows& plane, const Work& work) const;
    /// Columns `first` on of the row spectra of `rows`, which wrap around the height, into the strip.
    void GatherColumns(const IntRect& rows, int first, const Work& work) const;
    /// The reverse, from `strip`.
    void ScatterColumns(const std::complex<float>* strip, const IntRect& rows, int first, const Work& work) const;
    /// The row spectra of `rect` back to its rows, each handed to `row`.
    void TransformRowsBack(const IntRect& rect, const Work& work, const RowFunction& row) const;

    int m_width;
    int m_height;
    int m_columns;       ///< Of a spectrum, which is stored column by column.
    IntRect m_takenRows; ///< Of the plane that `TakeRows` transformed.
    const LinePlans& m_rowPlans;
    const LinePlans& m_columnPlans;
    std::unique_ptr<Scratch> m_ownScratch;
    Scratch* m_scratch;
};
