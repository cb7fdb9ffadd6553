#include "FrameworkLib/imageio/JpegCodec.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/imageio/JpegCoders.h"
#include "FrameworkLib/imageio/JpegRestarts.h"
#include "FrameworkLib/imageio/JpegRowStarts.h"
#include "FrameworkLib/imageio/PagesBroughtIn.h"
#include "ovlib/system/HandOver.h"

#include <QRunnable>
#include <QThreadPool>
#include <QtEndian>

#include <exiv2/easyaccess.hpp>
#include <exiv2/exif.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

namespace {

struct ExifFacts {
    int orientation = 0;
    ColorSpaceId colorSpace = ColorSpaceId::SRGB;
};

ExifFacts ParseExif(const unsigned char* data, std::size_t size)
{
    constexpr long kAdobeRgb = 2;
    InitializeExiv2();
    ExifFacts facts;
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, data, static_cast<std::uint32_t>(size));
        const auto valueOf = [&](Exiv2::ExifData::const_iterator entry) {
            return entry != exif.end() && entry->count() > 0 ? entry->toLong() : 0;
        };
        facts.orientation = MapExifOrientation(valueOf(Exiv2::orientation(exif)));
        if (valueOf(exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace"))) == kAdobeRgb)
            facts.colorSpace = ColorSpaceId::AdobeRGB;
    } catch (const std::exception&) {
        // The picture is good without its Exif data.
    }
    return facts;
}

/// The orientation and colour space that the Exif data of the kept markers give.
ExifFacts ExifOf(const jpeg_decompress_struct& jpeg)
{
    constexpr std::string_view kSignature("Exif\0\0", 6);
    for (jpeg_saved_marker_ptr marker = jpeg.marker_list; marker; marker = marker->next) {
        const std::string_view data(reinterpret_cast<const char*>(marker->data), marker->data_length);
        if (marker->marker == kExifMarker && data.starts_with(kSignature))
            return ParseExif(marker->data + kSignature.size(), marker->data_length - kSignature.size());
    }
    return {};
}

/// Brings in the pages of a fresh picture on the other cores while the decoder, on this one, fills it from the top.
/// Where the system cannot populate, the pages are touched before the decoder starts.
class PicturePages {
public:
    explicit PicturePages(OVImageBuffer& image) : m_pages(image.data, image.ByteCount())
    {
        constexpr std::size_t kSmallestWorthIt = std::size_t{16} << 20;
        if (!m_pages.Populates() && image.ByteCount() >= kSmallestWorthIt)
            FaultInPages(image);
    }

private:
    PagesBroughtIn m_pages;
};

/// Rows in a band handed to a sink: a multiple of every sampling's block height, and small enough that the bands in
/// work stay in the caches. Parts of a picture decoded at once start on a band's first row.
constexpr int kSinkBandRows = 64;

/// Decoders that share a large picture at most when each one but the first must get through the coded data of the
/// rows above its own, which costs this share of decoding them; a fourth would gain little for its processor time.
constexpr int kMostSkippingParts = 3;
constexpr double kSkipCost = 0.62;
/// Decoders that share a picture at most when they can start at restart markers, or at rows of blocks that a reading
/// of the codes finds. Each needs a core for itself and about one for converting its rows.
constexpr int kMostRestartingParts = 8;
/// What reading the codes of a row costs, as a share of decoding it.
constexpr double kFindCost = 0.45;
/// A start is looked for from these rows of blocks above where a part would best start, down to where the next part's
/// is looked for: about one row in eight is one where a decoder can start.
constexpr int kFindAbove = 6;
/// Below this, the threads would take longer to start than the decode takes.
constexpr std::int64_t kSmallestSplit = std::int64_t{1} << 20;

/// Reads the header from `bytes` and sets the decoder up for the output asked for; a result when the file cannot be
/// decoded so.
std::optional<ReadImageResult> Prepare(Decompressor& jpeg, bool headerRead, int width, int height, bool greyAsColour,
                                       JpegDamage damage)
{
    if (!headerRead)
        return ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::HeaderUnreadable);
    jpeg.StopAtDamage(damage == JpegDamage::Fails || jpeg.IsLargerThanDamagedMayBe());
    if (greyAsColour && jpeg.jpeg_color_space == JCS_GRAYSCALE)
        jpeg.out_color_space = JCS_RGB;
    else if (!jpeg.IsColour())
        return ReadImageResult::Refused(jpeg.jpeg_color_space == JCS_GRAYSCALE ? RefusedKind::Greyscale
                                                                               : RefusedKind::Cmyk,
                                        ReadFailInfo::UnsupportedColorModel);
    jpeg.ChooseScale(width, height);
    return std::nullopt;
}

/// A share of the rows, on a decoder of its own but for the first.
struct Part {
    int start = 0; ///< The first row that its decoder makes.
    int keep = 0;  ///< The first row that it keeps; those above it are there for the upsampling of this one.
    int end = 0;
    std::string_view coded; ///< From its restart marker; empty when its decoder passes over the rows above instead.
    /// Which start of the finder's it takes, when it is looked for; `start` and `keep` are then where it is looked
    /// for first. Where none is found, the part above it decodes its rows.
    int found = -1;
};

/// Shares of the rows for `count` parts, each but the first starting when a reading at `cost` of decoding a row has
/// reached it, so that all end together: part k, keeping from a_k, ends at a_k + T - s a_k, where s is the cost; so
/// the starts are a_k = T (1 - r^k) / s with r = 1 - s, and the last ends at the bottom.
std::vector<double> Shares(int count, double cost)
{
    std::vector<double> shares;
    for (int k = 1; k < count; ++k)
        shares.push_back((1 - std::pow(1 - cost, k)) / (1 - std::pow(1 - cost, count)));
    return shares;
}

/// How `jpeg`'s rows are shared among decoders that run at once. Where the file has restart markers at the starts of
/// rows of blocks, each part starts at one, a row of blocks above its own rows. Without them, `finder` reads the codes
/// from the top on a thread of its own and each part starts, in the same way, at a row of blocks that it finds, as
/// soon as it has found it; where the finder does not follow the file's coding, each part passes over the rows above
/// instead. A part ends where the one below it keeps from. One part where the picture is small, where the pool is
/// busy (the other cores are better used there), and where a part could not start without decoding all that is above
/// it: a progressive file, or one whose components come in scans of their own. `restarts` gets where the coded data
/// begins and the frame's height is held, and the restart markers that the parts start from.
std::vector<Part> PlanParts(Decompressor& jpeg, const QByteArray& bytes, int partCount, RestartRows& restarts,
                            std::unique_ptr<CodedRowFinder>& finder)
{
    const int height = static_cast<int>(jpeg.output_height);
    const QThreadPool& pool = *QThreadPool::globalInstance();
    const int idle = pool.maxThreadCount() - pool.activeThreadCount();
    const bool unscaled = jpeg.scale_num == jpeg.scale_denom;
    if (partCount < 2 || idle < 2 || !unscaled || std::int64_t{jpeg.output_width} * height < kSmallestSplit ||
        jpeg_has_multiple_scans(&jpeg))
        return {{0, 0, height, {}}};

    restarts = FindRestartRows(jpeg, bytes);
    std::vector<Part> parts{{0, 0, height, {}}};
    const int rowsPerMcuRow = jpeg.max_v_samp_factor * jpeg.min_DCT_scaled_size;
    if (!restarts.starts.empty()) {
        const int count = std::min({partCount, idle, kMostRestartingParts});
        auto next = restarts.starts.begin();
        for (int k = 1; k < count; ++k) {
            const int wanted = static_cast<int>(std::int64_t{height} * k / count);
            next = std::find_if(next, restarts.starts.end(), [&](const auto& start) { return start.first >= wanted; });
            if (next == restarts.starts.end() || next->first + rowsPerMcuRow >= height)
                break;
            parts.back().end = next->first + rowsPerMcuRow;
            parts.push_back({next->first, next->first + rowsPerMcuRow, height, next->second});
            ++next;
        }
        return parts;
    }

    // Without restart markers, a reading of the codes on a thread of its own finds rows where the parts can start.
    const std::size_t codedStart =
        static_cast<std::size_t>(jpeg.src->next_input_byte - reinterpret_cast<const JOCTET*>(bytes.constData()));
    const int heightAt = FrameHeightAt(bytes, codedStart);
    if (heightAt > 0 && idle > 2)
        finder = CodedRowFinder::For(jpeg, bytes);
    if (finder) {
        const int count = std::min({partCount, idle - 1, kMostRestartingParts});
        const int rows = finder->Rows();
        std::vector<int> from;
        for (const double share : Shares(count, kFindCost)) {
            const int row = static_cast<int>(std::lround(share * rows)) - kFindAbove;
            if (row < 1 || (!from.empty() && row <= from.back()))
                continue;
            if (row + 1 >= rows)
                break;
            parts.back().end = (row + 1) * rowsPerMcuRow;
            parts.push_back(
                {row * rowsPerMcuRow, (row + 1) * rowsPerMcuRow, height, {}, static_cast<int>(from.size())});
            from.push_back(row);
        }
        if (from.empty()) {
            finder.reset();
        } else {
            finder->Seek(std::move(from));
            restarts.codedStart = static_cast<int>(codedStart);
            restarts.heightAt = heightAt;
            return parts;
        }
    }

    // Otherwise the parts pass over the rows above their own.
    const int count = std::min({partCount, idle, kMostSkippingParts});
    for (const double share : Shares(count, kSkipCost)) {
        const int start = static_cast<int>(std::lround(share * height / kSinkBandRows)) * kSinkBandRows;
        if (start > parts.back().keep && start < height) {
            parts.back().end = start;
            parts.push_back({start, start, height, {}});
        }
    }
    return parts;
}

/// Where the rows go: the bands of a sink, or else one picture.
struct RowTarget {
    RowBandSink* sink = nullptr;
    OVImageBuffer* picture = nullptr;
};

/// Decodes the output rows from `top` to `bottom` of `rect`, which `jpeg` has reached, band by band. Nothing when it
/// stops because `stop` is set.
std::optional<ReadImageResult> DecodeSpan(Decompressor& jpeg, const IntRect& rect, int top, int bottom,
                                          RowTarget target, const AbortTester* abort, const std::atomic<bool>& stop)
{
    for (int first = top; first < bottom; first += kSinkBandRows) {
        if (stop)
            return std::nullopt;
        const IntRect area(rect.left, first, rect.right, std::min(first + kSinkBandRows, bottom));
        OVImageBuffer view;
        OVImageBuffer& band = target.sink ? target.sink->BandFor(area) : (view = OVImageBuffer(*target.picture, area));
        for (int y = area.top; y < area.bottom; ++y) {
            if (ShouldStopAtRow(abort, rect, y))
                return ReadImageResult::Aborted();
            JSAMPROW row = band.At<JSAMPLE>(rect.left, y);
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        if (target.sink)
            target.sink->BandFilled(band);
    }
    return ReadImageResult::Decoded();
}

/// What the decoders of all parts share.
struct PartSetup {
    const QByteArray& bytes;
    const RestartRows& restarts;
    CodedRowFinder* finder = nullptr;
    int rowsPerMcuRow = 0;
    bool greyAsColour = false;
    JpegDamage damage = JpegDamage::Fails;
    IntRect rect;
    RowTarget target;
    const AbortTester* abort = nullptr;
};

/// Where the part that follows part `k` keeps from; the bottom where the parts below have found no start.
int NextKeep(const PartSetup& setup, const std::vector<Part>& parts, std::size_t k)
{
    for (std::size_t next = k + 1; next < parts.size(); ++next) {
        if (parts[next].found < 0)
            return parts[next].keep;
        const std::optional<CodedRowStart>& start = setup.finder->WaitFor(static_cast<std::size_t>(parts[next].found));
        if (start)
            return (start->row + 1) * setup.rowsPerMcuRow;
    }
    return setup.rect.bottom;
}

/// Decodes the rows of part `k` from `top`, which `jpeg` has reached, to where the part below it keeps from.
std::optional<ReadImageResult> DecodeToNext(Decompressor& jpeg, const PartSetup& setup, const std::vector<Part>& parts,
                                            std::size_t k, int top, const std::atomic<bool>& stop,
                                            const std::function<void()>& beforeWaiting = {})
{
    std::optional<ReadImageResult> result =
        DecodeSpan(jpeg, setup.rect, top, parts[k].end, setup.target, setup.abort, stop);
    if (k + 1 < parts.size() && parts[k + 1].found >= 0 && result && result->Succeeded()) {
        if (beforeWaiting)
            beforeWaiting();
        result = DecodeSpan(jpeg, setup.rect, parts[k].end, NextKeep(setup, parts, k), setup.target, setup.abort, stop);
    }
    return result;
}

/// Decodes the rows of part `k`, which is not the first, on a decoder of its own.
std::optional<ReadImageResult> DecodePart(const PartSetup& setup, const std::vector<Part>& parts, std::size_t k,
                                          const std::atomic<bool>& stop)
{
    Part part = parts[k];
    const CodedRowStart* found = nullptr;
    if (part.found >= 0) {
        const std::optional<CodedRowStart>& start = setup.finder->WaitFor(static_cast<std::size_t>(part.found));
        if (stop)
            return std::nullopt;
        if (!start)
            return ReadImageResult::Decoded();
        found = &*start;
        part.start = start->row * setup.rowsPerMcuRow;
        part.keep = part.start + setup.rowsPerMcuRow;
    }
    Decompressor jpeg;
    QByteArray markers;
    std::optional<SplicedSource> source;
    bool headerRead = false;
    if (part.coded.empty() && !found) {
        headerRead = jpeg.ReadHeader(setup.bytes);
    } else {
        markers = setup.bytes.left(setup.restarts.codedStart);
        qToBigEndian(static_cast<quint16>(setup.rect.bottom - part.start), markers.data() + setup.restarts.heightAt);
        if (found)
            source.emplace(markers, std::string_view(found->head.constData(), found->head.size()), found->rest);
        else
            source.emplace(markers, part.coded);
        headerRead = jpeg.ReadHeader(*source);
    }
    // At full size, as the first part is: its header tells of fewer rows than the size asked for, from which a scale
    // would otherwise be chosen.
    if (std::optional<ReadImageResult> refused =
            Prepare(jpeg, headerRead, ImageIO2::kFullSize, ImageIO2::kFullSize, setup.greyAsColour, setup.damage))
        return refused;
    jpeg_start_decompress(&jpeg);
    if (part.coded.empty() && !found) {
        if (jpeg_skip_scanlines(&jpeg, static_cast<JDIMENSION>(part.keep)) != static_cast<JDIMENSION>(part.keep))
            return ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::PixelsUnreadable);
    } else {
        std::vector<JSAMPLE> scratch(static_cast<std::size_t>(setup.rect.Width()) * kRgbComponents);
        for (int y = part.start; y < part.keep; ++y) {
            JSAMPROW row = scratch.data();
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
    }
    std::optional<ReadImageResult> result = DecodeToNext(jpeg, setup, parts, k, part.keep, stop);
    if (result)
        result->endsEarly = jpeg.EndedEarly();
    return result;
}

/// Runs `decode` and gives what it returned or threw; setting `stop` when that is no success.
template <typename Decode>
std::pair<std::optional<ReadImageResult>, std::exception_ptr> Outcome(Decode&& decode, std::atomic<bool>& stop)
{
    std::pair<std::optional<ReadImageResult>, std::exception_ptr> outcome;
    try {
        outcome.first = decode();
    } catch (...) {
        outcome.second = std::current_exception();
    }
    if (outcome.second || (outcome.first && !outcome.first->Succeeded()))
        stop = true;
    return outcome;
}

/// A part decoded on one of the pool's threads. When the pool has not begun it by the time that it is waited for, the
/// waiting thread decodes it itself, so that a busy pool holds up no read. Waits for it when it goes, unless taken
/// back.
class PooledPart final : public QRunnable {
public:
    explicit PooledPart(std::function<void()> decode) : m_decode(std::move(decode)) { setAutoDelete(false); }
    ~PooledPart() override
    {
        if (m_pool && !m_pool->tryTake(this))
            WaitForRun();
    }
    PooledPart(const PooledPart&) = delete;
    PooledPart& operator=(const PooledPart&) = delete;

    void Start(QThreadPool& pool)
    {
        MarkHandOver(this);
        pool.start(this);
        m_pool = &pool;
    }

    void run() override
    {
        MarkTakeOver(this);
        m_decode();
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_finished.notify_all();
    }

    /// Runs it on this thread unless the pool has begun it.
    void Claim()
    {
        if (m_pool && m_pool->tryTake(this)) {
            m_pool = nullptr;
            run();
        }
    }

    void Wait()
    {
        if (!m_pool)
            WaitForRun();
        else if (std::exchange(m_pool, nullptr)->tryTake(this))
            m_decode();
        else
            WaitForRun();
    }

private:
    void WaitForRun()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }

    std::function<void()> m_decode;
    QThreadPool* m_pool = nullptr; ///< While it may be queued or running there.
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
};

/// Whether the file ends before the end marker of its picture, which the coded pixels cannot hold.
bool EndsEarly(const QByteArray& bytes, const Decompressor& jpeg)
{
    constexpr std::string_view kEndMarker("\xFF\xD9", kMarkerBytes);
    const auto codedStart =
        static_cast<qsizetype>(jpeg.src->next_input_byte - reinterpret_cast<const JOCTET*>(bytes.constData()));
    return std::string_view(bytes.constData() + codedStart, static_cast<std::size_t>(bytes.size() - codedStart))
               .find(kEndMarker) == std::string_view::npos;
}

ReadImageResult DecodeRows(Decompressor& jpeg, const QByteArray& bytes, bool greyAsColour, JpegDamage damage,
                           std::shared_ptr<OVImageBuffer>& out, const AbortTester* abort, int partCount,
                           RowBandSink* sink)
{
    jpeg_calc_output_dimensions(&jpeg);
    const IntRect rect(0, 0, static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height));
    if (jpeg.out_color_space != JCS_RGB || jpeg.output_components != kRgbComponents || rect.IsEmpty())
        return ReadImageResult::Failure(ReadFailReason::UnsupportedOutput, ReadFailInfo::UnusableDecoderOutput);

    const ExifFacts exif = ExifOf(jpeg);
    PixelOrganization organization = PixelOrganization::RGB(false, exif.colorSpace);
    organization.orientation = exif.orientation;
    // A grey file's profile does not fit the colour that it is decoded to.
    if (jpeg.jpeg_color_space != JCS_GRAYSCALE)
        AdoptProfile(organization, jpeg.Profile());

    RestartRows restarts;
    std::unique_ptr<CodedRowFinder> finder;
    const std::vector<Part> parts = PlanParts(jpeg, bytes, partCount, restarts, finder);
    jpeg_start_decompress(&jpeg);
    PartSetup setup{bytes,        restarts, finder.get(), jpeg.max_v_samp_factor * jpeg.min_DCT_scaled_size,
                    greyAsColour, damage,   rect,         {},
                    abort};
    std::optional<PicturePages> pages;
    if (sink && sink->Begin(organization, rect, 1)) {
        setup.target.sink = sink;
    } else {
        out = std::make_shared<OVImageBuffer>(organization, rect, 1);
        setup.target.picture = out.get();
        // Not ahead of the decoder where damage would stop it: the memory of a picture of that size is taken only as
        // far as its rows are decoded.
        if (!jpeg.IsLargerThanDamagedMayBe())
            pages.emplace(*out);
    }

    // The first part on this thread, the others on the pool's. Parts that pass over the rows above their own start
    // from the bottom up, for the lowest passes over the most; parts that wait for the reading of the codes from the
    // top down, after it. Each stops soon after another fails.
    std::vector<std::pair<std::optional<ReadImageResult>, std::exception_ptr>> outcomes(parts.size());
    std::atomic<bool> stop = false;
    std::deque<PooledPart> pooled;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        pooled.emplace_back([&, k] { outcomes[k] = Outcome([&] { return DecodePart(setup, parts, k, stop); }, stop); });
    }
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::optional<PooledPart> reading;
    if (finder) {
        reading.emplace([&] { finder->Run(stop); });
        reading->Start(pool);
        for (PooledPart& part : pooled)
            part.Start(pool);
    } else {
        for (auto part = pooled.rbegin(); part != pooled.rend(); ++part)
            part->Start(pool);
    }
    outcomes[0] =
        Outcome([&] { return DecodeToNext(jpeg, setup, parts, 0, 0, stop, [&] { reading->Claim(); }); }, stop);
    if (reading)
        reading->Wait();
    for (auto part = pooled.rbegin(); part != pooled.rend(); ++part)
        part->Wait();
    // What the rows from the top would have met first.
    ReadImageResult decoded = ReadImageResult::Decoded();
    decoded.endsEarly = jpeg.EndedEarly();
    for (const auto& [result, thrown] : outcomes) {
        if (thrown)
            std::rethrow_exception(thrown);
        if (result && !result->Succeeded())
            return *result;
        decoded.endsEarly = decoded.endsEarly || (result && result->endsEarly);
    }
    // Grey alone is no picture of the file.
    if (jpeg.EndedInFirstRow())
        return ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::PixelsUnreadable);
    return decoded;
}

} // namespace

std::optional<JpegHeader> ReadJpegHeader(const QByteArray& bytes)
{
    Decompressor jpeg;
    if (!jpeg.ReadHeader(bytes))
        return std::nullopt;
    return JpegHeader{{static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height)},
                      ExifOf(jpeg).orientation};
}

ReadImageResult DecodeJpegFromMemory(const QByteArray& bytes, std::shared_ptr<OVImageBuffer>& out, int width,
                                     int height, const AbortTester* abort, bool greyAsColour, RowBandSink* sink,
                                     int partCount, JpegDamage damage)
{
    constexpr auto kPixelsUnreadable =
        ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::PixelsUnreadable);
    const ReadImageResult damaged =
        damage == JpegDamage::Fails
            ? kPixelsUnreadable
            : ReadImageResult::Refused(RefusedKind::DamagedLarge, ReadFailInfo::PixelsUnreadable);
    try {
        Decompressor jpeg;
        if (std::optional<ReadImageResult> refused =
                Prepare(jpeg, jpeg.ReadHeader(bytes), width, height, greyAsColour, damage))
            return *refused;
        // Known at once, before a single row is made, where the file ends before its end marker.
        if (damage == JpegDamage::FilledWithGrey && jpeg.IsLargerThanDamagedMayBe() && EndsEarly(bytes, jpeg))
            return damaged;
        return DecodeRows(jpeg, bytes, greyAsColour, damage, out, abort, partCount, sink);
    } catch (const DamagedPixels&) {
        return damaged;
    } catch (const LibjpegException&) {
        return kPixelsUnreadable;
    } catch (const std::bad_alloc&) {
        return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory);
    }
}
