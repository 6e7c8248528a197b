#pragma once

#include "platform/print/Pintor.h"
#include "platform/print/Relatorio.h"

#include <QImage>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace data {
class Dataset;
}

// The weighing tickets printed on a page (the layouts of LAYOUT_TICKET_BALANCAO): the Spanish
// ticket (LAYOUT_B), the Portuguese one with the entry and exit lines (LAYOUT_C) and the Spanish
// one with container and seals (LAYOUT_D). Each paints from a copy of the ticket query's rows
// taken when it is made, so the preview and the printer get the same ticket.
namespace ticket {

// What a ticket prints: the ticket query's rows (one per load list of the weighing, at least one),
// the company of the register's selector (LAYOUT_C), the gross and tare dates of the register's
// row (LAYOUT_C) and the database user (LAYOUT_D's hidden footer).
struct Dados {
    std::vector<QVariantMap> linhas;   // field names as the query gives them
    QVariantMap empresa;               // RAZAO_EMPRESA, ENDERECO, CIDADE, BAIRRO
    QVariant dataPesoBrutoLista;
    QVariant dataTaraLista;
    QString usuario;
    // Weights typed by hand (the capture trail): marked "*" beside them, with a legend line.
    bool brutoDigitado = false;
    bool taraDigitado = false;
};

// The legend of the typed-weight mark, in the ticket's language.
QString legendaDigitado(bool espanhol);

// A field of a copied row by its name, ignoring case as the datasets do (the server gives unquoted
// names in lower case); null when there is none.
QVariant campo(const QVariantMap& linha, const QString& nome);

// A row of a dataset as a map of its field names (the first of two equal names wins).
QVariantMap linhaDe(const data::Dataset& ds, int linha);

// Copies the open ticket query's rows and the current company row.
Dados lerDados(const data::Dataset& qTicket, const data::Dataset* qEmpresa);

// LAYOUT_C: the gross weight goes on the exit line ("PESO SAIDA") when it was captured after the
// tare (the truck came in empty and left loaded); otherwise, equal times included, on the entry
// line. A missing date counts as the earliest.
bool brutoNaSaida(const QVariant& dataPesoBruto, const QVariant& dataTara);

// The weight as the tickets print it ("#,0.00;-#,0.00"); empty for a null.
QString peso(const QVariant& valor);

class TicketPagina : public impressao::Relatorio {
public:
    explicit TicketPagina(Dados dados);
    QString titulo() const override;
    // Where the logo comes from (the session company's); tests replace it.
    static std::function<QImage()>& leitorLogotipo();

protected:
    // The logo, read once per ticket; a failure leaves the ticket without one.
    const QImage& logotipo();
    Dados dados_;

private:
    bool logoLido_ = false;
    QImage logo_;
};

// LAYOUT_B, "PESAJES GENERALES".
class ppReport1 : public TicketPagina {
public:
    using TicketPagina::TicketPagina;
    void desenha(QPainter& painter, QPagedPaintDevice& device) override;

protected:
    // The Spanish ticket's common part; returns where the next line goes (mm).
    double desenhaComum(impressao::Pintor& p, const QVariantMap& r, const QString& rotuloPlaca);
};

// LAYOUT_C, the Portuguese ticket.
class ppReport2 : public TicketPagina {
public:
    using TicketPagina::TicketPagina;
    void desenha(QPainter& painter, QPagedPaintDevice& device) override;
    // Distances of the entry and exit lines from the top of the band (mm).
    static constexpr double kLinhaEntrada = 66.146;
    static constexpr double kLinhaSaida = 71.967;
};

// LAYOUT_D, with container and seals: one ticket per load list of the weighing.
class ppRLayout_D : public ppReport1 {
public:
    using ppReport1::ppReport1;
    void desenha(QPainter& painter, QPagedPaintDevice& device) override;
    QString ppLblUsuario;   // the database user, in the hidden footer
};

} // namespace ticket
