/*
 * Builds the dot-matrix weighing ticket as bytes for escp::Documento. ticketMatricial installs
 * cabecalho as the new-page callback, then corpo writes each value at a fixed row and column. Both
 * read the same Matricial, and variant C moves every row down by seven, so each label and its
 * value stay on the same row (net weight on row 15 or 22).
 */
#include "register/TicketMatricial.h"

#include "register/TicketsBalanca.h"

#include "platform/print/EscP.h"
#include "platform/text/FormatFloat.h"
#include "scale/Texto.h"

#include <QDateTime>

namespace ticket {

namespace {

// A value as its field's text: numbers in the general format, dates in the default date and
// time format (the date alone at midnight).
QString textoCampo(const QVariantMap& linha, const QString& campo)
{
    // After an exact miss, the lookup ignores case. A missing field is null and prints as an empty
    // string.
    const QVariant v = ticket::campo(linha, campo);
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return text::formatGeneral(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A time of exactly 00:00:00 prints only the date; any other time adds hours, minutes and
        // seconds.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

escp::Estilo negrito()
{
    escp::Estilo e;
    e.negrito = true;
    return e;
}

escp::Estilo condensado(bool emNegrito = false)
{
    escp::Estilo e;
    e.fonte = escp::Fonte::cpi17;
    e.negrito = emNegrito;
    return e;
}

} // namespace

QString pesoMatricial(const QVariant& valor)
{
    return scale::alinhaDireita(text::formatFloat(valor.toDouble(), QStringLiteral("##,###,##0.00")), 10);
}

QString legendaDigitadoMatricial()
{
    return QStringLiteral("* Peso digitado manualmente (nao capturado da balanca)");
}

QStringList pedacosObservacao(const QString& observacao)
{
    // mid past the end gives an empty piece. A 60-character remark yields pieces of 52, 8 and 0
    // characters, so corpo always gets three lines.
    return {observacao.mid(0, 52), observacao.mid(52, 52), observacao.mid(104, 52)};
}

void cabecalho(escp::Documento& doc, const Matricial& m)
{
    const escp::Estilo b = negrito();
    int d = 0;   // variant C prints seven lines lower
    // The company lines use rows 7 to 9, where the variant A labels sit. They print only in
    // variant C, whose labels start at row 12.
    if (m.metodoC) {
        d = 7;
        if (m.cabecalhoEmpresa) {
            doc.imprime(7, 20, campo(m.empresa, QStringLiteral("razao_empresa")).toString(), b);
            doc.imprime(8, 17, campo(m.empresa, QStringLiteral("endereco")).toString());
            doc.imprime(9, 18, campo(m.empresa, QStringLiteral("cidade")).toString());
        }
    }
    const QString regua(54, QLatin1Char('_'));
    doc.imprime(5 + d, 1, QStringLiteral("  Pesagem"), b);
    doc.imprime(5 + d, 25, QStringLiteral("Data"), b);
    doc.imprime(6 + d, 1, QStringLiteral("Categoria"), b);
    doc.imprime(7 + d, 1, QStringLiteral("    Placa"), b);
    doc.imprime(7 + d, 25, QStringLiteral("  UF"), b);
    doc.imprime(8 + d, 1, regua, b);
    doc.imprime(9 + d, 20, QStringLiteral("Data"), b);
    doc.imprime(9 + d, 28, QStringLiteral("Hora"), b);
    doc.imprime(9 + d, 38, QStringLiteral("Peso"), b);
    doc.imprime(10 + d, 1, regua, b);
    doc.imprime(11 + d, 1, QStringLiteral("Peso Bruto"), b);
    doc.imprime(11 + d, 45, QStringLiteral("Kg"), b);
    doc.imprime(12 + d, 1, QString(), b);
    doc.imprime(13 + d, 1, QStringLiteral("      Tara"), b);
    doc.imprime(13 + d, 45, QStringLiteral("Kg"), b);
    doc.imprime(14 + d, 1, regua, b);
    doc.imprime(15 + d, 1, QStringLiteral("Liquido"), b);
    doc.imprime(15 + d, 45, QStringLiteral("Kg"), b);
}

void corpo(escp::Documento& doc, const Matricial& m)
{
    const QVariantMap& l = m.linha;
    const QStringList obs = pedacosObservacao(textoCampo(l, QStringLiteral("OBSERVACAO")));
    struct Valor {
        int linhaA, linhaC, coluna;
        QString texto;
    };
    // Each entry has its variant A row, its variant C row (seven more in every entry) and one
    // column shared by both variants, matching where cabecalho puts the labels.
    const std::vector<Valor> valores{
        {5, 12, 11, textoCampo(l, QStringLiteral("Número Pesagem"))},
        {5, 12, 31, textoCampo(l, QStringLiteral("DATA_CRIACAO"))},
        {6, 13, 11, textoCampo(l, QStringLiteral("Categoria Pesagem"))},
        {7, 14, 11, textoCampo(l, QStringLiteral("Placa"))},
        {7, 14, 31, textoCampo(l, QStringLiteral("UF Placa"))},
        {11, 18, 13, textoCampo(l, QStringLiteral("Data Peso Bruto"))},
        {11, 18, 34, pesoMatricial(ticket::campo(l, QStringLiteral("Peso Bruto (Kg)")))},
        {13, 20, 13, textoCampo(l, QStringLiteral("Data Tara"))},
        {13, 20, 34, pesoMatricial(ticket::campo(l, QStringLiteral("Tara (Kg)")))},
        {15, 22, 34, pesoMatricial(ticket::campo(l, QStringLiteral("Líquido (Kg)")))},
        {19, 26, 1, obs.value(0)},
        {20, 27, 1, obs.value(1)},
        {21, 28, 1, obs.value(2)},
        {24, 31, 12, textoCampo(l, QStringLiteral("Usuário"))},
    };
    for (size_t i = 0; i < valores.size(); ++i) {
        const Valor& v = valores[i];
        // In variant A values use the default style. In variant C every value is condensed, and
        // bold only on row 22, the net weight row (15 + 7).
        if (!m.metodoC)
            doc.imprime(v.linhaA, v.coluna, v.texto);
        else
            doc.imprime(v.linhaC, v.coluna, v.texto, condensado(v.linhaC == 22));   // the net weight in bold
    }
    // a weight typed by hand is marked after its "Kg", and the legend goes under the weights
    const int d = m.metodoC ? 7 : 0;
    // Column 48 follows the "Kg" label printed at column 45. Rows 11 and 13, plus the offset, are
    // the gross and tare lines.
    if (m.brutoDigitado)
        doc.imprime(11 + d, 48, QString::fromLatin1(kMarcaDigitado));
    if (m.taraDigitado)
        doc.imprime(13 + d, 48, QString::fromLatin1(kMarcaDigitado));
    // The legend takes row 17 (24 in variant C), between the net weight at 15 and the remark at
    // 19.
    if (m.brutoDigitado || m.taraDigitado)
        doc.imprime(17 + d, 1, legendaDigitadoMatricial());
}

QByteArray ticketMatricial(const Matricial& m)
{
    escp::Documento doc(kLinhasPorPagina, 80);
    // The callback captures m by reference. This holds because doc lives only inside this call,
    // and the callback is set before corpo writes anything.
    doc.aoNovaPagina = [&m](escp::Documento& d, int /*pagina*/) { cabecalho(d, m); };
    corpo(doc, m);
    return doc.bytes();
}

} // namespace ticket
