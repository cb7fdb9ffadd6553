#include "UILib/scene/browser/FilmStrip.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/docks/AutoHideButton.h"
#include "UILib/scene/docks/ResizeGrip.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr Preference<int> kHeight{"FilterDialog/FilmStripHeight"};
constexpr Preference<bool> kDocked{"FilterDialog/FilmStripDocked", true};

constexpr double kDefaultShareOfScreen = 0.06;
/// A view lower than this leaves the height as it is.
constexpr int kLeastViewForLimit = 100;
constexpr int kButtonHeight = 18;
constexpr int kToggleMs = 150;
constexpr int kPeekMs = 50;
constexpr int kHideCheckMs = 100;
constexpr int kHideAfterMs = 1000;

} // namespace

FilmStrip::FilmStrip(QGraphicsItem& browser, QWidget& view)
    : m_view(view), m_grip(new ResizeGrip(Qt::Horizontal, &browser)), m_button(new AutoHideButton(&view)),
      m_defaultHeight(static_cast<int>(QGuiApplication::primaryScreen()->size().height() * kDefaultShareOfScreen)),
      m_height(kHeight.GetOr(m_defaultHeight)), m_docked(kDocked.Get()), m_slide(m_docked)
{
    Hide();
    // Whatever the stored docking, the button starts with the arrows of a docked strip; only a toggle changes them.
    m_button->setIcon(ArrowIcon(Qt::DownArrow));
    m_autoHideTimer.setInterval(kHideCheckMs);
    connect(&m_autoHideTimer, &QTimer::timeout, this, &FilmStrip::onTimeOut);
    connect(&m_slide, &Slide::moved, this, &FilmStrip::ExtentChanged);

    connect(m_button, &QToolButton::pressed, this, &FilmStrip::toggleDock);
    connect(m_button, &AutoHideButton::pointerMoved, this, &FilmStrip::showStrip);
    for (const auto crossing : {&AutoHideButton::entered, &AutoHideButton::left})
        connect(m_button, crossing, this, [this] { m_buttonCrossed = true; });

    connect(m_grip, &ResizeGrip::DragStarted, this, [this](QPointF position) {
        m_heightAtPress = CellSize();
        emit ResizeStarted(position);
    });
    connect(m_grip, &ResizeGrip::Dragged, this, [this](int distance) {
        m_height = Clamped(m_heightAtPress - distance);
        emit ExtentChanged();
    });
    connect(m_grip, &ResizeGrip::DragFinished, this, [this] {
        m_height = CellSize();
        kHeight.Set(m_height);
        CountUsageEvent("FilmStripResized");
    });
}

int FilmStrip::CellSize() const
{
    // The height asked for stays for the next larger window.
    return Clamped(m_height);
}

int FilmStrip::Clamped(int height) const
{
    // The view shows the whole scene, so its height is the scene's. A view too low for the limits leaves the height
    // as it is.
    const int scene = m_view.height();
    if (scene < kLeastViewForLimit)
        return height;
    return std::max(std::min(height, scene / 2), m_defaultHeight);
}

int FilmStrip::Extent(int scrollBarHeight) const
{
    // What slides is cut by the hidden share, truncated.
    const int base = ResizeGrip::kThickness + CellSize() + scrollBarHeight;
    const auto docking = float(1 - m_slide.Shown());
    return base - static_cast<int>(float(base) * docking) + kButtonHeight;
}

bool FilmStrip::IsWatchingPointer() const
{
    return m_autoHideTimer.isActive();
}

bool FilmStrip::IsResizing() const
{
    return m_grip->IsDragging();
}

void FilmStrip::Show(const QRect& area)
{
    m_area = area;
    m_grip->SetLength(area.width());
    m_grip->show();
    m_button->setGeometry(area.left(), area.bottom() + 1 - kButtonHeight, area.width(), kButtonHeight);
    m_button->show();
}

void FilmStrip::Hide()
{
    m_area = {};
    m_grip->hide();
    m_button->hide();
}

void FilmStrip::UpdateIcon()
{
    m_button->setIcon(ArrowIcon(m_docked ? Qt::DownArrow : Qt::UpArrow));
}

void FilmStrip::toggleDock()
{
    m_docked = !m_docked;
    kDocked.Set(m_docked);
    m_buttonCrossed = false;
    m_autoHideTimer.stop();
    m_slide.AnimateTo(m_docked, kToggleMs);
    UpdateIcon();
}

void FilmStrip::showStrip()
{
    m_hoverClock.start();
    if (m_buttonCrossed && !m_docked && m_slide.Shown() == 0) {
        m_slide.AnimateTo(true, kPeekMs);
        m_autoHideTimer.start();
    }
}

void FilmStrip::onTimeOut()
{
    // Away from the strip (the grid) there is nothing to watch: the strip stays as it is.
    if (m_area.isNull()) {
        m_autoHideTimer.stop();
        return;
    }
    if (IsResizing() || m_area.contains(m_view.mapFromGlobal(QCursor::pos())))
        m_hoverClock.start();
    if (m_hoverClock.elapsed() > kHideAfterMs) {
        m_autoHideTimer.stop();
        m_slide.AnimateTo(false, kPeekMs);
    }
}
