#pragma once

#include <QObject>

class QTextBlock;
class QTextDocument;

// Counts the lines a document shows above a paragraph (wrapped lines apart), keeping the last
// answer so that the next question costs only the paragraphs between the two: moving the caret
// in a note of a million paragraphs does not count them all again. An edit before the kept
// paragraph, or another width, starts the count afresh.
class ContadorLineas : public QObject {
public:
    ContadorLineas(QTextDocument* doc, QObject* parent);

    // Lines above block; the document must be laid out up to it.
    int lineasEncima(const QTextBlock& block);

private:
    QTextDocument* m_doc;
    int m_block = -1; // the kept paragraph's number, or -1
    int m_position = 0;
    int m_lines = 0;
    qreal m_width = 0;
};
