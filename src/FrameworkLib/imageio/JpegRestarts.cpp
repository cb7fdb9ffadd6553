/*
 * Finds the places in a JPEG's coded data from which another decoder can start part of the way
 * down. `FindRestartRows` needs a decoder that has read the header from `bytes` itself and stands
 * at the first coded byte. It checks the restart markers of the whole scan before it offers any
 * start, and the starts are views into `bytes`, which must outlive them.
 */
#include "FrameworkLib/imageio/JpegRestarts.h"

#include <QtEndian>

#include <cstring>

int FrameHeightAt(const QByteArray& bytes, std::size_t codedStart)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    int heightAt = 0;
    for (std::size_t at = kMarkerBytes; at + 2 * kMarkerBytes <= codedStart && data[at] == 0xFF;) {
        const unsigned char code = data[at + 1];
        if (code == 0xFF) {
            ++at;
            continue;
        }
        // The height follows the marker (2 bytes), the segment length (2) and the sample precision
        // (1): a marker at 20 puts it at 25.
        if (code == 0xC0 || code == 0xC1)
            heightAt = static_cast<int>(at) + 5;
        // The length counts its own two bytes but not the marker's.
        at += kMarkerBytes + qFromBigEndian<quint16>(data + at + kMarkerBytes);
    }
    return heightAt;
}

RestartRows FindRestartRows(const jpeg_decompress_struct& jpeg, const QByteArray& bytes)
{
    RestartRows found;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto codedStart = static_cast<std::size_t>(jpeg.src->next_input_byte - data);
    const std::size_t interval = jpeg.restart_interval;
    // A scan of one component has rows of single blocks, which are a row of blocks of the picture when the component
    // is not subsampled.
    const bool singleBlocks = jpeg.comps_in_scan == 1 && (jpeg.max_v_samp_factor > 1 || jpeg.max_h_samp_factor > 1);
    if (interval == 0 || jpeg.comps_in_scan != jpeg.num_components || singleBlocks)
        return {};
    // Rounds up: 1000 pixels at a factor of 2 are 1015 / 16 = 63 units.
    const auto blocks = [](unsigned size, int samples) { return (size + DCTSIZE * samples - 1) / (DCTSIZE * samples); };
    const std::size_t mcuRow = blocks(jpeg.image_width, jpeg.max_h_samp_factor);
    const std::size_t mcuRows = blocks(jpeg.image_height, jpeg.max_v_samp_factor);

    // The height of the frame, which a decoder that starts lower down must be told is less.
    const int heightAt = FrameHeightAt(bytes, codedStart);
    if (heightAt == 0)
        return {};

    // The restart markers. In coded data a 0xFF byte is followed by 0, fill bytes, or a marker.
    const unsigned char* const end = data + bytes.size();
    std::vector<const unsigned char*> intervals{data + codedStart};
    for (const unsigned char* at = data + codedStart;;) {
        at = static_cast<const unsigned char*>(std::memchr(at, 0xFF, static_cast<std::size_t>(end - at)));
        while (at && at + 1 < end && at[1] == 0xFF)
            ++at;
        if (!at || at + 1 >= end)
            return {};
        const unsigned char code = at[1];
        at += kMarkerBytes;
        if (code == 0)
            continue;
        if (code < JPEG_RST0 || code >= JPEG_RST0 + kRestartCycle)
            break;
        // `intervals.size() - 1` markers came before this one, so the ninth must be number 0
        // again.
        if (code != JPEG_RST0 + (intervals.size() - 1) % kRestartCycle)
            return {};
        intervals.push_back(at);
    }
    const std::size_t mcus = mcuRow * mcuRows;
    if (intervals.size() != (mcus + interval - 1) / interval)
        return {};

    const int rowsPerMcuRow = jpeg.max_v_samp_factor * jpeg.min_DCT_scaled_size;
    for (std::size_t row = 1; row < mcuRows; ++row) {
        const std::size_t first = row * mcuRow;
        // A decoder started here expects marker 0 next, so the interval must begin a row and its
        // index be a multiple of 8. With one interval to a row and 16 output rows to each, the
        // starts are at 128, 256 and so on.
        if (first % interval == 0 && first / interval % kRestartCycle == 0) {
            const unsigned char* coded = intervals[first / interval];
            found.starts.emplace_back(
                static_cast<int>(row) * rowsPerMcuRow,
                std::string_view(reinterpret_cast<const char*>(coded), static_cast<std::size_t>(end - coded)));
        }
    }
    found.codedStart = static_cast<int>(codedStart);
    found.heightAt = heightAt;
    return found;
}
