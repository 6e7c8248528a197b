/*
 * Paints the standard page report onto a paged device, in millimetres on A4 with zero page
 * margins. Each page gets a header with the logo and title, then the descendant's extra header
 * lines and column header, then records until the next record would cross the footer, and finally
 * a footer with the caption, issue time and page number. The logo is read lazily, once per object,
 * through a replaceable static reader, and the one-read guard is QRImage1Tag. The fixed margem is
 * added by the drawing code itself on both sides.
 */
#include "framework/U_Relatorio_Default5.h"

#include "host/U_VALMO.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/FieldText.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>

using impressao::Pintor;

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : QRLabel1(QCoreApplication::translate("TF_Relatorio_Default5", "Título do Relatório"))
    , QRLabel4(QStringLiteral(" VALMO - Sistemas Corporativos"))
    , QRLabel6(QCoreApplication::translate("TF_Relatorio_Default5", "Página:"))
{
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

std::function<QImage()>& TF_Relatorio_Default5::leitorLogotipo()
{
    // The default reader calls the host's company-logo routine; the std::function is static and
    // returned by reference, so assigning to it changes the source for every report object.
    static std::function<QImage()> leitor = [] { return retornaLogotipoEmpresa(); };
    return leitor;
}

QPageLayout TF_Relatorio_Default5::layoutPagina() const
{
    // Margins are zero here because desenhaCabecalho, desenhaRodape and larguraBanda add margem
    // themselves.
    return QPageLayout(QPageSize(QPageSize::A4), paisagem_ ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

double TF_Relatorio_Default5::larguraBanda() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // Portrait A4 is 210 mm wide, so the band is 210 − 2·10 = 190 mm; landscape uses the 297 mm
    // side, giving 277 mm.
    return (paisagem_ ? a4.height() : a4.width()) - 2 * margem;
}

void TF_Relatorio_Default5::carregaLogotipo()
{
    // The tag is set before reading, so there is one attempt per object even when the reader
    // throws; a disabled logo is never read at all.
    if (!QRImage1Enabled || QRImage1Tag != 0)
        return;
    QRImage1Tag = 1;
    try {
        if (leitorLogotipo())
            QRImage1 = leitorLogotipo()();
    } catch (...) {
        // a logo that cannot be read leaves the report without one
        QRImage1 = QImage();
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    carregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    carregaLogotipo();
}

void TF_Relatorio_Default5::desenhaCabecalho(Pintor& p, double& y)
{
    QRBand2BeforePrint();
    const double largura = larguraBanda();
    y = margem;
    if (QRImage1Enabled && !QRImage1.isNull()) {
        // the logo keeps its proportions inside 45 x 16 mm
        const double alt = 16.0;
        // Example: a 300×100 px image gives 16·300/100 = 48 mm, which is clamped to 45; an image
        // of zero height falls back to 45 mm.
        double larg = QRImage1.height() > 0 ? alt * QRImage1.width() / QRImage1.height() : 45.0;
        larg = std::min(larg, 45.0);
        p.imagem(margem, y, larg, alt, QRImage1);
    }
    // The title box starts 50 mm in from the margin, which leaves room for a logo of up to 45 mm.
    p.texto(margem + 50, y, largura - 50, 10, QRLabel1, Pintor::fonte(14, true), Qt::AlignRight | Qt::AlignVCenter);
    // The header band is alturaCabecalho (24 mm) tall; the rule sits 4 mm above its end, and the 2
    // mm gap that follows puts content at margem + 22.
    y += alturaCabecalho - 4;
    if (QRShape2Enabled)
        p.linha(margem, y, margem + largura, y, 0.3);
    y += 2;
}

void TF_Relatorio_Default5::desenhaRodape(Pintor& p, int pagina)
{
    const double largura = larguraBanda();
    // On a 297 mm portrait page the footer's top is 297 − 10 − 10 = 277 mm.
    const double topo = p.alturaPagina() - margem - alturaRodape;
    const QFont f = Pintor::fonte(10);
    const QFont f8 = Pintor::fonte(8);
    p.linha(margem, topo, margem + largura, topo, 0.3);   // the band's top frame line
    p.texto(margem, topo + 1, 90, 6, QRLabel4, f);
    const QString emissao = QCoreApplication::translate("TF_Relatorio_Default5", "Emissão:") + QLatin1Char(' ')
                            + QRSysData1.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    p.texto(margem + largura - 110, topo + 1, 70, 6, emissao, f8, Qt::AlignLeft | Qt::AlignVCenter);
    const QString pag = QRLabel6 + QLatin1Char(' ') + QString::number(pagina);
    p.texto(margem + largura - 35, topo + 1, 35, 6, pag, f8, Qt::AlignRight | Qt::AlignVCenter);
    if (ShapeRodapeEnabled)
        p.linha(margem, topo + alturaRodape - 1, margem + largura, topo + alturaRodape - 1, 0.3);
}

QString TF_Relatorio_Default5::textoDoCampo(const data::Dataset& ds, int linha, const QString& campo)
{
    const int coluna = ds.fieldIndex(campo);
    if (coluna < 0)
        return QString();
    return ui::textoDoValor(ds.value(linha, coluna), ds.fieldType(coluna), ds.displayFormat(coluna), false);
}

void TF_Relatorio_Default5::desenha(QPainter& painter, QPagedPaintDevice& device)
{
    QuickRepBeforePrint();
    // The time is taken once per painting, so every page's footer shows the same issue time.
    QRSysData1 = dataHoraLocal();
    Pintor p(painter, device);
    // Records must end 1 mm above the footer's top line.
    const double fim = p.alturaPagina() - margem - alturaRodape - 1;
    int pagina = 1;
    double y = 0;
    auto abrePagina = [&] {
        desenhaCabecalho(p, y);
        const double extra = alturaCabecalhoExtra(p);
        if (extra > 0) {
            desenhaCabecalhoExtra(p, y);
            y += extra;
        }
        const double colunas = alturaCabecalhoColunas(p);
        if (colunas > 0) {
            desenhaCabecalhoColunas(p, y);
            y += colunas;
        }
    };
    abrePagina();
    bool vazia = true;
    for (int i = 0; i < registros(); ++i) {
        const double h = alturaRegistro(p, i);
        // The vazia flag forces at least one record onto each page: a record taller than the free
        // space of a fresh page is drawn there anyway instead of opening pages without end.
        if (y + h > fim && !vazia) {
            desenhaRodape(p, pagina);
            p.novaPagina();
            ++pagina;
            abrePagina();
            vazia = true;
        }
        desenhaRegistro(p, i, y);
        y += h;
        vazia = false;
    }
    // The last footer is always drawn, so a report with no records still prints one page with its
    // header and footer.
    desenhaRodape(p, pagina);
}
