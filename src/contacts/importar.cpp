#include "contacts/importar.h"

#include "common/funcion.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfImportar::TfImportar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Importar contactos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(560, 380);
    auto* layout = new QVBoxLayout(this);
    LbResumen = new QLabel(this);
    LbResumen->setObjectName(QStringLiteral("LbResumen"));
    LbResumen->setTextFormat(Qt::PlainText);
    LbResumen->setWordWrap(true);
    layout->addWidget(LbResumen);
    layout->addWidget(new QLabel(QStringLiteral("Problemas encontrados:"), this));
    MemoProblemas = new QPlainTextEdit(this);
    MemoProblemas->setObjectName(QStringLiteral("MemoProblemas"));
    MemoProblemas->setReadOnly(true);
    MemoProblemas->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MemoProblemas, 1);
    CbSantoral = new QCheckBox(QStringLiteral("Completar las onomásticas desde el santoral"), this);
    CbSantoral->setObjectName(QStringLiteral("CbSantoral"));
    layout->addWidget(CbSantoral);
    auto* botones = new QDialogButtonBox(this);
    BbTodos = botones->addButton(QStringLiteral("Importar todos"), QDialogButtonBox::AcceptRole);
    BbOmitir =
        botones->addButton(QStringLiteral("Omitir los repetidos"), QDialogButtonBox::AcceptRole);
    BbCancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    BbTodos->setDefault(true);
    layout->addWidget(botones);
    connect(BbTodos, &QPushButton::clicked, this, [this] {
        swOmitirRepetidos = false;
        accept();
    });
    connect(BbOmitir, &QPushButton::clicked, this, [this] {
        swOmitirRepetidos = true;
        accept();
    });
    connect(BbCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfImportar::Mostrar(const QString& fichero, const exchange::Lectura& lectura, int repetidos)
{
    LbResumen->setText(
        QStringLiteral("Fichero: %1\n\n"
                       "Contactos que se van a importar: %2\n"
                       "Parecen ya en la agenda (mismo nombre y fecha de nacimiento): %3\n"
                       "Valores recortados a la longitud de su campo: %4\n"
                       "Valores con caracteres sustituidos por \"?\": %5")
            .arg(QDir::toNativeSeparators(fichero))
            .arg(TextoCuenta(lectura.contactos.size()))
            .arg(TextoCuenta(repetidos))
            .arg(TextoCuenta(lectura.recortados))
            .arg(TextoCuenta(lectura.reemplazados)));
    QStringList lineas;
    for (const exchange::Problema& p : lectura.problemas) {
        if (lineas.size() == MaxProblemasMostrados) {
            lineas.append(QStringLiteral("… y %1 más.")
                              .arg(TextoCuenta(lectura.problemas.size() - MaxProblemasMostrados)));
            break;
        }
        lineas.append(QStringLiteral("Línea %1: %2").arg(p.linea).arg(p.texto));
    }
    MemoProblemas->setPlainText(lineas.isEmpty() ? QStringLiteral("Ninguno.")
                                                 : lineas.join(QLatin1Char('\n')));
    BbOmitir->setEnabled(repetidos > 0);
}
