#pragma once

// The curve file: a small XML document with the four channel lines.

#include "look/curves/ToneCurveData.h"

#include <QString>

/// Without the dot, as a save dialog takes its default suffix.
inline constexpr char kToneCurveFileSuffix[] = "f1c";

enum class CurveFileResult { Success, CannotOpen, CannotWrite, Malformed };

/// Writes exactly `path`; a failure leaves an older file as it was.
[[nodiscard]] CurveFileResult SaveToneCurveFile(const ToneCurveData& data, const QString& path);

/// Changes `data` only on success, which needs one root element and each channel exactly once.
[[nodiscard]] CurveFileResult LoadToneCurveFile(const QString& path, ToneCurveData& data);

/// What to tell the user about a failure.
QString CurveFileMessage(CurveFileResult result);
