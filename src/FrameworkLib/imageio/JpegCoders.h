#pragma once

// The libjpeg objects that the JPEG reader and writer share: decoders and encoders whose errors are exceptions.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/JpegRestarts.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>

inline constexpr int kExifMarker = JPEG_APP0 + 1;
inline constexpr int kIccMarker = JPEG_APP0 + 2;
inline constexpr int kRgbComponents = 3;

/// Whatever error libjpeg raises.
class LibjpegException : public std::exception {};

/// The coded pixels end, or go wrong, before the picture does, in a decoder that stops there.
class DamagedPixels : public LibjpegException {};

/// The most pixels that the header of a damaged file may ask for. libjpeg fills what is missing with grey, which for a
/// header beyond this would take gigabytes for a file of a few bytes; no camera makes such a picture.
inline constexpr std::int64_t kLargestDamagedPicture = std::int64_t{kLargestDamagedMegapixels} * 1'000'000;

/// Turns libjpeg's errors into exceptions. Its warnings, that the coded pixels are damaged or end early, let decoding
/// go on as libjpeg sees fit, with grey where pixels are missing; unless it is to stop at the first sign that the
/// pixels end before the picture does.
struct ErrorManager : jpeg_error_mgr {
    ErrorManager()
    {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr) { throw LibjpegException(); };
        emit_message = [](j_common_ptr codec, int) {
            auto& errors = *static_cast<ErrorManager*>(codec->err);
            if (!codec->is_decompressor)
                return;
            const auto& jpeg = *reinterpret_cast<j_decompress_ptr>(codec);
            // The source ran out of bytes, and libjpeg went on as if the picture ended there. A Huffman decoder meets
            // the end while it fills its bit buffer ahead of what it decodes, and says where it lacked bits below; an
            // arithmetic one reads no further than it decodes.
            if (errors.msg_code == JWRN_JPEG_EOF) {
                errors.endedEarly = true;
                if (jpeg.arith_code)
                    errors.NoteEnd(jpeg);
            }
            if (errors.msg_code != JWRN_HIT_MARKER)
                return;
            // Past a restart marker the next interval decodes again; past any other, nothing more of the scan does.
            const int marker = jpeg.unread_marker;
            if (marker >= JPEG_RST0 && marker < JPEG_RST0 + kRestartCycle)
                return;
            // The picture's own data ends there, before the picture does: as short as a file that is cut off.
            if (errors.strict)
                throw DamagedPixels();
            errors.endedEarly = true;
            errors.NoteEnd(jpeg);
        };
    }

    /// Whether the coded data ended, or broke off, before the first row of blocks of the first scan was whole: such a
    /// file holds no picture, only grey.
    bool EndedInFirstRow() const { return m_endRow == 0 && m_endScan <= 1; }

    bool strict = false;     ///< Whether damage to the pixels stops decoding.
    bool endedEarly = false; ///< Whether the coded data ended, or broke off at a marker, before the picture did.

private:
    /// Where the coded data stopped first: the row of blocks that was being decoded, and its scan.
    void NoteEnd(const jpeg_decompress_struct& jpeg)
    {
        if (m_endRow >= 0)
            return;
        m_endRow = static_cast<int>(jpeg.input_iMCU_row);
        m_endScan = jpeg.input_scan_number;
    }

    int m_endRow = -1; ///< -1 while the data has not stopped.
    int m_endScan = 0;
};

/// Reads a JPEG from memory, or from a source of its own.
class Decompressor : public jpeg_decompress_struct {
public:
    Decompressor() : jpeg_decompress_struct{}
    {
        err = &m_errors;
        jpeg_create_decompress(this);
    }
    ~Decompressor() { jpeg_destroy_decompress(this); }
    Decompressor(const Decompressor&) = delete;

    /// `bytes` must outlive the object.
    bool ReadHeader(const QByteArray& bytes)
    {
        try {
            jpeg_mem_src(this, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
            jpeg_save_markers(this, kExifMarker, 0xFFFF);
            jpeg_save_markers(this, kIccMarker, 0xFFFF);
            return jpeg_read_header(this, TRUE) == JPEG_HEADER_OK;
        } catch (const LibjpegException&) {
            return false;
        }
    }

    /// Reads from `source`, which must outlive the object, and keeps none of the metadata.
    bool ReadHeader(jpeg_source_mgr& source)
    {
        try {
            src = &source;
            return jpeg_read_header(this, TRUE) == JPEG_HEADER_OK;
        } catch (const LibjpegException&) {
            return false;
        }
    }

    /// Whether the header, which has been read, asks for more pixels than a damaged file may have.
    bool IsLargerThanDamagedMayBe() const { return std::int64_t{image_width} * image_height > kLargestDamagedPicture; }

    /// Whether damage to the pixels stops decoding, with `DamagedPixels`.
    void StopAtDamage(bool stop) { m_errors.strict = stop; }

    /// Whether the decoder has needed more bytes than the file has, or than the picture's data before a marker.
    bool EndedEarly() const { return m_errors.endedEarly; }

    /// Whether not one row of blocks could be decoded before the coded data ended or broke off.
    bool EndedInFirstRow() const { return m_errors.EndedInFirstRow(); }

    bool IsColour() const
    {
        return jpeg_color_space != JCS_GRAYSCALE && jpeg_color_space != JCS_CMYK && jpeg_color_space != JCS_YCCK;
    }

    /// Empty when the pieces are missing or inconsistent.
    std::vector<unsigned char> Profile()
    {
        JOCTET* bytes = nullptr;
        unsigned size = 0;
        jpeg_read_icc_profile(this, &bytes, &size);
        const std::unique_ptr<JOCTET, decltype(&std::free)> owner(bytes, std::free);
        return {bytes, bytes + size};
    }

    void ChooseScale(int width, int height)
    {
        constexpr int kEighths = 8;
        const bool unscaled = (width == ImageIO2::kFullSize && height == ImageIO2::kFullSize) ||
                              (width == static_cast<int>(image_width) && height == static_cast<int>(image_height));
        dct_method = unscaled ? JDCT_FLOAT : JDCT_IFAST;
        if (unscaled)
            return;
        const float wantedHeight = static_cast<float>(height) + (width == 1 || height == 1 ? 1 : 0);
        const float ratio = std::max(static_cast<float>(width) / image_width, wantedHeight / image_height);
        scale_num = static_cast<unsigned>(std::clamp<float>(std::ceil(ratio * kEighths), 1, 2 * kEighths));
        scale_denom = kEighths;
    }

private:
    ErrorManager m_errors;
};

/// Writes into a byte array that grows as needed.
class Compressor : public jpeg_compress_struct {
public:
    explicit Compressor(QByteArray& out) : jpeg_compress_struct{}
    {
        err = &m_errors;
        jpeg_create_compress(this);
        client_data = &out;
        dest = &m_destination;
        m_destination.init_destination = [](j_compress_ptr codec) { Grow(codec); };
        m_destination.empty_output_buffer = Grow;
        m_destination.term_destination = [](j_compress_ptr codec) {
            static_cast<QByteArray*>(codec->client_data)->chop(static_cast<int>(codec->dest->free_in_buffer));
        };
    }
    ~Compressor() { jpeg_destroy_compress(this); }
    Compressor(const Compressor&) = delete;

private:
    static boolean Grow(j_compress_ptr codec)
    {
        constexpr int kChunk = 1 << 18;
        QByteArray& bytes = *static_cast<QByteArray*>(codec->client_data);
        if (bytes.size() > std::numeric_limits<int>::max() - kChunk)
            throw std::bad_alloc();
        bytes.resize(bytes.size() + kChunk);
        codec->dest->next_output_byte = reinterpret_cast<JOCTET*>(bytes.end() - kChunk);
        codec->dest->free_in_buffer = kChunk;
        return TRUE;
    }

    ErrorManager m_errors;
    jpeg_destination_mgr m_destination{};
};
