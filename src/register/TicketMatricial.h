#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace escp {
class Documento;
}

// The dot-matrix weighing ticket: 36-line pages of 80 columns in ESC/P, the header on every page
// and the body of the register's current row. Variant A (default font) or, with the billing
// method METODO_C, variant C (condensed values, everything seven lines lower, optionally under
// the company's name, address and city).
namespace ticket {

struct Matricial {
    QVariantMap linha;        // the register's row (field names as the list query gives them)
    QVariantMap empresa;      // razao_empresa, endereco, cidade of the register's company
    bool metodoC = false;     // CALCULO_FATURAMENTO = 'METODO_C'
    bool cabecalhoEmpresa = false;   // the "Cabeçalho" box is checked (variant C only)
    // Weights typed by hand (the capture trail): marked "*" after their "Kg", with a legend line.
    bool brutoDigitado = false;
    bool taraDigitado = false;
};

// The mark of a typed weight and the legend line under the weights.
inline const char* const kMarcaDigitado = "*";
QString legendaDigitadoMatricial();

constexpr int kLinhasPorPagina = 36;

// The page header (Cabecalho), for every new page.
void cabecalho(escp::Documento& doc, const Matricial& m);
// The body of the ticket.
void corpo(escp::Documento& doc, const Matricial& m);
// The whole job: the header on each new page, then the body.
QByteArray ticketMatricial(const Matricial& m);

// A weight as the ticket prints it: "##,###,##0.00", right-aligned to 10 characters.
QString pesoMatricial(const QVariant& valor);
// The remark in three pieces of 52 characters (characters 1-52, 53-104, 105-156); the rest is
// not printed.
QStringList pedacosObservacao(const QString& observacao);

} // namespace ticket
