/*
 * Keeps a per-thread pointer to the current abort tester, which each scope replaces and puts back
 * on leaving.
 */
#include "look/operations/RowAbort.h"

namespace {

thread_local const AbortTester* innermost = nullptr;

} // namespace

RowAbortScope::RowAbortScope(const AbortTester& tester) : m_outer(innermost)
{
    innermost = &tester;
}

RowAbortScope::~RowAbortScope()
{
    innermost = m_outer;
}

const AbortTester* RowAbortTester()
{
    return innermost;
}
