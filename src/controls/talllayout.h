#pragma once

class QTextEdit;

// Qt lays a document out a part at a time between events, but once the part laid out is some
// eight million pixels tall each further part takes minutes (a million empty paragraphs get
// there). Laid out in one pass the same document takes a second or two, so before it paints a
// big document the edit has its layout finished at once.
void finishBigLayoutsAtOnce(QTextEdit* edit);
