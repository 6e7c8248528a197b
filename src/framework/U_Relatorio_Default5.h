#pragma once

#include "platform/print/Pintor.h"
#include "platform/print/Relatorio.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace data {
class Dataset;
}

// The standard page report: the company logo and the report's title at the top of every page
// (QRBand2), the system's caption, the issue date and time and the page number at the bottom
// (QRBand4), and between them the descendant's column header and its records, carried over to
// as many pages as they need. A4 portrait unless a descendant turns the page.
//
// The logo is read once per report object, the first time the report is painted
// (QuickRepBeforePrint); a company without a logo, or one whose picture cannot be read, prints
// without one.
class TF_Relatorio_Default5 : public impressao::Relatorio {
public:
    TF_Relatorio_Default5();
    ~TF_Relatorio_Default5() override;

    // page header
    QString QRLabel1;                 // the title, right-aligned, 14 pt
    bool QRImage1Enabled = true;      // the logo
    int QRImage1Tag = 0;              // 1 once the logo was read
    QImage QRImage1;
    bool QRShape2Enabled = true;      // the line under the header
    // page footer
    QString QRLabel4;                 // " VALMO - Sistemas Corporativos"
    bool ShapeRodapeEnabled = true;   // the line at the foot
    QDateTime QRSysData1;             // issue date and time (set when painting starts)
    QString QRLabel6;                 // "Página:", before the page number

    // Where the logo comes from (the session company's, by default); tests replace it.
    static std::function<QImage()>& leitorLogotipo();

    bool paisagem() const { return paisagem_; }
    void setPaisagem(bool paisagem) { paisagem_ = paisagem; }
    // The page's usable width in millimetres (the bands' width), for the orientation.
    double larguraBanda() const;
    static constexpr double margem = 10.0;

    QPageLayout layoutPagina() const override;
    QString titulo() const override { return QRLabel1; }
    void desenha(QPainter& painter, QPagedPaintDevice& device) override;

    // Events, for the descendants.
    virtual void QuickRepBeforePrint();
    void QRBand2BeforePrint();

protected:
    // What a descendant adds: lines under the title on every page (their height), the column
    // header band (its height), and the detail records.
    virtual double alturaCabecalhoExtra(impressao::Pintor&) { return 0; }
    virtual void desenhaCabecalhoExtra(impressao::Pintor&, double /*y*/) {}
    virtual double alturaCabecalhoColunas(impressao::Pintor&) { return 0; }
    virtual void desenhaCabecalhoColunas(impressao::Pintor&, double /*y*/) {}
    virtual int registros() const { return 0; }
    virtual double alturaRegistro(impressao::Pintor&, int /*registro*/) { return 0; }
    virtual void desenhaRegistro(impressao::Pintor&, int /*registro*/, double /*y*/) {}

    // A field's text in a row of a dataset as the grids show it (its display format); empty when
    // the dataset has no such field.
    static QString textoDoCampo(const data::Dataset& ds, int linha, const QString& campo);

    // The header band's height and the top of the footer band, in millimetres.
    static constexpr double alturaCabecalho = 24.0;
    static constexpr double alturaRodape = 10.0;

private:
    void carregaLogotipo();
    void desenhaCabecalho(impressao::Pintor& p, double& y);
    void desenhaRodape(impressao::Pintor& p, int pagina);
    bool paisagem_ = false;
};
