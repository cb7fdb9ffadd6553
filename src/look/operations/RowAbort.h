#pragma once

#include "ovlib/system/Progress.h"

/// While it lives, the pixel operations run on this thread ask `tester` after each row they finish, so that a render
/// stops within a row of any of them. Scopes nest; each thread has its own.
class RowAbortScope {
public:
    explicit RowAbortScope(const AbortTester& tester);
    ~RowAbortScope();

    RowAbortScope(const RowAbortScope&) = delete;
    RowAbortScope& operator=(const RowAbortScope&) = delete;

private:
    const AbortTester* m_outer;
};

/// The tester of the innermost scope on this thread; null outside any.
const AbortTester* RowAbortTester();
