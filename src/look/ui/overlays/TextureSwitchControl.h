#pragma once

#include "ovlib/system/FourCC.h"

#include <QWidget>

class QLabel;
class TextureDef;
class TextureSwitchPopup;

/// The overlay picker: shows the current overlay of one kind, and opens the library when pressed.
class TextureSwitchControl : public QWidget {
    Q_OBJECT

public:
    TextureSwitchControl(FourCC kind, const QString& toolTip);

    /// Shows the overlay with this image file, if the library has it. Reports nothing.
    bool SelectTextureByFile(const QString& fileName);

    /// Shows the overlay and reports it as chosen.
    void ApplyTexture(const TextureDef& entry);

    /// Another overlay of the current one's category; null when there is none.
    const TextureDef* PickSimilarTexture();

signals:
    /// With `addUndo` the overlay was chosen; without, it is being previewed.
    void TextureSelected(const QString& layerText, bool addUndo);

    /// Previews are about to begin.
    void saveCurrentState();

    /// They ended without a choice.
    void restoreConfig();

    /// A layer to show on the picture, which need not be in the library.
    void texturePreview(const QString& layerText);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void BuildButton(const QString& toolTip);
    void ShowTexture(const TextureDef& entry);
    void ShowHandle(bool hovered);
    void OnTextureSelected(const TextureDef& entry, bool addUndo);
    void OnPopupOpen();
    void OnPopupClosed(bool chosen);

    QWidget* m_button;
    QLabel* m_thumbnail;
    QLabel* m_name;
    QLabel* m_handle;
    TextureSwitchPopup* m_popup;
};
