/*
 * Lays out the weighing list report on the TF_Relatorio_Default5 page template, in millimetres and
 * 8 pt type. One static column table drives both the column header and each detail line. The
 * grouped header puts the five weight columns under a shared "Peso" caption. A row's height grows
 * with its remark text, and alturaRegistro supplies that height both to the template and to
 * desenhaRegistro.
 */
#include "register/C_BalancaRelatorio.h"

#include "platform/data/Dataset.h"

#include <QCoreApplication>

using impressao::Pintor;

namespace {
// Every header line and every one-line record is this tall.
constexpr double kLinha = 4.2;       // one line of 8 pt text with its frame
constexpr double kObservacao = 37;   // width of the remark column
// Uses the same context as the QT_TRANSLATE_NOOP entries, so the column captions stored
// untranslated are translated when drawn.
QString tr(const char* s)
{
    return QCoreApplication::translate("TCF_BalancaRelatorio", s);
}
} // namespace

TCF_BalancaRelatorio::TCF_BalancaRelatorio(const data::Dataset& dados)
    : dados_(dados)
{
    QRLabel1 = tr("Balança");
    QRLabel4 = QStringLiteral("NORVALIA - Sistemas Corporativos");
}

const std::vector<TCF_BalancaRelatorio::Coluna>& TCF_BalancaRelatorio::colunas()
{
    // Widths add up to 188 mm. The "Peso" group, columns 2 to 6, is 18+12+18+12+18 = 78 mm wide
    // and begins 36 mm past the margin.
    static const std::vector<Coluna> c{
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Nº Pesagem"), QStringLiteral("Número Pesagem"), 19, Qt::AlignRight},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Placa"), QStringLiteral("Placa"), 17, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Bruto"), QStringLiteral("Peso Bruto (Kg)"), 18, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Horário"), QStringLiteral("Horário Peso"), 12, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Tara"), QStringLiteral("Tara (Kg)"), 18, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Horário"), QStringLiteral("Horário Tara"), 12, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Líquido"), QStringLiteral("Líquido (Kg)"), 18, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Usuário"), QStringLiteral("Usuário"), 18, Qt::AlignHCenter},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Observação"), QStringLiteral("OBSERVACAO"), kObservacao, Qt::AlignLeft},
        {QT_TRANSLATE_NOOP("TCF_BalancaRelatorio", "Data"), QStringLiteral("DATA_CRIACAO"), 19, Qt::AlignLeft},
    };
    return c;
}

double TCF_BalancaRelatorio::alturaCabecalhoExtra(Pintor&)
{
    // Four filter lines of 4 mm each plus 2 mm below them: 18 mm.
    return 4 * 4.0 + 2;
}

void TCF_BalancaRelatorio::desenhaCabecalhoExtra(Pintor& p, double y)
{
    const QFont f = Pintor::fonte(8);
    double linha = y;
    for (const QString* t : {&lbEmpresa, &lbData, &lbCategoria, &lbSituacao}) {
        p.texto(margem, linha, larguraBanda(), 4, *t, f);
        linha += 4;
    }
}

double TCF_BalancaRelatorio::alturaCabecalhoColunas(Pintor&)
{
    return 2 * kLinha;
}

void TCF_BalancaRelatorio::desenhaCabecalhoColunas(Pintor& p, double y)
{
    const QFont f = Pintor::fonte(8, true);
    const std::vector<Coluna>& c = colunas();
    double x = margem;
    double inicioPeso = 0, fimPeso = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        // Records the x where column 2 starts and, after column 6 is added, where it ends, so the
        // "Peso" box spans exactly those five columns.
        if (i == 2)
            inicioPeso = x;
        const bool agrupada = i >= 2 && i <= 6;
        const bool data = i == c.size() - 1;
        if (data) {
            // "Data" heads the creation date over both header lines
            p.retangulo(x, y, c[i].largura, 2 * kLinha);
            p.texto(x, y, c[i].largura, 2 * kLinha, tr(c[i].titulo), f, Qt::AlignCenter);
        } else if (agrupada) {
            // Grouped columns take only the lower line; the upper line belongs to the shared
            // "Peso" caption drawn after the loop.
            p.retangulo(x, y + kLinha, c[i].largura, kLinha);
            p.texto(x, y + kLinha, c[i].largura, kLinha, tr(c[i].titulo), f, Qt::AlignCenter);
        } else {
            p.retangulo(x, y, c[i].largura, 2 * kLinha);
            p.texto(x, y, c[i].largura, 2 * kLinha, tr(c[i].titulo), f, Qt::AlignCenter);
        }
        x += c[i].largura;
        if (i == 6)
            fimPeso = x;
    }
    p.retangulo(inicioPeso, y, fimPeso - inicioPeso, kLinha);
    p.texto(inicioPeso, y, fimPeso - inicioPeso, kLinha, tr("Peso"), f, Qt::AlignCenter);
}

int TCF_BalancaRelatorio::registros() const
{
    // An inactive dataset prints as no records.
    return dados_.isActive() ? dados_.recordCount() : 0;
}

double TCF_BalancaRelatorio::alturaRegistro(Pintor& p, int registro)
{
    const QString obs = textoDoCampo(dados_, registro, QStringLiteral("OBSERVACAO"));
    if (obs.isEmpty())
        return kLinha;
    // The text is measured 1 mm narrower than the column, matching the 0.5 mm inset on each side
    // when drawn. The extra 0.8 mm covers 0.4 mm above and below. Example: text measuring 7 mm
    // gives a 7.8 mm row, and short text still gets at least 4.2 mm.
    return std::max(kLinha, p.alturaTexto(kObservacao - 1, obs, Pintor::fonte(8)) + 0.8);
}

void TCF_BalancaRelatorio::desenhaRegistro(Pintor& p, int registro, double y)
{
    const QFont f = Pintor::fonte(8);
    // The same height as the template reserved for this row, so the frames fill it exactly.
    const double h = alturaRegistro(p, registro);
    double x = margem;
    for (const Coluna& c : colunas()) {
        p.retangulo(x, y, c.largura, h);
        const QString t = textoDoCampo(dados_, registro, c.campo);
        if (c.campo == QLatin1String("OBSERVACAO"))
            p.texto(x + 0.5, y + 0.4, c.largura - 1, h - 0.8, t, f, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        else
            p.texto(x + 0.5, y, c.largura - 1, kLinha, t, f, int(c.alinhamento | Qt::AlignVCenter));
        x += c.largura;
    }
}
