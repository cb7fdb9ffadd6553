#pragma once

#include "FrameworkLib/tasks/OVThread.h"

#include <QImage>

#include <array>
#include <optional>

class OVThreadPool;

/// One ink of the split toning, as its three parameters hold it.
struct InkValues {
    QString color = "RGB: 0 0 0";
    int strength = 0;
    int position = 50; ///< From 0 in the shadows to 100 in the highlights.
};

/// Renders the toned grey ramp on a thread of the task pool. Renders never overlap: all requests that arrive during
/// one make a single further one, of the latest.
class UpdateGradientThread : public OVThread {
    Q_OBJECT

public:
    struct Request {
        std::array<InkValues, 2> inks;
        bool colorFilm = false;
        int width = 0;
    };

    /// Runs on `tasks`, which outlives it.
    explicit UpdateGradientThread(OVThreadPool& tasks);
    ~UpdateGradientThread() override;

    /// Ignores a ramp that is too short to have two ends.
    void Render(const Request& request);

    void process() override;

signals:
    /// Emitted on the pool's thread. The picture is one pixel high.
    void complete(const QImage& row);

private:
    std::optional<Request> TakeRequest();

    OVThreadPool& m_tasks;
    std::optional<Request> m_request; ///< The one that waits; under the state lock.
};
