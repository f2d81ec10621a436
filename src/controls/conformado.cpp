#include "controls/conformado.h"

#include "richtext/paragraphs.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

// Shorter paragraphs shape again in a fraction of a millisecond: not worth their memory.
constexpr int kLongParagraph = 16384;

class ParagraphShaping : public QObject {
public:
    explicit ParagraphShaping(QTextEdit* edit) : QObject(edit), m_edit(edit)
    {
        connect(edit, &QTextEdit::cursorPositionChanged, this, &ParagraphShaping::refresh);
        connect(edit->document(), &QTextDocument::contentsChange, this, &ParagraphShaping::shift);
        edit->viewport()->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the edit draws: what it draws is then shaped once and kept.
        if (event->type() == QEvent::Paint)
            refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    // The kept paragraphs are found again by where they start.
    void shift(int position, int removed, int added)
    {
        for (int& start : m_kept)
            if (start > position)
                start = std::max(position, start + added - removed);
    }

    void refresh()
    {
        QTextDocument* doc = m_edit->document();
        std::vector<int> wanted;
        if (const QTextBlock caret = m_edit->textCursor().block(); caret.isValid())
            wanted.push_back(caret.position());
        const qreal top = m_edit->verticalScrollBar()->value();
        const qreal bottom = top + m_edit->viewport()->height();
        for (QTextBlock b = richtext::firstBlockBelow(doc, top); b.isValid(); b = b.next()) {
            const QTextLayout* layout = b.layout();
            if (layout->lineCount() == 0 || layout->position().y() >= bottom)
                break;
            if (b.length() >= kLongParagraph)
                wanted.push_back(b.position());
        }
        for (const int start : m_kept)
            if (std::find(wanted.begin(), wanted.end(), start) == wanted.end())
                if (const QTextBlock b = doc->findBlock(start); b.isValid())
                    b.layout()->setCacheEnabled(false);
        for (const int start : wanted)
            doc->findBlock(start).layout()->setCacheEnabled(true);
        m_kept = std::move(wanted);
    }

    QTextEdit* m_edit;
    std::vector<int> m_kept;
};

} // namespace

void ConservarConformadoVisible(QTextEdit* edit)
{
    new ParagraphShaping(edit);
}
