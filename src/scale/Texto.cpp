/*
 * Implements the blank trimming, padding and plate-mask helpers. Both mask functions ask
 * placaComEspaco, so the display mask and the Qt input mask always agree on whether the plate has
 * its blank.
 */
#include "scale/Texto.h"

#include <QStringList>

namespace scale {

namespace {
bool placaComEspaco(const QString& uf, const QString& placa)
{
    static const QStringList estados = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO"),
    };
    // A non-empty uf decides alone: lowercase "sp" is not in the list, so the plate gets no blank.
    // Only with no uf does the fifth character decide: "ABC 1234" has '1' there and gets the
    // blank; "ABC1D23" has 'D' and does not.
    if (!uf.isEmpty())
        return estados.contains(uf, Qt::CaseSensitive);
    if (!placa.isEmpty())
        return placa.size() >= 5 && placa.at(4) >= QLatin1Char('0') && placa.at(4) <= QLatin1Char('9');
    return false;
}
} // namespace

QString replicaCaracter(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

QString retiraEspacosDireita(const QString& t)
{
    qsizetype n = t.size();
    // Only the space character is stripped; tabs and other whitespace stay, unlike with
    // QString::trimmed.
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return t.left(n);
}

QString retiraEspacosEsquerda(const QString& t)
{
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' '))
        ++i;
    return t.mid(i);
}

QString retiraEspacos(const QString& t)
{
    return retiraEspacosEsquerda(retiraEspacosDireita(t));
}

QString alinhaDireita(const QString& t, int tamanho)
{
    // Padding counts the untrimmed length: "  ab" to width 6 gets 2 blanks plus "ab", so the
    // result is 4 characters, not 6.
    return replicaCaracter(QLatin1Char(' '), tamanho - int(t.size())) + retiraEspacos(t);
}

QString mascaraPlaca(const QString& uf, const QString& placa)
{
    return placaComEspaco(uf, placa) ? QStringLiteral("lll 9a99") : QStringLiteral("lll9a99");
}

QString mascaraPlacaQt(const QString& uf, const QString& placa)
{
    return placaComEspaco(uf, placa) ? QStringLiteral("aaa 0n00") : QStringLiteral("aaa0n00");
}

} // namespace scale
