#pragma once

#include <QVariantAnimation>

#include <optional>

/// How much of a sliding panel shows: 0 hidden, 1 all of it.
class Slide : public QObject {
    Q_OBJECT

public:
    explicit Slide(bool shown);

    double Shown() const { return m_shown; }

    /// Both end a slide that is under way. `from`, if given, is where the slide starts over.
    void AnimateTo(bool shown, int milliseconds, std::optional<double> from = std::nullopt);
    void JumpTo(double shown);

signals:
    void moved();

private:
    void Set(double shown);

    double m_shown;
    QVariantAnimation m_animation;
};
