#include "controls/ezUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TezUpDown::TezUpDown(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(15, 10);
        b->setIconSize(QSize(7, 4));
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Aumentar"));
    m_down->setAccessibleName(QStringLiteral("Disminuir"));
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    setFixedSize(15, 20);
}

void TezUpDown::setBuddy(QLineEdit* edit)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void TezUpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_last = std::clamp(m_last, m_min, m_max);
}

int TezUpDown::position() const
{
    // The edit's number when it holds one, else the last position the arrows wrote.
    if (m_buddy) {
        bool ok = false;
        const int value = m_buddy->text().toInt(&ok);
        if (ok)
            return std::clamp(value, m_min, m_max);
    }
    return m_last;
}

void TezUpDown::stepBy(int steps)
{
    m_last = std::clamp(position() + steps, m_min, m_max);
    if (m_buddy)
        m_buddy->setText(QString::number(m_last));
}

bool TezUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
