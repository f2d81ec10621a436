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
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(15, 10);
        b->setIconSize(QSize(7, 4));
        layout->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Aumentar"));
    down_->setAccessibleName(QStringLiteral("Disminuir"));
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    setFixedSize(15, 20);
}

void TezUpDown::setBuddy(QLineEdit* edit)
{
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = edit;
    if (buddy_)
        buddy_->installEventFilter(this);
}

void TezUpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = maximum;
    last_ = std::clamp(last_, min_, max_);
}

int TezUpDown::position() const
{
    // The edit's number when it holds one, else the last position the arrows wrote.
    if (buddy_) {
        bool ok = false;
        const int value = buddy_->text().toInt(&ok);
        if (ok)
            return std::clamp(value, min_, max_);
    }
    return last_;
}

void TezUpDown::stepBy(int steps)
{
    last_ = std::clamp(position() + steps, min_, max_);
    if (buddy_)
        buddy_->setText(QString::number(last_));
}

bool TezUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
