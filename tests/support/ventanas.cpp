#include "support/ventanas.h"

#include "platform/messagebox.h"

#include <QStringList>

namespace testsupport {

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
