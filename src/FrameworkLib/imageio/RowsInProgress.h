#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

/// A picture that is still being rendered, whose rows a writer takes from the top as they are finished, so that the
/// file is encoded and handed to the system while the render goes on. The render names the picture as it begins to
/// fill it and tells of each part that it has finished; whoever asked for the render tells how it ended. A render that
/// names no picture gives its rows only with its result. Every member may be called from any thread.
class RowsInProgress {
public:
    /// The render fills `picture`, none of whose rows are there yet. Called once, before `Finished`.
    void Begin(std::shared_ptr<const OVImageBuffer> picture);

    /// Every pixel of `part` of the picture named by `Begin` is there. Parts do not overlap.
    void Finished(const IntRect& part);

    /// The render has ended: `result` is its whole picture, null after a failure or a cancel. The first call counts.
    void End(std::shared_ptr<const OVImageBuffer> result);

    /// The picture whose rows come, once the render names it or ends; null where it ends without one, or `abort`
    /// stops the wait.
    std::shared_ptr<const OVImageBuffer> WaitForPicture(const AbortTester* abort);

    /// Whether the rows of that picture above `bottom` are there: waits until they are, or until they never will be:
    /// the render fails or gives another picture, or `abort` stops the wait.
    bool WaitForRows(int bottom, const AbortTester* abort);

    /// The bottom of the rows from the top that are there now.
    int ReadyBottom() const;

    /// Waits for the end: the render's result, null after a failure, a cancel, or where `abort` stops the wait.
    std::shared_ptr<const OVImageBuffer> WaitForEnd(const AbortTester* abort);

private:
    /// Waits under `lock` until `done` holds, the render has ended, or `abort` stops the wait.
    template <typename Done>
    void Wait(std::unique_lock<std::mutex>& lock, const AbortTester* abort, Done done);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const OVImageBuffer> m_picture;
    std::vector<int> m_pixelsDone; ///< Of each row of the picture.
    int m_readyBottom = 0;
    bool m_ended = false;
    std::shared_ptr<const OVImageBuffer> m_result;
};
