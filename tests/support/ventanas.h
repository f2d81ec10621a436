#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

// Helpers for the tests of windows (they need the windows' library).
namespace testsupport {

// Runs action on the next modal window of type T once it is showing; the action must close
// it. Fails the test when none appears in a few seconds.
template <typename T> void onNextModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            QFAIL("the expected window did not open");
        }
    });
    timer->start();
}

// Types text as key presses, as the user does: ASCII as its keys, any other character (one
// beyond the basic plane too) as a key event carrying it.
void typeText(QWidget* w, const QString& text);

// The texts of the message boxes shown so far, for failure messages.
QString shownMessageTexts();

// Where the edit shows the leftmost ink of the first line of block, left of the block's text
// (a list label), in the edit's viewport; -1 when there is none.
int leftInkOfBlock(QTextEdit* edit, const QTextBlock& block);

} // namespace testsupport
