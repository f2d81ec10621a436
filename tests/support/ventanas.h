#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>
#include <functional>
#include <memory>

// Helpers for the tests of windows (they need the windows' library).
namespace testsupport {

// Waits for the window's expose event: shown on the screen. The bound only guards against a
// window that never comes, far past what a slow or loaded machine needs.
bool waitExposed(QWindow* window);
// The same for a widget's top-level window (shown already).
bool waitExposed(QWidget* widget);

// Watches for the next top-level window that shows and passes `accepts`. Once that window
// has shown (Shown), or is active too (Active: the event loop has activated it and given it
// focus), `action` runs from the event loop: a modal window's own loop, or the next one that
// turns. Waits for the window's events, never for a time; destroying the watcher stops it.
class NextWindow : public QObject {
public:
    enum When { Shown, Active };
    NextWindow(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> action,
               When when = Active);
    ~NextWindow() override;
    // How many times the action ran (0 or 1).
    int seen() const { return m_seen; }
    // The window, while it exists, once it has shown.
    QWidget* window() const { return m_window; }
    // The watcher deletes itself once the action has run.
    void deleteAfterAction() { m_deleteAfter = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueAction();

    std::function<bool(QWidget*)> m_accepts;
    std::function<void(QWidget*)> m_action;
    When m_when;
    QPointer<QWidget> m_window;
    bool m_queued = false;
    bool m_deleteAfter = false;
    int m_seen = 0;
};

// The next top-level window of type T, as above.
template <typename T>
std::unique_ptr<NextWindow> watchNextWindow(std::function<void(T*)> action,
                                            std::function<bool(T*)> accepts = {},
                                            NextWindow::When when = NextWindow::Active)
{
    return std::make_unique<NextWindow>(
        [accepts](QWidget* w) {
            auto* t = qobject_cast<T*>(w);
            return t && (!accepts || accepts(t));
        },
        [action](QWidget* w) { action(static_cast<T*>(w)); }, when);
}

// Runs action on the next modal window of type T once it is active (or only shown); the
// action must close it. The watcher goes once the action has run.
template <typename T>
void onNextModal(std::function<void(T*)> action, NextWindow::When when = NextWindow::Active)
{
    watchNextWindow<T>(
        action, [](T* w) { return w->isModal(); }, when)
        .release()
        ->deleteAfterAction();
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
