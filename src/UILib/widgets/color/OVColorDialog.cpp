/*
 * Wires the field and the strip to the shower, which holds the current colour and its number
 * fields. A pick in the field goes to the strip, which adds the dominant value and sends a whole
 * colour to the shower; a colour typed in the shower goes out to both. The stored dominant
 * component travels by signal too, so the connections have to be made before it is applied. `done`
 * settles the outcome that `RunModal` and `selectedColor` report.
 */
#include "UILib/widgets/color/OVColorDialog.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/color/OVColorLuminancePicker.h"
#include "UILib/widgets/color/OVColorPicker.h"
#include "UILib/widgets/color/OVColorShower.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

namespace {

constexpr Preference<int> kDominantComponent{"Color Picker Component Id", int(DominantComponentId::Brightness)};

} // namespace

OVColorDialog::OVColorDialog(const OVColor& color, QWidget* parent) : QDialog(parent)
{
    BuildUI(color);
    // Building the shower does not fill its number fields; this does, but silently, so the next
    // call sends the colour on to the field and the strip.
    m_shower->SetColorValue(color);
    m_shower->currentColorRequested();
}

OVColorDialog::OVColorDialog(const QColor& color, QWidget* parent) : OVColorDialog(OVColor::FromQColor(color), parent)
{}

void OVColorDialog::BuildUI(const OVColor& color)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    setWindowTitle(tr("Select Color"));

    auto* top = new QHBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->setContentsMargins(10, 5, 10, 10);
    const int spacing = top->spacing();

    auto* pickers = new QHBoxLayout;
    top->addLayout(pickers);
    m_field = new OVColorPicker(this);
    m_field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_strip = new OVColorLuminancePicker(this);
    m_strip->setFixedWidth(30);
    m_strip->setFixedHeight(300);
    pickers->addSpacing(spacing / 2);
    // Square at its size hint, beside the strip, when the fields on the right are taller.
    pickers->addWidget(m_field, 0, Qt::AlignVCenter);
    pickers->addSpacing(spacing / 2);
    pickers->addWidget(m_strip);
    pickers->addStretch();

    m_shower = new OVColorShower(this, color);

    // `setColor` emits nothing in return, so a colour picked in the strip does not come back to
    // it.
    connect(m_strip, &OVColorLuminancePicker::newColor, m_shower, &OVColorShower::setColor);
    connect(m_shower, &OVColorShower::DominantColorComponentChanged, m_field,
            &OVColorPicker::setDominantColorComponent);
    connect(m_shower, &OVColorShower::DominantColorComponentChanged, m_strip,
            &OVColorLuminancePicker::setDominantColorComponent);
    connect(m_shower, &OVColorShower::currentColorChanged, m_field, &OVColorPicker::setCurrentColor);
    connect(m_shower, &OVColorShower::currentColorChanged, m_strip, &OVColorLuminancePicker::setCurrentColor);
    connect(m_strip, &OVColorLuminancePicker::newDominantValue, m_field, &OVColorPicker::setDominantValue);
    connect(m_field, &OVColorPicker::newNonDominantValues, m_strip,
            &OVColorLuminancePicker::setNonDominantComponentValues);
    // A change of the dominant component reaches the field first, and its request refreshes both
    // widgets while the strip still has the old component. The strip's own request then refreshes
    // them again with the new one, so both requests are needed.
    connect(m_field, &OVColorPicker::needCurrentColor, m_shower, &OVColorShower::currentColorRequested);
    connect(m_strip, &OVColorLuminancePicker::needCurrentColor, m_shower, &OVColorShower::currentColorRequested);

    m_shower->SetDominantComponent(DominantComponentId(kDominantComponent.Get()));

    auto* fields = new QVBoxLayout;
    top->addLayout(fields);
    fields->addWidget(m_shower);
    m_buttons = new QDialogButtonBox(this);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    m_ok = m_buttons->addButton(QDialogButtonBox::Ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->setDefault(true);
    fields->addWidget(m_buttons);

    m_shower->RetranslateUi();
    QSizePolicy policy = sizePolicy();
    policy.setControlType(QSizePolicy::DefaultType);
    setSizePolicy(policy);
}

OVColor OVColorDialog::RunModal()
{
    exec();
    // Both buttons end in `done`, which has set `m_cancelled` by the time `exec` returns.
    return m_cancelled ? m_shower->StartingColor() : m_shower->CurrentColorValue();
}

void OVColorDialog::setCurrentColor(const QColor& color)
{
    setCurrentColor(OVColor::FromQColor(color));
}

void OVColorDialog::setCurrentColor(const OVColor& color)
{
    m_shower->SetColorValue(color);
    m_shower->currentColorRequested();
}

void OVColorDialog::open(QObject* receiver, const char* member)
{
    // `member` is a string as the `SLOT` macro makes it, which only the string form of `connect`
    // takes. Receiver and string are kept so that `done` can undo the connection.
    connect(this, SIGNAL(colorSelected(QColor)), receiver, member);
    m_openReceiver = receiver;
    m_openMember = member;
    QDialog::open();
}

void OVColorDialog::done(int result)
{
    // The base class hides the dialog and emits `finished` and `accepted` or `rejected` first, so
    // slots on those run before `m_selectedColor` is updated. `colorSelected` comes after it.
    QDialog::done(result);
    if (result == Accepted) {
        m_selectedColor = m_shower->CurrentColor();
        m_cancelled = false;
        kDominantComponent.Set(int(m_shower->DominantComponent()));
        emit colorSelected(m_selectedColor);
    } else {
        m_selectedColor = QColor();
        m_cancelled = true;
    }
    // The connection from `open` lasts for one run, or a second `open` would call the receiver
    // twice. The pointer is null when the receiver has been destroyed, and Qt has then dropped the
    // connection itself.
    if (m_openReceiver) {
        disconnect(this, SIGNAL(colorSelected(QColor)), m_openReceiver, m_openMember.constData());
        m_openReceiver = nullptr;
        m_openMember.clear();
    }
}

void OVColorDialog::setVisible(bool visible)
{
    // Asking again for the state that is already set does nothing, so a repeated show does not
    // clear `m_selectedColor`.
    const bool explicitly = testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (explicitly && visible != testAttribute(Qt::WA_WState_Hidden))
        return;
    if (visible)
        m_selectedColor = QColor();
    setAttribute(Qt::WA_DontShowOnScreen, false);
    QDialog::setVisible(visible);
}

void OVColorDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_shower->RetranslateUi();
    QDialog::changeEvent(event);
}
