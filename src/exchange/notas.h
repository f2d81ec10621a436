#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

// The notes of AGENDA.OBS: RTF as the note editor reads it, plain text in the exchange files.
namespace exchange {

// One document for every note: building a new one per note costs more than the rest.
class Notas {
public:
    Notas();

    // The RTF of a plain-text note, in Arial 10 with a paragraph a line: the bytes
    // richtext::writeRtf gives for the note set as the document's plain text.
    QByteArray rtf(const QString& texto);
    // The same through the document always.
    QByteArray rtfDelDocumento(const QString& texto);
    // The plain text of stored RTF.
    QString texto(const QByteArray& rtf);

    // rtf() without the document, for a note of the characters a plain document keeps as they
    // are (tabs, line feeds and the printable ones of the Basic Multilingual Plane); false,
    // leaving out untouched, for any other note.
    bool rtfDirecto(const QString& texto, QByteArray& out) const;

private:
    QTextDocument m_doc;
};

} // namespace exchange
