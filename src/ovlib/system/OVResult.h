#pragma once

#include <exception>
#include <new>

/// A render, or any other long operation, failed.
class RenderException : public std::exception {};

/// The work stopped because it was asked to.
class RenderAbortException : public RenderException {};

/// How an operation ended. Codes other than the named ones are failures too.
struct OVResult {
    enum Code : int { Success = 0, Aborted = 1, Failure = -1, OutOfMemory = -108 };

    int code = Success;

    constexpr OVResult() = default;
    constexpr OVResult(int value) : code(value) {}

    friend constexpr bool operator==(OVResult, OVResult) = default;

    constexpr bool Succeeded() const { return code == Success; }

    /// Throws `RenderAbortException`, `std::bad_alloc` or `RenderException`, according to the code.
    void ThrowIfNotSucceeded() const
    {
        switch (code) {
        case Success:
            return;
        case Aborted:
            throw RenderAbortException();
        case OutOfMemory:
            throw std::bad_alloc();
        default:
            throw RenderException();
        }
    }

    /// The reverse: runs `work` and turns what it throws into a code.
    template <typename Work>
    static OVResult Catching(Work&& work)
    {
        try {
            work();
            return Success;
        } catch (const RenderAbortException&) {
            return Aborted;
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        } catch (const std::exception&) {
            return Failure;
        }
    }
};
