/*
 * Turns weighing rows into painted page tickets. linhaDe copies dataset rows into maps and campo
 * reads them back, ignoring case when there is no exact match. lerDados gathers the ticket rows
 * and the company fields into Dados, and TicketPagina keeps that copy and reads the logo lazily.
 * ppReport1 paints one ticket through desenhaComum. ppRLayout_D reuses desenhaComum once per row,
 * one page each, and adds container, seals and signatures. ppReport2 paints its own Portuguese
 * layout, with the entry and exit lines at fixed distances from the band's top.
 */
#include "register/TicketsBalanca.h"

#include "host/U_VALMO.h"
#include "platform/data/Dataset.h"
#include "platform/text/FormatFloat.h"

#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>

using impressao::Pintor;

namespace ticket {

namespace {

// Margin in millimetres, used on the left, at the top and on both sides, so the usable width is
// the page width less 30.
constexpr double kMargem = 15.0;
constexpr char kMarca[] = "*";   // beside a weight typed by hand

// Only a QMetaType::Double goes through the general number format. Integers and other types print
// as trimmed text, and null prints empty.
QString texto(const QVariantMap& r, const QString& nome)
{
    const QVariant v = campo(r, nome);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::Double)
        return text::formatGeneral(v.toDouble());
    return v.toString().trimmed();
}

QString dataHora(const QVariant& v, const QString& formato = QStringLiteral("dd/MM/yyyy HH:mm"))
{
    return v.isNull() ? QString() : v.toDateTime().toString(formato);
}

} // namespace

QVariantMap linhaDe(const data::Dataset& ds, int linha)
{
    QVariantMap r;
    // Scanning from the last column down lets QMap::insert overwrite later duplicates. With
    // columns 0 and 2 both named "A", column 2 is inserted first and then replaced by column 0.
    for (int c = ds.fieldCount() - 1; c >= 0; --c)   // the first of two equal names wins
        r.insert(ds.fieldName(c), ds.value(linha, c));
    return r;
}

QVariant campo(const QVariantMap& linha, const QString& nome)
{
    auto it = linha.constFind(nome);
    if (it != linha.constEnd())
        return it.value();
    // On an exact miss, the first key in map order that matches without case wins. "placa" in the
    // map answers a lookup of "Placa".
    for (it = linha.constBegin(); it != linha.constEnd(); ++it)
        if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

Dados lerDados(const data::Dataset& qTicket, const data::Dataset* qEmpresa)
{
    Dados d;
    // An inactive ticket query gives no rows. The layouts then paint from an empty map, with
    // labels and blank values.
    if (qTicket.isActive())
        for (int i = 0; i < qTicket.recordCount(); ++i)
            d.linhas.push_back(linhaDe(qTicket, i));
    // Company fields are read only when the dataset is on a record. Otherwise empresa stays empty
    // and LAYOUT_C prints blank header lines.
    if (qEmpresa && qEmpresa->isActive() && !qEmpresa->isEmpty() && qEmpresa->recNo() >= 0) {
        const QVariantMap e = linhaDe(*qEmpresa, qEmpresa->recNo());
        // The fields are stored under upper-case keys whatever case the dataset uses, so ppReport2
        // finds them exactly. An absent field is stored as null.
        for (const char* nome : {"RAZAO_EMPRESA", "ENDERECO", "CIDADE", "BAIRRO"})
            d.empresa.insert(QString::fromLatin1(nome), campo(e, QString::fromLatin1(nome)));
    }
    return d;
}

QString legendaDigitado(bool espanhol)
{
    return espanhol ? QStringLiteral("* Peso digitado manualmente, no capturado de la balanza.")
                    : QStringLiteral("* Peso digitado manualmente, não capturado da balança.");
}

bool brutoNaSaida(const QVariant& dataPesoBruto, const QVariant& dataTara)
{
    if (dataPesoBruto.isNull())
        return false;
    if (dataTara.isNull())
        return true;
    // Gross at 10:00 and tare at 08:00 give true, so gross goes on the exit line. At equal times
    // the strict comparison gives false.
    return dataPesoBruto.toDateTime() > dataTara.toDateTime();
}

QString peso(const QVariant& valor)
{
    // The pattern's second section covers negatives, so both signs print with two decimals and
    // group separators.
    return valor.isNull() ? QString() : text::formatFloat(valor.toDouble(), QStringLiteral("#,0.00;-#,0.00"));
}

TicketPagina::TicketPagina(Dados dados)
    : dados_(std::move(dados))
{
}

QString TicketPagina::titulo() const
{
    if (dados_.linhas.empty())
        return QStringLiteral("Ticket");
    // The title takes the weighing number from the first row only. With no rows it is just
    // "Ticket".
    return QStringLiteral("Ticket ") + texto(dados_.linhas.front(), QStringLiteral("Número Pesagem"));
}

std::function<QImage()>& TicketPagina::leitorLogotipo()
{
    // A single static reader is shared by every ticket, so replacing it affects each ticket that
    // reads its logo afterwards.
    static std::function<QImage()> leitor = [] { return retornaLogotipoEmpresa(); };
    return leitor;
}

const QImage& TicketPagina::logotipo()
{
    if (!logoLido_) {
        // The flag is set before the reader runs, so a reader that throws is not retried for this
        // ticket. The catch leaves a null image, and desenhaComum then skips the logo.
        logoLido_ = true;
        try {
            // An empty std::function is tested before the call, which leaves logo_ null instead of
            // throwing.
            if (leitorLogotipo())
                logo_ = leitorLogotipo()();
        } catch (...) {
            logo_ = QImage();
        }
    }
    return logo_;
}

// --- LAYOUT_B -------------------------------------------------------------------------------------

double ppReport1::desenhaComum(Pintor& p, const QVariantMap& r, const QString& rotuloPlaca)
{
    const QFont rotulo = Pintor::fonte(10, true);
    const QFont valor = Pintor::fonte(10);
    const double largura = p.larguraPagina() - 2 * kMargem;
    const QImage& logo = logotipo();
    if (!logo.isNull()) {
        const double alt = 20.0;
        // The logo is 20 mm high and scaled to its aspect, up to 60 mm wide. A 400×100 image gives
        // 80, capped to 60. A 100×100 image gives 20. A zero height gives 60.
        const double larg = std::min(60.0, logo.height() > 0 ? alt * logo.width() / logo.height() : 60.0);
        p.imagem(kMargem, kMargem, larg, alt, logo);
    }
    // The title starts 24 mm below the margin, past the 20 mm logo.
    double y = kMargem + 24;
    p.texto(kMargem, y, largura, 8, QStringLiteral("PESAJES GENERALES"), Pintor::fonte(14, true), Qt::AlignCenter);
    y += 14;
    // Label column is 40 mm wide; the value starts 2 mm after it.
    auto par = [&](double x, double yy, const QString& r1, const QString& v, double larguraValor = 110) {
        p.texto(x, yy, 40, 6, r1, rotulo);
        p.texto(x + 42, yy, larguraValor, 6, v, valor);
    };
    par(kMargem, y, QStringLiteral("EMPRESA"), texto(r, QStringLiteral("TRANSPORTADORA")));
    y += 7;
    par(kMargem, y, QStringLiteral("Nº PESAJE"), texto(r, QStringLiteral("Número Pesagem")));
    y += 7;
    par(kMargem, y, QStringLiteral("PRODUCTO"), texto(r, QStringLiteral("Categoria Pesagem")));
    y += 7;
    par(kMargem, y, rotuloPlaca, texto(r, QStringLiteral("Placa")));
    y += 7;
    par(kMargem, y, QStringLiteral("MARCA"), texto(r, QStringLiteral("MARCA_CAMINHAO")));
    y += 7;
    // The driver's value is narrowed to 70 mm, so it ends at margin + 112, before "C.I." at 118.
    par(kMargem, y, QStringLiteral("CHOFER"), texto(r, QStringLiteral("MOTORISTA")), 70);
    p.texto(kMargem + 118, y, 12, 6, QStringLiteral("C.I."), rotulo);
    p.texto(kMargem + 130, y, largura - 130, 6, texto(r, QStringLiteral("IDENTIDADE")), valor);
    y += 11;
    p.texto(kMargem + 42, y, 50, 6, QStringLiteral("FECHA / HORA"), rotulo, Qt::AlignCenter);
    p.texto(kMargem + 100, y, 40, 6, QStringLiteral("PESO KG"), rotulo, Qt::AlignRight | Qt::AlignVCenter);
    y += 6;
    // The rule spans the 142 mm of the weight columns. Weights end at margin + 140, leaving margin
    // + 141 for the typed mark.
    p.linha(kMargem, y, kMargem + 142, y);
    y += 1;
    // Each weight line moves y down 7 mm. The net weight passes no date and no mark.
    auto peso3 = [&](const QString& r1, const QString& data, const QString& kg, bool digitado) {
        p.texto(kMargem, y, 40, 6, r1, rotulo);
        p.texto(kMargem + 42, y, 50, 6, data, valor, Qt::AlignCenter);
        p.texto(kMargem + 100, y, 40, 6, kg, valor, Qt::AlignRight | Qt::AlignVCenter);
        if (digitado)
            p.texto(kMargem + 141, y, 5, 6, QString::fromLatin1(kMarca), rotulo);
        y += 7;
    };
    peso3(QStringLiteral("PESO BRUTO"), dataHora(campo(r, QStringLiteral("Data Peso Bruto"))), peso(campo(r, QStringLiteral("Peso Bruto (Kg)"))),
          dados_.brutoDigitado);
    peso3(QStringLiteral("TARA"), dataHora(campo(r, QStringLiteral("Data Tara"))), peso(campo(r, QStringLiteral("Tara (Kg)"))),
          dados_.taraDigitado);
    peso3(QStringLiteral("LIQUIDO"), QString(), peso(campo(r, QStringLiteral("Líquido (Kg)"))), false);
    // The legend prints only when at least one weight carries the mark.
    if (dados_.brutoDigitado || dados_.taraDigitado) {
        p.texto(kMargem, y, largura, 5, legendaDigitado(true), Pintor::fonte(8));
        y += 5;
    }
    y += 4;
    p.texto(kMargem, y, 60, 6, QStringLiteral("OBSERVACIONES"), rotulo);
    y += 7;
    const QString obs = texto(r, QStringLiteral("OBSERVACAO"));
    // The remark box is at least 6 mm and grows with its wrapped height. The returned position
    // leaves 4 mm more, so LAYOUT_D continues below it.
    const double h = std::max(6.0, p.alturaTexto(largura, obs, valor));
    p.texto(kMargem, y, largura, h, obs, valor, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    return y + h + 4;
}

void ppReport1::desenha(QPainter& painter, QPagedPaintDevice& device)
{
    Pintor p(painter, device);
    // every row carries the same weighing: one ticket
    desenhaComum(p, dados_.linhas.empty() ? QVariantMap() : dados_.linhas.front(), QStringLiteral("MATRICULA"));
}

// --- LAYOUT_D -------------------------------------------------------------------------------------

void ppRLayout_D::desenha(QPainter& painter, QPagedPaintDevice& device)
{
    Pintor p(painter, device);
    const QFont rotulo = Pintor::fonte(10, true);
    const QFont valor = Pintor::fonte(10);
    const double largura = p.larguraPagina() - 2 * kMargem;
    // An empty row list gets one empty map, so at least one page is painted.
    std::vector<QVariantMap> linhas = dados_.linhas;
    if (linhas.empty())
        linhas.emplace_back();
    for (size_t i = 0; i < linhas.size(); ++i) {
        // A new page comes before each row after the first, so row i lands on page i + 1.
        if (i > 0)
            p.novaPagina();
        const QVariantMap& r = linhas[i];
        double y = desenhaComum(p, r, QStringLiteral("CHAPA"));
        // Labels get 70 mm here because the seal captions are long.
        auto par = [&](const QString& r1, const QString& v) {
            p.texto(kMargem, y, 70, 6, r1, rotulo);
            p.texto(kMargem + 72, y, largura - 72, 6, v, valor);
            y += 7;
        };
        par(QStringLiteral("CONTENEDOR"), texto(r, QStringLiteral("NUMERO_CONTAINER")));
        const QString uf = texto(r, QStringLiteral("UF_PLACA_CONTAINER"));
        const QString placa = texto(r, QStringLiteral("PLACA_CONTAINER"));
        // With no UF, only the plate prints, without a leading space.
        par(QStringLiteral("CHAPA CONTENEDOR / FURGON"), uf.isEmpty() ? placa : uf + QStringLiteral(" ") + placa);
        par(QStringLiteral("PRECINTO NAVIERA"), texto(r, QStringLiteral("LACRE_NAVIO")));
        par(QStringLiteral("PRECINTO FRIGORIFICO"), texto(r, QStringLiteral("NUMERO_LACRE")));
        par(QStringLiteral("PRECINTO ADUANA"), texto(r, QStringLiteral("NUMERO_LACRE_AGENCIA")));
        par(QStringLiteral("PRECINTO INSPECCION"), texto(r, QStringLiteral("LACRE_INSPECAO")));
        // A 22 mm gap leaves room to sign. Two 70 mm lines sit flush with the left and right
        // margins.
        y += 22;
        p.linha(kMargem, y, kMargem + 70, y);
        p.linha(kMargem + largura - 70, y, kMargem + largura, y);
        p.texto(kMargem, y + 1, 70, 6, QStringLiteral("FIRMA DEL CHOFER"), rotulo, Qt::AlignCenter);
        p.texto(kMargem + largura - 70, y + 1, 70, 6, QStringLiteral("ENCARGADO DE AREA"), rotulo, Qt::AlignCenter);
    }
    ppLblUsuario = dados_.usuario;   // kept for the footer, which is not printed
}

// --- LAYOUT_C -------------------------------------------------------------------------------------

void ppReport2::desenha(QPainter& painter, QPagedPaintDevice& device)
{
    Pintor p(painter, device);
    // Only the first row is painted. With no rows every value is blank.
    const QVariantMap r = dados_.linhas.empty() ? QVariantMap() : dados_.linhas.front();
    const QFont rotulo = Pintor::fonte(9, true);
    const QFont valor = Pintor::fonte(9);
    const QFont pesoFonte = Pintor::fonte(11, true);
    const double topo = 10.0;   // the band's top
    const double x = kMargem;
    const double largura = p.larguraPagina() - 2 * kMargem;

    double y = topo;
    // campo returns null for an absent key, and a null's toString is empty, so a missing company
    // prints empty lines.
    p.texto(x, y, largura, 7, campo(dados_.empresa, QStringLiteral("RAZAO_EMPRESA")).toString(), Pintor::fonte(14, true), Qt::AlignCenter);
    y += 8;
    for (const char* nome : {"ENDERECO", "CIDADE", "BAIRRO"}) {
        p.texto(x, y, largura, 5, ticket::campo(dados_.empresa, QString::fromLatin1(nome)).toString(), valor, Qt::AlignCenter);
        y += 5;
    }
    y += 2;
    p.linha(x, y, x + largura, y);
    y += 3;
    auto par = [&](double xx, double yy, const QString& r1, const QString& v, double larguraValor) {
        p.texto(xx, yy, 28, 6, r1, rotulo);
        p.texto(xx + 29, yy, larguraValor, 6, v, valor);
    };
    // The right column starts 10 mm past the centre. Left values start at x + 29 with width meio −
    // x − 31, so they end 2 mm before it.
    const double meio = x + largura / 2 + 10;
    par(x, y, QStringLiteral("FORNECEDOR"), texto(r, QStringLiteral("TRANSPORTADORA")), meio - x - 31);
    par(meio, y, QStringLiteral("DATA"), dataHora(campo(r, QStringLiteral("DATA_CRIACAO")), QStringLiteral("dd/MM/yyyy")), 40);
    y += 7;
    par(x, y, QStringLiteral("PRODUTO"), texto(r, QStringLiteral("Categoria Pesagem")), meio - x - 31);
    par(meio, y, QStringLiteral("Nº PESAGEM"), texto(r, QStringLiteral("Número Pesagem")), 40);
    y += 7;
    par(x, y, QStringLiteral("MOTORISTA"), texto(r, QStringLiteral("MOTORISTA")), meio - x - 31);
    par(meio, y, QStringLiteral("PLACA"), texto(r, QStringLiteral("Placa")), 40);
    y += 7;
    par(x, y, QStringLiteral("OPERADOR"), texto(r, QStringLiteral("Usuário")), meio - x - 31);

    // entry and exit lines, by the order of the captures on the register's row
    const bool saida = brutoNaSaida(dados_.dataPesoBrutoLista, dados_.dataTaraLista);
    struct Captura {
        QVariant peso, data;
        bool digitado;
    };
    // The weights and their dates come from the ticket row. The entry/exit choice above uses the
    // register row's dates.
    const Captura bruto{campo(r, QStringLiteral("Peso Bruto (Kg)")), campo(r, QStringLiteral("Data Peso Bruto")), dados_.brutoDigitado};
    const Captura tara{campo(r, QStringLiteral("Tara (Kg)")), campo(r, QStringLiteral("Data Tara")), dados_.taraDigitado};
    auto linhaPeso = [&](double yy, const QString& r1, const Captura& c) {
        p.texto(x, yy, 35, 6, r1, rotulo);
        p.texto(x + 36, yy, 40, 6, peso(c.peso), pesoFonte, Qt::AlignRight | Qt::AlignVCenter);
        // A typed weight prints "KG *" in the unit column.
        p.texto(x + 78, yy, 10, 6, c.digitado ? QStringLiteral("KG ") + QString::fromLatin1(kMarca) : QStringLiteral("KG"), rotulo);
        p.texto(x + 95, yy, 30, 6, dataHora(c.data, QStringLiteral("dd/MM/yyyy")), valor);
        p.texto(x + 127, yy, 20, 6, dataHora(c.data, QStringLiteral("HH:mm")), valor);
    };
    // The two lines sit at fixed offsets from topo (66.146 and 71.967 mm), not at y. When saida is
    // true, tare goes on the entry line and gross on the exit line.
    linhaPeso(topo + kLinhaEntrada, QStringLiteral("PESO ENTRADA"), saida ? tara : bruto);
    linhaPeso(topo + kLinhaSaida, QStringLiteral("PESO SAIDA"), saida ? bruto : tara);

    // The totals start 9 mm below the exit line, under a rule 1.5 mm above them.
    y = topo + kLinhaSaida + 9;
    p.linha(x, y - 1.5, x + largura, y - 1.5);
    auto total = [&](const QString& r1, const QVariant& v, bool digitado) {
        p.texto(x, y, 35, 6, r1, rotulo);
        p.texto(x + 36, y, 40, 6, peso(v), pesoFonte, Qt::AlignRight | Qt::AlignVCenter);
        p.texto(x + 78, y, 10, 6, digitado ? QStringLiteral("KG ") + QString::fromLatin1(kMarca) : QStringLiteral("KG"), rotulo);
        y += 6.5;
    };
    total(QStringLiteral("PESO BRUTO"), bruto.peso, bruto.digitado);
    total(QStringLiteral("TARA"), tara.peso, tara.digitado);
    total(QStringLiteral("LIQUIDO"), campo(r, QStringLiteral("Líquido (Kg)")), false);
    if (bruto.digitado || tara.digitado) {
        p.texto(x, y, largura, 5, legendaDigitado(false), Pintor::fonte(8));
        y += 5;
    }
    y += 3;
    p.texto(x, y, 40, 6, QStringLiteral("OBSERVAÇÕES"), rotulo);
    y += 6;
    const QString obs = texto(r, QStringLiteral("OBSERVACAO"));
    // Here the remark box is at least 12 mm.
    const double h = std::max(12.0, p.alturaTexto(largura, obs, valor));
    p.texto(x, y, largura, h, obs, valor, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // 14 mm below the remark, a 60 mm signature line sits flush with the right margin.
    y += h + 14;
    p.linha(x + largura - 60, y, x + largura, y);
    p.texto(x + largura - 60, y + 1, 60, 6, QStringLiteral("BALANÇA"), rotulo, Qt::AlignCenter);
}

} // namespace ticket
