#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <QMap>

class QLabel;
class TextureDef;
class TextureSwitchPopup;
class WindowSessionLink;

/// The overlay picker: shows the current overlay of one kind, and opens the library when pressed. Its key is the
/// kind's, but the overlays panel shows and reports its layers.
class TextureSwitchControl : public ParameterControl {
    Q_OBJECT

public:
    /// Overlays are previewed in the window of `session`, which outlives the control.
    TextureSwitchControl(const WindowSessionLink& session, FourCC kind, const QString& toolTip);

    QVector<FourCC> GetKeys() const override { return {m_kind}; }

    /// Shows nothing: the panel shows a pushed layer through `SelectTextureByFile`.
    void SetValueWithKey(FourCC /*key*/, const QVariant& /*value*/) override {}

    /// The categories of every kind, by kind, as the panel last heard of them. Only tests call it.
    const QMap<FourCC, QStringList>& CategoryMap() const { return m_categoryMap; }
    void SetCategoryMap(const QMap<FourCC, QStringList>& categories) { m_categoryMap = categories; }

    /// Shows the overlay with this image file, if the library has it. Reports nothing.
    bool SelectTextureByFile(const QString& fileName);

    /// Shows the overlay and reports it as chosen.
    void ApplyTexture(const TextureDef& entry);

    /// Another overlay of the current one's category; null when there is none.
    const TextureDef* PickSimilarTexture();

signals:
    // Each tells the picker's key, the kind's.

    /// With `addUndo` the overlay was chosen; without, it is being previewed.
    void TextureSelected(FourCC key, const QString& layerText, bool addUndo);

    /// Previews are about to begin.
    void saveCurrentState(FourCC key);

    /// They ended without a choice.
    void restoreConfig(FourCC key);

    /// A layer to show on the picture, which need not be in the library.
    void texturePreview(FourCC key, const QString& layerText);

    /// The categories of the kind's library, once they are listed anew.
    void categoriesUpdated(FourCC kind, const QStringList& categories);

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
    void OnCategoriesUpdated(const QStringList& categories) { emit categoriesUpdated(m_kind, categories); }

    const WindowSessionLink& m_session;
    FourCC m_kind;
    QMap<FourCC, QStringList> m_categoryMap;
    QWidget* m_button;
    QLabel* m_thumbnail;
    QLabel* m_name;
    QLabel* m_handle;
    TextureSwitchPopup* m_popup;
};
