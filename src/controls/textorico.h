#pragma once

#include <QByteArray>
#include <QTextEdit>

class QMimeData;
class QPaintEvent;

// Replaces the edit's document with the RTF (or plain text) in data and leaves the caret at
// its start, telling the edit's listeners only of that caret. A caret that followed the text
// in as it was read would end at the end of the document, and placing it there (or asking
// where it is) lays the whole document out at once instead of the screenful shown.
void CargarRtfAlPrincipio(QTextEdit* edit, const QByteArray& data);

// Qt's rich text edit, drawing the labels of list paragraphs where word processors draw them
// (see richtext::drawListLabels), and copying rich text with what Qt's clipboard form, HTML,
// loses (tab stops, list labels, a paragraph's own space before): a copy also holds the
// selection as RTF, which a paste into such an edit takes instead.
class CampoTextoRico : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};
