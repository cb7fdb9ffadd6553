#pragma once

#include <QString>

#include <exception>

/// The code with which the program ends after an error that reached its entry, or the loop that serves the plug-in.
inline constexpr int kUnexpectedErrorExitCode = -1;

/// What the program tells the user of `error` before it ends with `kUnexpectedErrorExitCode`.
QString UnexpectedErrorMessage(const std::exception_ptr& error);
