#include "controls/caretshaping.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

class CaretShaping : public QObject {
public:
    explicit CaretShaping(QTextEdit* edit) : QObject(edit), edit_(edit)
    {
        connect(edit, &QTextEdit::cursorPositionChanged, this, &CaretShaping::follow);
        follow();
    }

private:
    void follow()
    {
        const QTextBlock block = edit_->textCursor().block();
        if (block.position() == position_ && block.layout()->cacheEnabled())
            return;
        // The paragraph shaped last, found again by where it started (typing happens at the
        // caret, after that start).
        if (const QTextBlock previous = edit_->document()->findBlock(position_); previous.isValid())
            previous.layout()->setCacheEnabled(false);
        block.layout()->setCacheEnabled(true);
        position_ = block.position();
    }

    QTextEdit* edit_;
    int position_ = -1;
};

} // namespace

void keepCaretParagraphShaped(QTextEdit* edit)
{
    new CaretShaping(edit);
}
