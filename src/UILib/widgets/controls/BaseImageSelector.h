#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <QTimer>

#include <memory>

class OVImageBuffer;
class QDialog;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class WindowSessionLink;

/// Chooses one of a list of named shapes: by stepping through them, or from a grid that a click on the picture opens.
/// The parameter's value is the name.
class BaseImageSelector : public SingleKeyControl {
    Q_OBJECT

public:
    /// `label` may be empty. `extra`, if any, is placed to the right of the picture.
    /// The first name also goes into the set of the window of `session`, which outlives the control.
    BaseImageSelector(const WindowSessionLink& session, FourCC key, const QString& label, const QString& toolTip,
                      QSize iconSize, QWidget* extra);
    ~BaseImageSelector() override;

    /// One channel of floats, 0..1, drawn in white within the icon size.
    virtual std::shared_ptr<OVImageBuffer> GetImage(const QString& name) const = 0;
    /// A short form of the name, for a subclass's own use.
    virtual QString GetShortName(const QString& name) const = 0;
    /// A switch of the subclass's own.
    virtual bool GetBoolOption() const = 0;
    /// A picture that the subclass shares among its names, if it has one.
    virtual std::shared_ptr<OVImageBuffer> GetSharedResource() const = 0;
    /// The name of the collection that the names come from.
    virtual QString GetCollectionName() const = 0;
    virtual QString GetDisplayName(const QString& name) const = 0;

    /// The names to choose from, in the order in which they are shown: those of `GetImageNames`.
    virtual QStringList GetImageList() const { return GetImageNames(); }
    virtual QStringList GetImageNames() const { return {}; }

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

    /// Chooses the name of an item of the grid, and closes it.
    void SelectionChangedOnList(QListWidgetItem* item);

signals:
    /// Selects the name, as `SelectImage` does.
    void ImageSelected(const QString& name);

protected:
    void ShowValue(const QVariant& value) override { SelectImage(value.toString(), false); }

private:
    QToolButton* MakeStepButton(const QString& text, int step);
    void MoveBy(int step);
    QIcon IconForName(const QString& name) const;

    const WindowSessionLink& m_session;
    QString m_current;
    QSize m_iconSize;
    QPushButton* m_imageButton;
    QLabel* m_nameLabel;
    QToolButton* m_previousButton;
    QToolButton* m_nextButton;
    QTimer m_refreshTimer;
    std::unique_ptr<QDialog> m_grid; ///< The last grid shown; each shows a new one.
};
