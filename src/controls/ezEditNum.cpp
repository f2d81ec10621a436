#include "controls/ezEditNum.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

QLocale Regional()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

// Keys that type no character: they go to the edit as they are.
bool EsTeclaDeEdicion(int tecla)
{
    switch (tecla) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // Return and Enter belong to the dialog's default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) ||
               (tecla >= Qt::Key_Shift && tecla <= Qt::Key_ScrollLock);
    }
}

// value * 10^decimales rounded half to even, worked on the shortest decimal
// text that reads back as value, so that "1,125" rounds as typed.
qint64 EscalarDecimal(double value, int decimales, bool* ok)
{
    *ok = false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        return 0;
    const std::string_view texto(buf, res.ptr - buf);
    // d.ddddde[+-]xx
    const bool negativo = texto.front() == '-';
    const size_t e = texto.find('e');
    std::string cifras;
    for (char c : texto.substr(negativo ? 1 : 0, e - (negativo ? 1 : 0)))
        if (c != '.')
            cifras += c;
    int exponente = 0;
    std::from_chars(texto.data() + e + 1 + (texto[e + 1] == '+' ? 1 : 0),
                    texto.data() + texto.size(), exponente);
    // value = 0.cifras * 10^(exponente + 1); digits before the cut are whole.
    const long enteras = static_cast<long>(exponente) + 1 + decimales;
    if (enteras > 19)
        return 0;
    unsigned __int128 n = 0;
    for (long i = 0; i < enteras; ++i)
        n = n * 10 + (i < static_cast<long>(cifras.size()) ? cifras[i] - '0' : 0);
    if (enteras >= 0 && enteras < static_cast<long>(cifras.size())) {
        const std::string_view resto = std::string_view(cifras).substr(enteras);
        const bool masDeMedio = resto.find_first_not_of('0', 1) != std::string_view::npos;
        if (resto[0] > '5' || (resto[0] == '5' && (masDeMedio || (n & 1))))
            ++n;
    } else if (enteras < 0) {
        n = 0; // far below half a unit
    }
    const unsigned __int128 limite =
        static_cast<unsigned __int128>(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (n > limite)
        return 0;
    *ok = true;
    return negativo ? static_cast<qint64>(-static_cast<__int128>(n)) : static_cast<qint64>(n);
}

QString ErrorDeComaFlotante(const QString& texto)
{
    return QStringLiteral("'%1' no es un valor de coma flotante válido").arg(texto);
}

} // namespace

TezEditNum::TezEditNum(QWidget* parent) : QLineEdit(parent)
{
    // Every character has to come through keyPressEvent to be filtered.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setText(QString());
}

QChar TezEditNum::CaracterTecleado(const QKeyEvent* event)
{
    const int tecla = event->key();
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (tecla == Qt::Key_Backspace)
        return control ? QChar(0x7f) : QChar(0x08);
    if (EsTeclaDeEdicion(tecla))
        return {};
    // Ctrl+letter types the matching control character (Ctrl+C is 3).
    if (control && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return QChar(tecla - Qt::Key_A + 1);
    const QString texto = event->text();
    if (texto.isEmpty() || control)
        return {};
    return texto.size() == 1 ? texto.at(0) : QChar(0xfffd);
}

bool TezEditNum::PuedeIrSigno() const
{
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    return selectedText().size() == text().size() || inicio == 0;
}

bool TezEditNum::Acepta(QChar& caracter) const
{
    const char16_t c = caracter.unicode();
    const bool digito = c >= u'0' && c <= u'9';
    if (c != 0x08 && !digito && c != u'-' && c != u',' && c != u'.')
        return false;
    if (Fdecimales == 0) {
        if (c == u',' || c == u'.')
            return false;
        return c != u'-' || PuedeIrSigno();
    }
    if (c == u'.')
        caracter = QLatin1Char(',');
    if (caracter == QLatin1Char(',') && text().contains(QLatin1Char(',')))
        return false;
    if (c == u'-')
        return PuedeIrSigno();
    if (digito) {
        const QString limpio = text().trimmed();
        const qsizetype coma = limpio.indexOf(QLatin1Char(','));
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        if (coma >= 0 && caret > coma && limpio.size() - coma - 1 >= Fdecimales)
            return false;
    }
    return true;
}

void TezEditNum::Rechazar(QChar caracter)
{
    QApplication::beep();
    emit CaracterRechazado(caracter);
}

void TezEditNum::keyPressEvent(QKeyEvent* event)
{
    QChar caracter = CaracterTecleado(event);
    if (caracter.isNull()) {
        // Ctrl with a key that types nothing: nothing happens, as with no filter.
        if ((event->modifiers() & Qt::ControlModifier) && !event->text().isEmpty() &&
            !EsTeclaDeEdicion(event->key())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar tecleado = caracter;
    if (!Acepta(caracter)) {
        Rechazar(tecleado);
        event->accept();
        return;
    }
    if (caracter != tecleado) {
        QKeyEvent cambiado(event->type(), Qt::Key_Comma, event->modifiers(), QString(caracter),
                           event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&cambiado);
        event->setAccepted(cambiado.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

qint64 TezEditNum::Convertir(int decimales) const
{
    const QString limpio = text().trimmed();
    if (limpio.isEmpty())
        return 0;
    bool ok = false;
    const double valor = Regional().toDouble(limpio, &ok);
    if (!ok || !std::isfinite(valor))
        throw ErrorConversion(ErrorDeComaFlotante(text()));
    const qint64 escalado = EscalarDecimal(valor, decimales, &ok);
    if (!ok)
        throw ErrorConversion(QStringLiteral("'%1' no es un valor de moneda válido").arg(text()));
    return escalado;
}

Currency TezEditNum::Value() const
{
    return Convertir(4);
}

void TezEditNum::SetValue(Currency valor)
{
    setText(Regional().toString(static_cast<double>(valor) / 10000.0, 'g', 15));
}

Currency TezEditNum::AsCurrency() const
{
    const int decimales = std::clamp(Fdecimales, 0, 4);
    qint64 redondeado = Convertir(decimales);
    for (int i = decimales; i < 4; ++i) {
        if (__builtin_mul_overflow(redondeado, 10, &redondeado))
            throw ErrorConversion(
                QStringLiteral("'%1' no es un valor de moneda válido").arg(text()));
    }
    return redondeado;
}

int TezEditNum::AsInteger() const
{
    const QString limpio = text().trimmed();
    if (limpio.isEmpty())
        return 0;
    bool ok = false;
    const int valor = limpio.toInt(&ok, 10);
    if (!ok)
        throw ErrorConversion(QStringLiteral("'%1' no es un valor entero válido").arg(text()));
    return valor;
}

void TezEditNum::SetAsInteger(int valor)
{
    setText(QString::number(valor));
}
