#pragma once

#include "ovlib/system/FourCC.h"

#include <QVariant>
#include <QVector>
#include <QWidget>

/// A widget that edits parameters. The main window binds every control through this class alone.
class ParameterControl : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// The keys whose values the control shows and reports; always the same.
    virtual QVector<FourCC> GetKeys() const = 0;

    /// Shows and reports the registered default of each key. Closes no undo step.
    virtual void setToDefault();

    /// Shows the value if the key is one of the control's. Some controls report a value that changes what they show,
    /// so whoever pushes a whole set blocks the control's signals meanwhile.
    virtual void SetValueWithKey(FourCC key, const QVariant& value) = 0;

signals:
    /// An edit by the user, or a reset. The value has the key's registered type.
    void ValueChanged(FourCC key, const QVariant& value);

    /// A gesture has ended: the changes since the last one make one undo step.
    void AddUndoStep();
};

/// A control of exactly one parameter.
class SingleKeyControl : public ParameterControl {
public:
    explicit SingleKeyControl(FourCC key) : m_key(key) {}

    QVector<FourCC> GetKeys() const override { return {m_key}; }
    void SetValueWithKey(FourCC key, const QVariant& value) override;

protected:
    FourCC ParameterKey() const { return m_key; }

    /// Shows a value that was pushed in under the control's key.
    virtual void ShowValue(const QVariant& value) = 0;

    void Report(const QVariant& value) { emit ValueChanged(m_key, value); }

private:
    FourCC m_key;
};
