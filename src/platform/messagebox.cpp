#include "platform/messagebox.h"

#include "platform/windowframe.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace platform {

namespace {
std::deque<MsgAnswer> g_queued;
QList<ShownMessage> g_shown;
bool g_nonInteractive = false;

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Test seam for runs of the whole program, compiled into test builds only: when
// AGENDA_TEST_MESSAGES names a file, every box is appended to it as one JSON line and takes
// its default answer instead of waiting.
bool recordToTestFile([[maybe_unused]] const ShownMessage& m)
{
#ifdef AGENDA_TEST_HOOKS
    static const QString path = qEnvironmentVariable("AGENDA_TEST_MESSAGES");
    if (path.isEmpty())
        return false;
    static const char* const icons[] = {"information", "warning", "question", "error"};
    const QJsonObject line{{QStringLiteral("caption"), m.caption},
                           {QStringLiteral("text"), m.text},
                           {QStringLiteral("icon"), QLatin1String(icons[int(m.icon)])},
                           {QStringLiteral("buttons"), m.buttons == MsgButtons::Ok
                                                           ? QStringLiteral("ok")
                                                           : QStringLiteral("yesno")}};
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    return true;
#else
    return false;
#endif
}
} // namespace

MsgAnswer showMessage(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons)
{
    g_shown.append({caption, text, icon, buttons});
    const bool recorded = recordToTestFile(g_shown.last());
    if (!g_queued.empty()) {
        MsgAnswer a = g_queued.front();
        g_queued.pop_front();
        return a;
    }
    if (recorded || g_nonInteractive)
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;

    // Texts break lines with LF CR; the box would draw each of the two as a break.
    QString shown = text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    QMessageBox box(toQt(icon), caption, shown, QMessageBox::NoButton, owner);
    keepFixedFrame(&box);
    if (buttons == MsgButtons::Ok) {
        QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.exec();
        return MsgAnswer::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
}

void queueAnswer(MsgAnswer answer)
{
    g_queued.push_back(answer);
}

void clearScriptedMessages()
{
    g_queued.clear();
    g_shown.clear();
}

const QList<ShownMessage>& shownMessages()
{
    return g_shown;
}

void setNonInteractive(bool on)
{
    g_nonInteractive = on;
}

} // namespace platform
