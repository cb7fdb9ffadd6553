#pragma once

#include <stdexcept>

/// A file, mapping or semaphore of the link could not be had, or holds something impossible.
class InterProcessException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
