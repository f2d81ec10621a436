#include "controls/talllayout.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Documents this big may grow that tall (the characters at a dozen to a narrow line); laying
// out one of them at once takes a second or two at most.
constexpr int kManyParagraphs = 100'000;
constexpr int kManyCharacters = 8'000'000;

class LayoutFinisher : public QObject {
public:
    explicit LayoutFinisher(QTextEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QTextDocument* doc = m_edit->document();
            // Asking for the size finishes the layout, at once; a finished one answers
            // straight away.
            if (doc->blockCount() > kManyParagraphs || doc->characterCount() > kManyCharacters)
                doc->documentLayout()->documentSize();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTextEdit* m_edit;
};

} // namespace

void finishBigLayoutsAtOnce(QTextEdit* edit)
{
    new LayoutFinisher(edit);
}
