/*
 * Stacks a picture, version lines and a legal notice in a window sized by its contents, and
 * accepts the dialog when a left click is completed on it.
 */
#include "UILib/widgets/dialogs/AboutBox.h"

#include "FrameworkLib/product/Product.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    constexpr int kGap = 20;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setStyleSheet("QLabel { padding: 0 0 0 0; } QWidget { font-size:11pt; }");
    setObjectName("AboutBox");

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const auto addLabel = [layout](const QString& text) {
        auto* label = new QLabel(text);
        // Lets clicks on the labels reach the dialog, whose own mouse handlers close it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        return label;
    };

    QLabel* picture = addLabel({});
    picture->setPixmap(LoadHiDpiPixmap(":/About.png"));
    layout->setAlignment(picture, Qt::AlignHCenter);
    layout->addSpacing(kGap);
    addLabel(tr("Product Version: <b>") + GetBundleVersionString() + tr(" x64") + tr(" Release") + "</b>");
    // qVersion() gives the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    addLabel(tr("Qt Version: <b>%1</b>").arg(qVersion()));
    layout->addSpacing(kGap);
    addLabel(LegalNotice().arg(CompanyFullName(), ProductName()))->setWordWrap(true);
}

void AboutBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void AboutBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release whose press also arrived here closes the box, and exchange() clears the flag
    // for the next click.
    if (event->button() == Qt::LeftButton && std::exchange(m_pressed, false))
        accept();
}
