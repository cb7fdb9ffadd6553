#pragma once

#include <QSplitter>

class OVRollUpControl;

/// Stacks the presets above the folder roll-up, and remembers between runs how they shared the height. A collapsed
/// roll-up keeps only its title row; pulling the handle well up opens it.
class SettingsSplitter : public QSplitter {
    Q_OBJECT

public:
    SettingsSplitter(QWidget* presets, OVRollUpControl* folderRollUp);
    ~SettingsSplitter() override;

    /// Opens a collapsed roll-up at its least height.
    void PullRollUpOpen();

protected:
    QSplitterHandle* createHandle() override;

private:
    void FitRollUp(bool expanded);

    OVRollUpControl* m_rollUp;
    QList<int> m_savedSizes; ///< For the expanded roll-up.
};
