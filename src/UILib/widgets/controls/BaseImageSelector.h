#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <QTimer>

#include <memory>

class OVImageBuffer;
class QLabel;
class QPushButton;
class QToolButton;

/// Chooses one of a list of named shapes: by stepping through them, or from a grid that a click on the picture opens.
/// The parameter's value is the name.
class BaseImageSelector : public SingleKeyControl {
    Q_OBJECT

public:
    /// `label` may be empty. `extra`, if any, is placed to the right of the picture.
    BaseImageSelector(FourCC key, const QString& label, const QString& toolTip, QSize iconSize, QWidget* extra);

    /// The names to choose from, in the order in which they are shown.
    virtual QStringList GetImageNames() const = 0;
    /// One channel of floats, 0..1, drawn in white within the icon size.
    virtual std::shared_ptr<OVImageBuffer> ImageForName(const QString& name) const = 0;
    virtual QString DisplayName(const QString& name) const = 0;

    QString GetCurrentImage() const { return m_current; }
    QSize IconSize() const { return m_iconSize; }

    /// Makes a listed name current and reports it if it is new. The empty name stands for the first one, which is then
    /// also written into the window's parameter set.
    void SelectImage(const QString& name, bool emitUndo = true);
    void MoveToNext() { MoveBy(1); }
    void MoveToPrevious() { MoveBy(-1); }

    /// Runs the grid dialog.
    void ShowAll();
    void RefreshImage();

protected:
    void ShowValue(const QVariant& value) override { SelectImage(value.toString(), false); }

private:
    QToolButton* MakeStepButton(const QString& text, int step);
    void MoveBy(int step);
    QIcon IconForName(const QString& name) const;

    QString m_current;
    QSize m_iconSize;
    QPushButton* m_imageButton;
    QLabel* m_nameLabel;
    QToolButton* m_previousButton;
    QToolButton* m_nextButton;
    QTimer m_refreshTimer;
};
