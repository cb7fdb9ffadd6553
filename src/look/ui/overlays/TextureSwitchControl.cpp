/*
 * Shows the current overlay of one kind as a thumbnail with a name, and opens a popup to choose
 * another. The popup's previews, restores and choices are passed on with the kind added.
 * OnPopupOpen has the state saved, previews may then change the picture, and OnPopupClosed either
 * keeps the choice or has the saved state put back. A choice, whether made in the popup or handed
 * to ApplyTexture, goes through OnTextureSelected, which updates the button and reports the layer
 * text.
 */
#include "look/ui/overlays/TextureSwitchControl.h"

#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/overlay/OverlayThumbnail.h"
#include "look/ui/overlays/TextureSwitchPopup.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int kNameWidth = 80;
constexpr int kNameLabelWidth = 100;
constexpr QSize kHandleSize(17, 9);

} // namespace

TextureSwitchControl::TextureSwitchControl(const WindowSessionLink& session, FourCC kind, const QString& toolTip)
    : m_session(session), m_kind(kind), m_button(new QWidget), m_thumbnail(new QLabel), m_name(new QLabel),
      m_handle(new QLabel), m_popup(new TextureSwitchPopup(kind, this))
{
    setObjectName("textureSwitchControl");
    BuildButton(toolTip);

    connect(m_popup, &TextureSwitchPopup::TextureSelected, this, &TextureSwitchControl::OnTextureSelected);
    connect(m_popup, &TextureSwitchPopup::popupOpen, this, &TextureSwitchControl::OnPopupOpen);
    connect(m_popup, &TextureSwitchPopup::popupClosed, this, &TextureSwitchControl::OnPopupClosed);
    connect(m_popup, &TextureSwitchPopup::restoreConfig, this, [this] { emit restoreConfig(m_kind); });
    connect(m_popup, &TextureSwitchPopup::texturePreview, this,
            [this](const QString& layerText) { emit texturePreview(m_kind, layerText); });
    connect(m_popup, &TextureSwitchPopup::categoriesUpdated, this, &TextureSwitchControl::OnCategoriesUpdated);
    // Comes after the connections, so that signals the popup sends while loading are not missed.
    m_popup->LoadLibrary();
}

void TextureSwitchControl::BuildButton(const QString& toolTip)
{
    m_button->setObjectName("textureSwitchButton");
    m_button->setMinimumHeight(120);
    m_button->setToolTip(toolTip);
    m_thumbnail->setObjectName("textureSwitchIcon");
    m_thumbnail->setText(tr("Icon"));
    // A transparent picture of full size fills the place until ShowTexture sets a thumbnail.
    QPixmap blank(kOverlayThumbnailSize, kOverlayThumbnailSize);
    blank.fill(Qt::transparent);
    m_thumbnail->setPixmap(blank);
    m_thumbnail->setFixedSize(kOverlayThumbnailSize, kOverlayThumbnailSize);
    m_name->setObjectName("textureSwitchName");
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Normal));
    m_name->setFixedWidth(kNameLabelWidth);
    m_handle->setObjectName("textureSwitchHandle");
    m_handle->setFixedSize(kHandleSize);
    ShowHandle(false);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(0);
    caption->addWidget(m_name, 1, Qt::AlignLeft);
    caption->addWidget(m_handle, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* column = new QVBoxLayout(m_button);
    column->setContentsMargins(5, 5, 5, 5);
    column->addWidget(m_thumbnail, 0, Qt::AlignHCenter);
    column->addLayout(caption);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_button);
}

// Brings the button and the popup in line with a file but, unlike ApplyTexture, does not go
// through OnTextureSelected. An unknown file changes nothing and gives false.
bool TextureSwitchControl::SelectTextureByFile(const QString& fileName)
{
    const TextureDef* entry = m_popup->Library().FindByFileName(fileName);
    if (entry) {
        ShowTexture(*entry);
        m_popup->SelectTexture(*entry);
    }
    return entry != nullptr;
}

void TextureSwitchControl::ApplyTexture(const TextureDef& entry)
{
    m_popup->SelectTexture(entry);
    OnTextureSelected(entry, true);
}

const TextureDef* TextureSwitchControl::PickSimilarTexture()
{
    return m_popup->PickSimilarTexture();
}

void TextureSwitchControl::mousePressEvent(QMouseEvent*)
{
    if (m_popup->CanOpen())
        m_popup->ShowAt({m_button->mapToGlobal({}), m_button->size()});
}

void TextureSwitchControl::enterEvent(QEvent*)
{
    // A disabled control keeps the passive arrow even under the mouse.
    ShowHandle(isEnabled());
}

void TextureSwitchControl::leaveEvent(QEvent*)
{
    ShowHandle(false);
}

void TextureSwitchControl::ShowTexture(const TextureDef& entry)
{
    m_thumbnail->setPixmap(entry.ThumbnailPixmap());
    // Measured with the same font role as the label's style sheet, so a long name is cut at 80
    // pixels, within the label's 100.
    m_name->setText(QFontMetrics(UIFont(FontRole::Normal)).elidedText(entry.Name(), Qt::ElideRight, kNameWidth));
}

void TextureSwitchControl::ShowHandle(bool hovered)
{
    m_handle->setPixmap(LoadHiDpiPixmap(hovered ? ":/icons/D-Arrow-Side-Hover" : ":/icons/D-Arrow-Side-Passive"));
}

void TextureSwitchControl::OnTextureSelected(const TextureDef& entry, bool addUndo)
{
    ShowTexture(entry);
    emit TextureSelected(m_kind, entry.LayerText(), addUndo);
}

void TextureSwitchControl::OnPopupOpen()
{
    emit saveCurrentState(m_kind);
    // The window is looked up anew each time and may be null, in which case only the signal goes
    // out.
    if (IWindowSession* session = m_session.Window())
        session->SaveParameters();
}

void TextureSwitchControl::OnPopupClosed(bool chosen)
{
    // A close without a choice goes back on two levels: first the signal for this kind's layer,
    // then the window's saved parameters. After a choice the saved parameters are dropped, so
    // while the window exists, the save made on opening is matched by one discard or restore.
    if (!chosen)
        emit restoreConfig(m_kind);
    IWindowSession* session = m_session.Window();
    if (session && chosen)
        session->DiscardSavedParameters();
    else if (session)
        session->RestoreParameters();
}
