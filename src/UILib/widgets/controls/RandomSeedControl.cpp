/*
 * Offers one seed through a button that draws a number and a field that takes a typed one. The
 * button goes through Commit, while typing is taken up by CommitTypedSeed once the field loses
 * focus; both report the seed and then close an undo step. A value pushed in through ShowValue
 * only updates the field and m_seed.
 */
#include "UILib/widgets/controls/RandomSeedControl.h"

#include "FrameworkLib/params/EditingSessionLink.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

constexpr int kMinimum = 1;
constexpr int kLargestSeed = 9999;

struct StyleRow {
    const char* buttonText;
    const char* toolTip;
    int maximum;
};

// Indexed by the value of SeedStyle, so the rows must keep the order of that enum. The texts are
// only marked for translation here; the constructor passes them to tr().
constexpr StyleRow kStyles[] = {
    {QT_TRANSLATE_NOOP("RandomSeedControl", "Random Seed"),
     QT_TRANSLATE_NOOP("RandomSeedControl", "Controls the random aspect of the filter"), kLargestSeed},
    {QT_TRANSLATE_NOOP("RandomSeedControl", "Random"),
     QT_TRANSLATE_NOOP("RandomSeedControl", "Run basic filters with random parameters"), kLargestSeed},
    {QT_TRANSLATE_NOOP("RandomSeedControl", "Reset"),
     QT_TRANSLATE_NOOP("RandomSeedControl", "Reset all parameters to default"), 2},
};

} // namespace

RandomSeedControl::RandomSeedControl(const EditingSessionLink& session, FourCC key, SeedStyle style)
    : SingleKeyControl(key), m_session(session), m_seedEdit(new QLineEdit), m_maximum(kStyles[int(style)].maximum)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    setToolTip(tr(kStyles[int(style)].toolTip));
    setStyleSheet("QLineEdit:!focus:!hover { border: none ; background-color: transparent; }");

    m_seedEdit->setValidator(new QIntValidator(kMinimum, kLargestSeed, this));
    m_seedEdit->setMaxLength(4);
    m_seedEdit->setFixedWidth(m_seedEdit->fontMetrics().horizontalAdvance("999900"));
    m_seedEdit->setAlignment(Qt::AlignRight);
    m_seedEdit->setContentsMargins(0, 3, 0, 0);
    m_seedEdit->installEventFilter(this);

    auto* button = new QPushButton(tr(kStyles[int(style)].buttonText));
    // The upper bound of bounded() is exclusive: a maximum of 9999 draws 1 to 9998, and a maximum
    // of 2 always gives 1.
    connect(button, &QPushButton::clicked, this,
            [this] { Commit(QRandomGenerator::global()->bounded(kMinimum, m_maximum)); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignCenter);
    layout->addWidget(m_seedEdit);
    layout->addStretch();
}

void RandomSeedControl::ShowValue(const QVariant& value)
{
    m_seed = value.toInt();
    m_seedEdit->setText(QString::number(m_seed));
}

bool RandomSeedControl::eventFilter(QObject*, QEvent* event)
{
    // An empty field does not satisfy the validator, so QLineEdit would send no editingFinished
    // for it; the focus event comes regardless.
    if (event->type() == QEvent::FocusOut)
        CommitTypedSeed();
    return false;
}

void RandomSeedControl::CommitTypedSeed()
{
    const IEditingSession* session = m_session.Get();
    // The session's parameters decide whether the typed seed is a change; m_seed stands in only
    // when there is no session.
    const int current = session ? GetParamInt(session->CurrentParameters(), ParameterKey()) : m_seed;
    const int typed = m_seedEdit->text().toInt();
    if (typed < 0 || typed > m_maximum) {
        ShowValue(m_seed);
    } else if (typed != current) {
        // The field keeps what was typed; an empty one stands for 0.
        m_seed = typed;
        Report(typed);
        emit AddUndoStep();
    }
}

// A drawn seed is not compared with the current one, so each click reports and closes an undo step
// even if the number stays the same.
void RandomSeedControl::Commit(int seed)
{
    ShowValue(seed);
    Report(seed);
    emit AddUndoStep();
}
