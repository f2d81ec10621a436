#pragma once

#include <QObject>

class QTextBlock;
class QTextDocument;

// Counts the lines a document shows above a paragraph (wrapped lines apart), keeping the last
// answer so that the next question costs only the paragraphs between the two: moving the caret
// in a note of a million paragraphs does not count them all again. An edit before the kept
// paragraph, or another width, starts the count afresh.
class LineCounter : public QObject {
public:
    LineCounter(QTextDocument* doc, QObject* parent);

    // Lines above block; the document must be laid out up to it.
    int linesAbove(const QTextBlock& block);

private:
    QTextDocument* doc_;
    int block_ = -1; // the kept paragraph's number, or -1
    int position_ = 0;
    int lines_ = 0;
    qreal width_ = 0;
};
