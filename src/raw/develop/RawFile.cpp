#include "raw/develop/RawFile.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "raw/develop/PlainSampleRead.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <libraw.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <system_error>

namespace {

/// Larger files are read without LibRaw's buffering.
constexpr INT64 kMaxBufferedFileBytes = 262'144'000;

/// The values of `filters` that stand for patterns too large to pack into it.
constexpr unsigned kIrregularFilters = 1;
constexpr unsigned kXTransFilters = 9;

constexpr std::string_view kIrregularPattern[] = {
    "2113232032301210", "0302013101120332", "2332311331212003", "0101020220301321",
    "3112010213130130", "2003323120203221", "2331212121123001", "1002300303032123",
    "2331121032302313", "1020303201120102", "0113322113302132", "2320013020123010",
    "1312323202011030", "0203100113323221", "2132312103020202", "0310020321311313"};

template <std::size_t Size>
std::string TextOf(const char (&field)[Size])
{
    return {field, strnlen(field, Size - 1)};
}

RawFileInfo ReadInfo(LibRaw& raw)
{
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    return {TextOf(raw.imgdata.idata.make),
            TextOf(raw.imgdata.idata.model),
            {sizes.raw_width, sizes.raw_height},
            {sizes.width, sizes.height},
            {sizes.left_margin, sizes.top_margin},
            sizes.flip,
            raw.is_fuji_rotated(),
            raw.get_internal_data_pointer()->unpacker_data.fuji_layout != 0,
            raw.imgdata.other.iso_speed,
            raw.imgdata.other.focal_len};
}

RawColorKind ColourKindOf(const libraw_iparams_t& data)
{
    const std::string letters = TextOf(data.cdesc);
    if (letters == "RGBG")
        return RawColorKind::ThreeColorMosaic;
    return letters == "GMCY" ? RawColorKind::FourColorMosaic : RawColorKind::Unsupported;
}

CfaPattern PatternOf(const libraw_iparams_t& data)
{
    if (data.filters == kIrregularFilters)
        return CfaPattern::Generate(CfaPattern::kMaxSize, [](int y, int x) { return kIrregularPattern[y][x] - '0'; });
    if (data.filters == kXTransFilters)
        return CfaPattern::Generate(CfaPattern::kXTransSize, [&](int y, int x) { return data.xtrans[y][x]; });
    return BuildCfaPattern(data.filters,
                           ColourKindOf(data) == RawColorKind::FourColorMosaic ? CfaPattern::kFourColorSize : 4);
}

/// LibRaw splits the black level into a common part, one for each channel and a repeating pattern.
float MeanBlackLevel(const libraw_colordata_t& colour, int channelCount)
{
    constexpr std::size_t kPatternStart = 6;
    const auto mean = [](const unsigned* first, std::size_t count) {
        return count == 0 ? 0 : std::accumulate(first, first + count, 0.0) / static_cast<double>(count);
    };
    const std::size_t patternSize =
        std::min(std::size_t{colour.cblack[4]} * colour.cblack[5], std::size(colour.cblack) - kPatternStart);
    return static_cast<float>(colour.black + mean(colour.cblack, channelCount) +
                              mean(colour.cblack + kPatternStart, patternSize));
}

template <int Rows, int Columns>
RawMatrix<float, Rows, Columns> MatrixOf(const float (&rows)[Rows][Columns])
{
    RawMatrix<float, Rows, Columns> matrix;
    std::memcpy(matrix.values.data(), rows, sizeof rows);
    return matrix;
}

/// From LibRaw's table of cameras; for a DNG of a camera that is not in it, the file's own.
CameraMatrix DaylightMatrixOf(const libraw_colordata_t& colour)
{
    const bool daylightFirst = colour.dng_color[0].illuminant == LIBRAW_WBI_D65;
    for (const CameraMatrix& matrix :
         {MatrixOf(colour.cam_xyz), MatrixOf(colour.dng_color[daylightFirst ? 0 : 1].colormatrix),
          MatrixOf(colour.dng_color[daylightFirst ? 1 : 0].colormatrix)}) {
        if (matrix != CameraMatrix{})
            return matrix;
    }
    return {};
}

OVImageBuffer ViewOf(void* samples, int components, Vector2<int> size, int rowBytes)
{
    return {PixelOrganization(ColorModel::Data, components), IntRect({0, 0}, size), 2, samples, rowBytes};
}

int OutputColourFor(ColorSpaceId space)
{
    switch (space) {
    case ColorSpaceId::AdobeRGB:
        return 2;
    case ColorSpaceId::WideGamutRGB:
        return 3;
    case ColorSpaceId::ProPhotoRGB:
        return 4;
    default:
        return 1;
    }
}

IccProfileBytes OutputProfileOf(LibRaw& raw)
{
    constexpr quint32 kMaxBytes = 9999;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.get_internal_data_pointer()->output_data.oprof);
    const quint32 size = bytes ? qFromBigEndian<quint32>(bytes) : 0;
    if (size == 0 || size > kMaxBytes)
        return nullptr;
    return std::make_shared<const std::vector<unsigned char>>(bytes, bytes + size);
}

/// A file as LibRaw reads it, counting the reads that find nothing because they start at the file's end. A read that
/// finds only part of what it asks for is not counted: some decoders read whole blocks, which a file may end within.
template <typename Stream>
class CountingStream final : public Stream {
public:
    CountingStream(const char* name, int& readsPastEnd) : Stream(name), m_readsPastEnd(readsPastEnd) {}

    int read(void* data, size_t size, size_t count) override
    {
        const int items = Stream::read(data, size, count);
        if (items == 0 && size > 0 && count > 0)
            ++m_readsPastEnd;
        return items;
    }

    int get_char() override
    {
        const int c = Stream::get_char();
        if (c == EOF)
            ++m_readsPastEnd;
        return c;
    }

private:
    int& m_readsPastEnd;
};

/// LibRaw 0.20 writes without end when it meets a pattern of 36 sites that was not announced as 6 x 6. It shows every
/// tag here first, and turns the exception into an error code.
void RefuseUnannouncedPattern(void* raw, int tag, int, int count, unsigned, void*, INT64)
{
    constexpr int kCfaPatternTag = 33422;
    constexpr int kKodakPatternTag = 64777;
    const int number = tag & 0xFFFF;
    const bool announced = static_cast<LibRaw*>(raw)->imgdata.idata.filters == kXTransFilters;
    if (count == CfaPattern::kXTransSize * CfaPattern::kXTransSize &&
        (number == kKodakPatternTag || (number == kCfaPatternTag && !announced)))
        throw LIBRAW_EXCEPTION_IO_CORRUPT;
}

} // namespace

/// LibRaw, with a question that its interface leaves out.
class RawDecoder : public LibRaw {
public:
    using LibRaw::LibRaw;

    /// Whether the file's preview would be unpacked as a JPEG. LibRaw 0.20 overruns its buffer on some damaged
    /// previews of the other kinds, which are never shown anyway.
    bool HasJpegPreview() const { return write_thumb == &RawDecoder::jpeg_thumb; }

    /// Whether the headers name a preview at all: neither where it lies nor how long it is.
    bool HasNoPreview() const
    {
        return libraw_internal_data.internal_data.toffset == 0 && imgdata.thumbnail.tlength == 0;
    }

    /// Where the mosaic lies when LibRaw would read it as 16-bit samples, one row after the other from the first, and
    /// do nothing to them but look them up in its curve; nothing for any other file.
    std::optional<PlainSampleLayout> PlainLayout();
};

std::optional<PlainSampleLayout> RawDecoder::PlainLayout()
{
    libraw_decoder_info_t decoder{};
    if (get_decoder_info(&decoder) != LIBRAW_SUCCESS || !decoder.decoder_name ||
        std::string_view(decoder.decoder_name) != "packed_dng_load_raw()")
        return std::nullopt;

    const unpacker_data_t& unpacker = libraw_internal_data.unpacker_data;
    const libraw_image_sizes_t& sizes = imgdata.sizes;
    const bool plain = unpacker.tiff_bps == 16 && unpacker.tiff_samples == 1 && unpacker.tile_length >= INT_MAX &&
                       unpacker.meta_length == 0 && imgdata.params.shot_select == 0 &&
                       (unpacker.dng_frames[0] & 0xFF) == 0 && imgdata.idata.filters != 0 && !is_floating_point() &&
                       sizes.raw_width >= sizes.width + sizes.left_margin &&
                       sizes.raw_height >= sizes.height + sizes.top_margin && sizes.mask[0][3] <= 0 &&
                       (unpacker.order == 0x4949 || unpacker.order == 0x4D4D);
    if (!plain)
        return std::nullopt;

    // The sensor's directory, whose strips must follow one another, since LibRaw reads them as one.
    const auto count = std::min<unsigned>(libraw_internal_data.identify_data.tiff_nifds, LIBRAW_IFD_MAXCOUNT);
    const auto ifd = std::find_if(tiff_ifd, tiff_ifd + count,
                                  [&](const tiff_ifd_t& entry) { return entry.offset == unpacker.data_offset; });
    if (ifd == tiff_ifd + count || ifd->sample_format == 3 || ifd->lineartable_len != 0 || ifd->opcode2_offset != 0)
        return std::nullopt;
    if (ifd->strip_offsets_count > 1 &&
        (!ifd->strip_offsets || !ifd->strip_byte_counts || ifd->strip_byte_counts_count < ifd->strip_offsets_count))
        return std::nullopt;
    for (int strip = 1; strip < ifd->strip_offsets_count; ++strip) {
        if (ifd->strip_offsets[strip] !=
            std::int64_t{ifd->strip_offsets[strip - 1]} + ifd->strip_byte_counts[strip - 1])
            return std::nullopt;
    }
    return PlainSampleLayout{unpacker.data_offset, unpacker.order == 0x4D4D};
}

namespace {

/// Where plainly stored samples lie, when the file holds all of them; nothing when LibRaw must read them.
std::optional<PlainSampleLayout> WholePlainLayout(RawDecoder& raw, const RawFileInfo& info, const QString& path)
{
    const std::optional<PlainSampleLayout> layout = raw.PlainLayout();
    if (!layout)
        return std::nullopt;
    // A file too short for its sizes is left to LibRaw, which tells that it is.
    const auto count = static_cast<std::size_t>(info.rawSize.x) * static_cast<std::size_t>(info.rawSize.y);
    const auto bytes = static_cast<std::int64_t>(count * sizeof(std::uint16_t));
    if (count == 0 || layout->offset < 0 || QFileInfo(path).size() - layout->offset < bytes)
        return std::nullopt;
    return layout;
}

} // namespace

RawFile::RawFile()
    : m_raw(std::make_unique<RawDecoder>(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK))
{
    m_raw->set_exifparser_handler(RefuseUnannouncedPattern, static_cast<LibRaw*>(m_raw.get()));
}

RawFile::~RawFile()
{
    WaitForSamples();
}

bool RawFile::Advance(int libRawResult, State next)
{
    if (libRawResult != LIBRAW_SUCCESS) {
        Release();
        return false;
    }
    m_state = next;
    m_info = ReadInfo(*m_raw);
    return true;
}

bool RawFile::Open(const QString& path)
{
    WaitForSamples();
    m_path = path;
    m_raw->recycle();
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo(path).size() > kMaxBufferedFileBytes)
        m_stream = std::make_unique<CountingStream<LibRaw_bigfile_datastream>>(name.constData(), m_readsPastEnd);
    else
        m_stream = std::make_unique<CountingStream<LibRaw_file_datastream>>(name.constData(), m_readsPastEnd);
    return Advance(m_raw->open_datastream(m_stream.get()), State::Open);
}

bool RawFile::Unpack(int bandCount)
{
    return UnpackSamples(bandCount, false);
}

bool RawFile::UnpackInBackground(int bandCount)
{
    return UnpackSamples(bandCount, true);
}

bool RawFile::FinishUnpack()
{
    if (WaitForSamples())
        return true;
    Release();
    return false;
}

bool RawFile::UnpackSamples(int bandCount, bool inBackground)
{
    if (m_state == State::Closed && !Open(m_path))
        return false;
    if (m_state == State::Unpacked)
        return true;
    if (bandCount > 0 && ReadPlainSamples(bandCount, inBackground)) {
        m_state = State::Unpacked;
        return true;
    }
    // Some of LibRaw's decoders go on with zeros where a file cut short has no more data, such as the tiles of a DNG
    // that lie beyond its end: such a picture is partly missing, and taken as unreadable.
    m_readsPastEnd = 0;
    const int result = m_raw->unpack();
    return Advance(result == LIBRAW_SUCCESS && m_readsPastEnd > 0 ? LIBRAW_DATA_ERROR : result, State::Unpacked);
}

bool RawFile::CanUnpack(int bandCount)
{
    if (m_state == State::Open && WholePlainLayout(*m_raw, m_info, m_path))
        return true;
    return Unpack(bandCount);
}

bool RawFile::ReadPlainSamples(int bandCount, bool inBackground)
{
    const std::optional<PlainSampleLayout> layout = WholePlainLayout(*m_raw, m_info, m_path);
    if (!layout)
        return false;
    const auto count = static_cast<std::size_t>(m_info.rawSize.x) * static_cast<std::size_t>(m_info.rawSize.y);
    m_samples = std::make_unique_for_overwrite<std::uint16_t[]>(count);
    AdviseHugePages(m_samples.get(), count * sizeof(std::uint16_t));
    const std::span<const std::uint16_t> curve = m_raw->imgdata.color.curve;
    const std::span<std::uint16_t> samples(m_samples.get(), count);
    if (inBackground) {
        // Both spans stay valid until the read is waited for: every call that frees them waits first.
        try {
            m_pendingRead =
                std::async(std::launch::async, [path = m_path, layout = *layout, curve, samples, bandCount] {
                    return ::ReadPlainSamples(path, layout, curve, samples, bandCount);
                });
            return true;
        } catch (const std::system_error&) {
            // Without a thread to read on, the caller reads.
        }
    }
    if (!::ReadPlainSamples(m_path, *layout, curve, samples, bandCount)) {
        m_samples.reset();
        return false;
    }
    return true;
}

bool RawFile::WaitForSamples()
{
    if (!m_pendingRead.valid())
        return true;
    try {
        return m_pendingRead.get();
    } catch (const std::system_error&) {
        return false; // The read could not start its threads.
    }
}

void RawFile::Release()
{
    WaitForSamples();
    m_raw->recycle();
    m_samples.reset();
    m_state = State::Closed;
}

std::optional<RawSensorData> RawFile::SensorData() const
{
    const libraw_data_t& data = m_raw->imgdata;
    const int components = data.rawdata.raw_image || m_samples ? 1 : 4;
    void* samples = m_samples         ? m_samples.get()
                    : components == 1 ? static_cast<void*>(data.rawdata.raw_image)
                                      : data.rawdata.color4_image;
    if (m_state != State::Unpacked || !samples || data.idata.colors == 1)
        return std::nullopt;

    // Some decoders of four components store the visible part alone.
    const int rowBytes = m_samples ? m_info.rawSize.x * 2 : static_cast<int>(data.sizes.raw_pitch);
    const bool wholeRows = rowBytes >= m_info.rawSize.x * components * 2;
    const Vector2<int> stored(std::min(m_info.rawSize.x, rowBytes / (components * 2)),
                              wholeRows ? m_info.rawSize.y : std::min(m_info.rawSize.y, m_info.size.y));
    const auto& multipliers = data.color.cam_mul;
    return RawSensorData{ViewOf(samples, components, stored, rowBytes),
                         PatternOf(data.idata),
                         ColourKindOf(data.idata),
                         MeanBlackLevel(data.color, components == 1 && data.idata.filters != kXTransFilters ? 4 : 3),
                         static_cast<float>(data.color.maximum),
                         DaylightMatrixOf(data.color),
                         MatrixOf(data.color.rgb_cam),
                         {multipliers[0], multipliers[1], multipliers[2], multipliers[3]}};
}

QByteArray RawFile::EmbeddedJpeg(Vector2<int>* statedSize) const
{
    // A file whose headers name no preview has none to unpack, whichever reader asks.
    if (m_state != State::Closed && m_raw->HasNoPreview())
        return {};
    // A damaged preview can make LibRaw drop everything it holds, so the preview gets a reader of its own.
    RawFile reader;
    if (!reader.Open(m_path) || !reader.m_raw->HasJpegPreview() || reader.m_raw->unpack_thumb() != LIBRAW_SUCCESS)
        return {};
    const libraw_thumbnail_t& thumbnail = reader.m_raw->imgdata.thumbnail;
    if (thumbnail.tformat != LIBRAW_THUMBNAIL_JPEG || !thumbnail.thumb)
        return {};
    if (statedSize)
        *statedSize = {thumbnail.twidth, thumbnail.theight};
    return {thumbnail.thumb, static_cast<int>(thumbnail.tlength)};
}

std::optional<RawProcessedImage> RawFile::Process(ColorSpaceId space)
{
    libraw_data_t& data = m_raw->imgdata;
    data.params.output_color = OutputColourFor(space);
    // The profile that LibRaw makes describes the power that the develop encodes its linear pixels with.
    data.params.gamm[0] = static_cast<float>(1 / 2.2);
    data.params.gamm[1] = 0;
    WaitForSamples();
    if (m_samples) {
        // LibRaw processes only what it read itself.
        m_samples.reset();
        if (m_raw->unpack() != LIBRAW_SUCCESS) {
            Release();
            return std::nullopt;
        }
    }
    if (m_state != State::Unpacked || m_raw->dcraw_process() != LIBRAW_SUCCESS || !data.image) {
        Release();
        return std::nullopt;
    }
    const int rowBytes = data.sizes.width * static_cast<int>(sizeof *data.image);
    return RawProcessedImage{ViewOf(data.image, 4, {data.sizes.width, data.sizes.height}, rowBytes),
                             data.idata.colors == 1, data.sizes.flip, OutputProfileOf(*m_raw)};
}
