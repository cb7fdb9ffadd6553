#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

class EditingSessionLink;
class QLineEdit;

/// What a seed control's button says it does.
enum class SeedStyle { RandomSeed = 0, RandomParameters = 1, Reset = 2 };

/// A seed, typed or drawn with a button. An emptied field stands for the seed 0.
class RandomSeedControl : public SingleKeyControl {
    Q_OBJECT

public:
    /// A typed seed counts when it differs from the one in the set of the window of `session`, which outlives the
    /// control.
    RandomSeedControl(const EditingSessionLink& session, FourCC key, SeedStyle style = SeedStyle::RandomSeed);

protected:
    void ShowValue(const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitTypedSeed();
    void Commit(int seed);

    const EditingSessionLink& m_session;
    QLineEdit* m_seedEdit;
    int m_maximum;
    int m_seed = 1;
};
