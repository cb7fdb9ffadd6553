#pragma once

#include "UILib/widgets/inputs/ComboBox.h"

#include <optional>

/// The list of aspect ratios: free, the image's own, the common ones, and the latest that the user has added.
class AspectRatioBox : public ComboNoWheel {
    Q_OBJECT

public:
    explicit AspectRatioBox(QWidget* parent = nullptr);

    /// Shows an image's stored entry, without a signal. With none, an image that is not cropped has its own ratio;
    /// any other is free, as is one whose entry is not in the list.
    void ShowEntry(const QString& entry, bool isCropped);
    bool ShowsWholeImage() const;

    /// The width over the height that the shown entry asks of a crop of such an image; none when it is free.
    std::optional<double> RatioFor(QSize image) const;

    /// If the shown entry is one that the user added, removes it and chooses the free one.
    void deleteRatio();

signals:
    void EntryChosen();

private:
    void fillRatioList();
    void Select(const QString& entry);
    void OnIndexChanged();
    QString AskForCustomRatio();

    QString m_lastRatio; ///< The latest entry made of numbers, to which a cancelled dialog returns.
};
