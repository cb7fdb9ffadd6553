#pragma once

#include <QValidator>

/// The colour dialog's hexadecimal field: accepts an empty text or a single hexadecimal digit. The field's input mask,
/// not this, limits what can be typed.
class HexStringValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& position) const override;
};
