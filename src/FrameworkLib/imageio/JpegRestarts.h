#pragma once

// What lets several decoders share one JPEG: where its restart markers begin rows of blocks, and a source that gives
// a decoder the file's markers followed by the coded data from one of them.

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

/// The bytes of a marker's code.
inline constexpr int kMarkerBytes = 2;
/// Restart markers count from 0 to 7, and then again.
inline constexpr int kRestartCycle = 8;

/// Gives a decoder a file's markers and then its coded data from a restart marker on, as if that were all the file;
/// or the markers, a few bytes of coded data of its own and the file's from there on.
struct SplicedSource : jpeg_source_mgr {
    SplicedSource(const QByteArray& markers, std::string_view coded, std::string_view after = {})
        : jpeg_source_mgr{}, rest(coded), then(after)
    {
        next_input_byte = reinterpret_cast<const JOCTET*>(markers.constData());
        bytes_in_buffer = static_cast<std::size_t>(markers.size());
        init_source = [](j_decompress_ptr) {};
        fill_input_buffer = [](j_decompress_ptr codec) -> boolean {
            auto& source = *static_cast<SplicedSource*>(codec->src);
            static constexpr std::array<JOCTET, 2> kEnd{0xFF, JPEG_EOI};
            const std::string_view next = std::exchange(source.rest, std::exchange(source.then, {}));
            // As the decoder does at the end of a file in memory: it is told that the picture ends here.
            if (next.empty())
                WARNMS(codec, JWRN_JPEG_EOF);
            source.next_input_byte = next.empty() ? kEnd.data() : reinterpret_cast<const JOCTET*>(next.data());
            source.bytes_in_buffer = next.empty() ? kEnd.size() : next.size();
            return TRUE;
        };
        skip_input_data = [](j_decompress_ptr codec, long count) {
            while (count > static_cast<long>(codec->src->bytes_in_buffer)) {
                count -= static_cast<long>(codec->src->bytes_in_buffer);
                codec->src->fill_input_buffer(codec);
            }
            if (count > 0) {
                codec->src->next_input_byte += count;
                codec->src->bytes_in_buffer -= static_cast<std::size_t>(count);
            }
        };
        resync_to_restart = jpeg_resync_to_restart;
        term_source = [](j_decompress_ptr) {};
    }

    std::string_view rest;
    std::string_view then;
};

/// What a file has to offer decoders that start part of the way down: where its coded data begins, and the first
/// output row of each run of restart intervals whose marker number is 0, with the coded data from there on.
struct RestartRows {
    int codedStart = 0;
    int heightAt = 0; ///< Where the frame header holds the height.
    std::vector<std::pair<int, std::string_view>> starts;
};

/// Where the frame header among the markers before `codedStart` holds the picture's height; 0 where there is no
/// baseline or extended frame header.
int FrameHeightAt(const QByteArray& bytes, std::size_t codedStart);

/// Empty where the coded data does not have the restart markers that its header promises, one after the other and
/// numbered in turn, and ending at a marker: a decoder of the whole file would not start afresh at every one.
RestartRows FindRestartRows(const jpeg_decompress_struct& jpeg, const QByteArray& bytes);
