#include "support/ventanas.h"

#include "platform/messagebox.h"

#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

namespace testsupport {

namespace {

// Ends its loop once the window, after an expose event, says it is exposed.
class FiltroExpose : public QObject {
public:
    FiltroExpose(QWindow* window, QEventLoop* loop) : m_window(window), m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose)
            // isExposed() changes once the event has been handled.
            QTimer::singleShot(0, m_loop, [this] {
                if (m_window && m_window->isExposed())
                    m_loop->quit();
            });
        return false;
    }

private:
    QPointer<QWindow> m_window;
    QEventLoop* m_loop;
};

} // namespace

bool waitExposed(QWindow* window)
{
    if (!window)
        return false;
    if (!window->isExposed()) {
        QEventLoop loop;
        FiltroExpose filtro(window, &loop);
        window->installEventFilter(&filtro);
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, &loop, &QEventLoop::quit);
        guarda.start(120000);
        loop.exec();
        if (window)
            window->removeEventFilter(&filtro);
    }
    return window && window->isExposed();
}

bool waitExposed(QWidget* widget)
{
    return widget && waitExposed(widget->window()->windowHandle());
}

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

int leftInkOfBlock(QTextEdit* edit, const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return -1;
    const QTextLine line = layout->lineAt(0);
    const QPointF start =
        layout->position() + line.position() -
        QPointF(edit->horizontalScrollBar()->value(), edit->verticalScrollBar()->value());
    const QImage shot = edit->viewport()->grab().toImage();
    const int top = std::max(0, qRound(start.y()));
    const int bottom = std::min(shot.height(), qRound(start.y() + line.height()));
    for (int x = 0; x < qRound(start.x()) - 2 && x < shot.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(shot.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace testsupport
