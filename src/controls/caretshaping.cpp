#include "controls/caretshaping.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

class CaretShaping : public QObject {
public:
    explicit CaretShaping(QTextEdit* edit) : QObject(edit), m_edit(edit)
    {
        connect(edit, &QTextEdit::cursorPositionChanged, this, &CaretShaping::follow);
        follow();
    }

private:
    void follow()
    {
        const QTextBlock block = m_edit->textCursor().block();
        if (block.position() == m_position && block.layout()->cacheEnabled())
            return;
        // The paragraph shaped last, found again by where it started (typing happens at the
        // caret, after that start).
        if (const QTextBlock previous = m_edit->document()->findBlock(m_position);
            previous.isValid())
            previous.layout()->setCacheEnabled(false);
        block.layout()->setCacheEnabled(true);
        m_position = block.position();
    }

    QTextEdit* m_edit;
    int m_position = -1;
};

} // namespace

void keepCaretParagraphShaped(QTextEdit* edit)
{
    new CaretShaping(edit);
}
