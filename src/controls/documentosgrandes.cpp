#include "controls/documentosgrandes.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
        // The layout's own timer lays the next part out; when the window takes long to come
        // up, those parts alone would reach the slow height before the first paint.
        edit->document()->documentLayout()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Timer) {
            QTextDocument* doc = m_edit->document();
            // Asking for the size finishes the layout, at once; a finished one answers
            // straight away.
            if (EsDocumentoGrande(doc))
                doc->documentLayout()->documentSize();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTextEdit* m_edit;
};

} // namespace

void MaquetarGrandesDeUnaVez(QTextEdit* edit)
{
    new LayoutFinisher(edit);
}

bool EsDocumentoGrande(const QTextDocument* doc)
{
    return doc->blockCount() > kManyParagraphs || doc->characterCount() > kManyCharacters;
}

void DevolverMemoriaPronto()
{
    static bool pending = false;
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
}
