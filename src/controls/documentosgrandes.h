#pragma once

class QTextEdit;

// Qt lays a document out a part at a time between events, but once the part laid out is some
// eight million pixels tall each further part takes minutes (a million empty paragraphs get
// there). Laid out in one pass the same document takes a second or two, so before it paints a
// big document the edit has its layout finished at once.
void MaquetarGrandesDeUnaVez(QTextEdit* edit);

class QTextDocument;

// Whether the document is one of those big ones.
bool EsDocumentoGrande(const QTextDocument* doc);

// Gives the memory a big document held back to the system once the event loop runs again
// (after the document has gone): the C library keeps freed memory for later allocations, and
// the many small pieces of a big document's paragraphs would keep the program at a gigabyte
// long after the note was closed.
void DevolverMemoriaPronto();
