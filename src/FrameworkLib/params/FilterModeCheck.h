#pragma once

// Whether a parameter set names a filter mode that the filter knows. A file can hold any number or text as its mode
// ("abc", 1e308); such a set reads, but nothing renders it.

class MediaParams;

/// True when the set's mode (the registered default when it holds none) has a name with this process's filter, or
/// when there is no filter to ask.
bool HasKnownFilterMode(const MediaParams& set);
