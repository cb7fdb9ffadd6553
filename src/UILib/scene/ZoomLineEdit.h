#pragma once

#include <QLineEdit>

#include <optional>

class QComboBox;

/// The editable part of a zoom box: a percentage of 1 to 3200, always shown with its "%". It takes digits and one
/// decimal point, and keys to move, delete, commit and cancel; Ctrl+Z and Ctrl+Y go to the widget that holds the box,
/// whose undo and redo they are. A percentage typed that the box does not list joins its list, in order of zoom.
class ZoomLineEdit : public QLineEdit {
    Q_OBJECT

public:
    /// Becomes the box's line edit; the box lists zoom factors as item data.
    explicit ZoomLineEdit(QComboBox* box);

    /// The zoom factor of a percentage with or without its "%", held to 0.01..32; none outside 1..3200 per cent.
    static std::optional<double> FactorOf(const QString& text);
    /// "12.5%", and "50%" rather than "50.0%".
    static QString TextOf(double factor);

public slots:
    /// Shows the text, with a "%" added when it has none.
    void setText(const QString& text);
    /// Inserts the digits and the first decimal point of the clipboard's text.
    void paste();
    /// Shows the zoom that the picture now has.
    void newZoomValue(double factor);

signals:
    /// A valid percentage was committed; as a factor.
    void NewZoomLevelTypedIn(double factor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Commit();
    void InsertFiltered(const QString& typed);
    void KeepPercentSign();
    void ListFactor(double factor);

    QComboBox* m_box;
    double m_shown = 1; ///< The last zoom shown, to return to.
};
