#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class MsgIcon { Information, Warning, Question, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

// A standard message box with Spanish buttons ("Aceptar", "Sí", "No").
MsgAnswer showMessage(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok);

// Test seam: while answers are queued, showMessage records the box and returns the next
// answer without showing anything.
struct ShownMessage {
    QString caption;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
};
void queueAnswer(MsgAnswer answer);
void clearScriptedMessages();
// Boxes recorded since the last clearScriptedMessages(), scripted or not.
const QList<ShownMessage>& shownMessages();
// When set, a box without a queued answer is recorded and answered with its default
// (Ok, or No for a question) instead of blocking the test.
void setNonInteractive(bool on);

} // namespace platform
