#pragma once

enum class ImageResultCode {
    Success = 0,
    SuccessWithInfo = 1,
    Failure = 2,
    Aborted = 3, ///< The output is incomplete.
};

enum class ReadSuccessInfo { None = 0, EmbeddedPreview = 16, DecodedImage = 17 };
enum class ReadFailReason {
    None = 0,
    UnsupportedFormat = 32,
    DecodeError = 33,
    ReadError = 34,
    UnsupportedOutput = 35
};

enum class ReadFailInfo {
    None = 0,
    UnsupportedColorModel = 48,
    HeaderUnreadable = 49,
    PixelsUnreadable = 50,
    OpenFailed = 51,
    AccessDenied = 52,
    LoadFailed = 53,
    EmptyImage = 54,
    UnusableDecoderOutput = 55,
    OutOfMemory = 56,
};

/// The kind of picture that a reader does not open, so that its refusal can say which.
enum class RefusedKind {
    None = 0,
    Greyscale,
    Palette,
    Cmyk,
    Lab,
    OtherColorModel,
    SeparatePlanes,
    FloatingPoint,
    OtherDepth,   ///< Samples of other than 8 or 16 bits.
    DamagedLarge, ///< A damaged file whose picture has more than `kLargestDamagedMegapixels`.
};

/// The largest picture, in millions of pixels, that a damaged file is opened at: what is missing in it becomes grey,
/// which beyond this would cost more memory than any photograph.
inline constexpr int kLargestDamagedMegapixels = 400;

enum class WriteFailReason { WriteError = 0, EncodeError = 1 };
enum class WriteFailInfo { OpenFailed = 0, AccessOrWriteFailed = 1, EncoderFailed = 2, DiskFull = 3 };

/// How a read or a write ended. It starts as a failure of which nothing more is known.
template <typename Reason, typename Info>
struct ReturnResult {
    ImageResultCode code = ImageResultCode::Failure;
    ReadSuccessInfo successInfo = ReadSuccessInfo::None;
    Reason failReason{};
    Info failInfo{};
    RefusedKind refusedKind{}; ///< Only with `ReadFailReason::UnsupportedFormat`.
    /// Of a read that succeeded: the file ends before its picture does, and what it lacks has been filled in (grey
    /// rows at the bottom, or the coarse detail of the scans that there are).
    bool endsEarly = false;

    static constexpr ReturnResult Success(ReadSuccessInfo info = {}) { return {ImageResultCode::Success, info}; }
    static constexpr ReturnResult Decoded()
    {
        return {ImageResultCode::SuccessWithInfo, ReadSuccessInfo::DecodedImage};
    }
    static constexpr ReturnResult Aborted() { return {ImageResultCode::Aborted}; }
    static constexpr ReturnResult Failure(Reason reason = {}, Info info = {})
    {
        return {ImageResultCode::Failure, {}, reason, info};
    }
    /// A picture of a kind that is not opened.
    static constexpr ReturnResult Refused(RefusedKind kind, Info info = {})
    {
        return {ImageResultCode::Failure, {}, Reason::UnsupportedFormat, info, kind};
    }

    constexpr bool Succeeded() const { return code < ImageResultCode::Failure; }
    bool operator==(const ReturnResult&) const = default;
};

using ReadImageResult = ReturnResult<ReadFailReason, ReadFailInfo>;
using WriteImageResult = ReturnResult<WriteFailReason, WriteFailInfo>;
