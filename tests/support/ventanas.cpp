#include "support/ventanas.h"

#include "platform/messagebox.h"

#include <QStringList>

namespace testsupport {

NextWindow::NextWindow(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> action,
                       When when)
    : m_accepts(std::move(accepts)), m_action(std::move(action)), m_when(when)
{
    QCoreApplication::instance()->installEventFilter(this);
}

NextWindow::~NextWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool NextWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_queued || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && !m_window && w->isWindow() && m_accepts(w)) {
        m_window = w;
        if (m_when == Shown)
            queueAction();
    } else if (event->type() == QEvent::WindowActivate && w == m_window) {
        queueAction();
    }
    return false;
}

void NextWindow::queueAction()
{
    // Queued: the showing or the activation finishes first (the focus is handed out after
    // the activation's events).
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_window) {
                ++m_seen;
                m_action(m_window);
            }
            if (m_deleteAfter)
                deleteLater();
        },
        Qt::QueuedConnection);
}

void typeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            // A character beyond the basic plane arrives as one key event with both halves.
            const qsizetype n = c.isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
    }
}

QString shownMessageTexts()
{
    QStringList t;
    for (const platform::ShownMessage& m : platform::shownMessages())
        t << m.text;
    return t.join(QStringLiteral(" / "));
}

} // namespace testsupport
