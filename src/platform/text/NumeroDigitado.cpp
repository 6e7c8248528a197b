/*
 * Classifies a numeric edit's text as it is typed. It makes one left-to-right scan after an
 * optional locale minus sign, counting integer and decimal digits against the given limits.
 */
#include "platform/text/NumeroDigitado.h"

namespace text {

Digitado numeroDigitado(QStringView texto, int inteiros, int decimais, bool negativo, const QLocale& locale)
{
    const QString separador = locale.decimalPoint();
    const QString menos = locale.negativeSign();
    QStringView resto = texto;
    if (negativo && !menos.isEmpty() && resto.startsWith(menos))
        resto = resto.mid(menos.size());
    int antes = 0;
    int depois = 0;
    bool temSeparador = false;
    while (!resto.isEmpty()) {
        const QChar c = resto.front();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The count grows before the comparison, so with inteiros 2 the third integer digit is
            // refused; the ternary picks which count grows.
            if (temSeparador ? ++depois > decimais : ++antes > inteiros)
                return Digitado::Recusado;
            resto = resto.mid(1);
        } else if (!temSeparador && decimais > 0 && !separador.isEmpty() && resto.startsWith(separador)) {
            temSeparador = true;
            resto = resto.mid(separador.size());
        } else {
            return Digitado::Recusado;
        }
    }
    // A lone "-" or separator holds no digit, so a non-empty text like that is Incompleto.
    return texto.isEmpty() || antes + depois > 0 ? Digitado::Numero : Digitado::Incompleto;
}

QString separadorDigitado(const QString& digitado, const QLocale& locale)
{
    if (digitado == QLatin1String(".") || digitado == QLatin1String(","))
        return locale.decimalPoint();
    return digitado;
}

} // namespace text
