#pragma once

#include <QByteArray>

class QPaintEvent;
class QTextEdit;

// Replaces the edit's document with the RTF (or plain text) in data and leaves the caret at
// its start, telling the edit's listeners only of that caret. A caret that followed the text
// in as it was read would end at the end of the document, and placing it there (or asking
// where it is) lays the whole document out at once instead of the screenful shown.
void loadRtfAtStart(QTextEdit* edit, const QByteArray& data);

// Draws the labels of the edit's list paragraphs that word processors place apart from the
// text (see richtext::drawListLabels); called by the edit's paintEvent after its own drawing.
void paintListLabels(QTextEdit* edit, QPaintEvent* event);
