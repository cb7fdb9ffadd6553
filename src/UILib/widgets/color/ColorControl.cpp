/*
 * Keeps a swatch, a menu and a stored colour text in step. Values from outside arrive through
 * ShowValue, which only repaints the swatch; the user's choices go through Commit, which also
 * reports them and asks for an undo step. Colours from the dialog and the eyedropper enter the
 * shared history as well, while those chosen in the menu do not.
 */
#include "UILib/widgets/color/ColorControl.h"

#include "FrameworkLib/product/IHostAdapter.h"
#include "UILib/widgets/color/ColorControlSwatch.h"
#include "UILib/widgets/color/ColorHistory.h"
#include "UILib/widgets/color/Eyedropper.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr char kEyedropperPicture[] = ":/icons/eyedropper_16_normal.png";
constexpr QPoint kEyedropperTip{0, 15};

/// The colour in a white and a black frame, so that it shows on any ground.
QIcon ColorIcon(const OVColor& color)
{
    // Each fill leaves one pixel of the last one showing: 16 black, 14 white, then 12 of the
    // colour.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, 14, 14, Qt::white);
    painter.fillRect(2, 2, 12, 12, color.ToQColor());
    // Ends painting before the pixmap is copied into the icon, while no painter is active on it.
    painter.end();
    return pixmap;
}

} // namespace

ColorControl::ColorControl(FourCC key, const QString& label, const QString& toolTip, bool offersEyedropper)
    : SingleKeyControl(key), m_swatch(new ColorControlSwatch), m_menu(new QMenu(this))
{
    // The host's colours are those of the moment the control is made.
    if (const IHostAdapter* host = CurrentHostAdapter()) {
        m_foreground = host->GetForegroundColor();
        m_background = host->GetBackgroundColor();
    }
    setToolTip(toolTip);
    connect(m_swatch, &ColorControlSwatch::ColorPicked, this, &ColorControl::CommitAndRemember);

    if (offersEyedropper) {
        m_eyedropper = new Eyedropper(this);
        // Hovering changes the swatch alone; nothing is reported or stored until a colour is
        // picked.
        connect(m_eyedropper, &Eyedropper::hovered, this, [this](QColor color) { m_swatch->SetColor(OVColor(color)); });
        connect(m_eyedropper, &Eyedropper::picked, this, [this](QColor color) { CommitAndRemember(OVColor(color)); });
    }

    auto* menuButton = new QToolButton;
    menuButton->setObjectName("colorControlButton");
    menuButton->setIcon(LoadStateIcon(":/icons/color_picker_menu_16_normal.png"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet("QToolButton#colorControlButton "
                              "{padding-left:9px;padding-right:11px;padding-top:3px;padding-bottom:3px;}");
    BuildMenu();
    menuButton->setMenu(m_menu);
    // Built again on every press that opens it, since other controls add to the history too.
    menuButton->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setAlignment(Qt::AlignLeft);
    layout->addWidget(new QLabel(label));
    layout->addWidget(m_swatch);
    layout->addWidget(menuButton);
}

void ColorControl::BuildMenu()
{
    const auto addColor = [this](const QString& text, const OVColor& color) {
        // The action keeps its own copy of the colour, since the reference may be to a temporary
        // that is gone when the action is triggered.
        m_menu->addAction(ColorIcon(color), text, this, [this, color] { Commit(color); });
    };
    // Clearing deletes the actions that the menu owns, so repeated builds do not pile up.
    m_menu->clear();
    if (m_eyedropper) {
        m_menu->addAction(LoadStateIcon(kEyedropperPicture), tr("Eyedropper"), this, [this] {
            m_eyedropper->Arm(QCursor(QPixmap(kEyedropperPicture), kEyedropperTip.x(), kEyedropperTip.y()));
        });
    }
    m_menu->addSeparator();
    addColor(tr("Foreground Color"), m_foreground);
    addColor(tr("Background Color"), m_background);
    m_menu->addSeparator();
    addColor(tr("Black"), {0, 0, 0});
    addColor(tr("White"), {255, 255, 255});
    m_menu->addSeparator();
    for (int slot = 0; slot < ColorHistory::kSlotCount; ++slot)
        addColor(tr("History %1").arg(slot), ColorHistory::GetColor(slot));
}

bool ColorControl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the press before the button does, so the menu is rebuilt by the time it pops
    // up. The event is then passed on, as the button still needs it to open the menu.
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == "colorControlButton")
        BuildMenu();
    return SingleKeyControl::eventFilter(watched, event);
}

OVColor ColorControl::GetColor() const
{
    return m_swatch->GetColor();
}

void ColorControl::ShowValue(const QVariant& value)
{
    // Emits nothing, so showing a stored value does not report it back or add an undo step.
    OVColor color;
    color.FromString(value.toString());
    m_swatch->SetColor(color);
}

void ColorControl::Commit(const OVColor& color)
{
    // The swatch comes first, so that GetColor() already agrees when valueChanged is heard. The
    // value is reported before the undo step is asked for, so that the step can include it.
    m_swatch->SetColor(color);
    emit valueChanged(color);
    Report(color.ToString());
    emit AddUndoStep();
}

void ColorControl::CommitAndRemember(const OVColor& color)
{
    Commit(color);
    ColorHistory::Push(color);
}
