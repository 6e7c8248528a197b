/*
 * Shows, read-only, the weight captures of one weighing in an eight-column table. mostra turns
 * away a null or zero id with a message; otherwise it builds the window on the stack and runs it
 * modally. The constructor sets up the table, gets its headers from retranslateUi and fills it
 * through carrega. carrega runs trilha::sqlTrilha with the ID_PESAGEM parameter and turns each row
 * into text cells, mapping the stored weight and origin codes to their texts. It then makes the
 * last row read the current one.
 */
#include "dialogs/U_TrilhaCaptura.h"

#include "dialogs/TrilhaCaptura.h"
#include "platform/data/Query.h"
#include "platform/text/FormatFloat.h"
#include "platform/widgets/MessageBox.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The texts of the stored codes.
QString textoPeso(const QString& codigo)
{
    // The stored code is compared with the code of each known kind. A code that matches none is
    // shown as it is stored.
    for (trilha::Peso p : {trilha::Peso::Bruto, trilha::Peso::BrutoParcial, trilha::Peso::Tara, trilha::Peso::ConferenciaBruto,
                           trilha::Peso::ConferenciaTara, trilha::Peso::ItemSaida, trilha::Peso::ItemEntrada})
        if (trilha::codigo(p) == codigo)
            return trilha::texto(p);
    return codigo;
}

QString textoOrigem(const QString& codigo)
{
    // Works the same way as textoPeso: an unknown origin code is shown as the raw code.
    for (trilha::Origem o : {trilha::Origem::Balanca, trilha::Origem::Arquivo, trilha::Origem::Digitado,
                             trilha::Origem::FechamentoManual, trilha::Origem::ReaberturaManual, trilha::Origem::DigitadoFora})
        if (trilha::codigo(o) == codigo)
            return trilha::texto(o);
    return codigo;
}

} // namespace

TF_TrilhaCaptura::TF_TrilhaCaptura(data::Connection& db, const QVariant& idPesagem, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
    , idPesagem_(idPesagem)
{
    setObjectName(QStringLiteral("F_TrilhaCaptura"));
    resize(820, 320);
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(4, 4, 4, 4);
    grdTrilha = new QTableWidget(corpo());
    grdTrilha->setObjectName(QStringLiteral("grdTrilha"));
    grdTrilha->setColumnCount(8);
    grdTrilha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTrilha->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTrilha->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTrilha->verticalHeader()->setVisible(false);
    grdTrilha->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdTrilha);
    TF_TrilhaCaptura::retranslateUi();
    carrega();
}

void TF_TrilhaCaptura::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    // The title carries the weighing id, formatted from its numeric value.
    setWindowTitle(tr("Capturas da Pesagem %1").arg(text::formatGeneral(idPesagem_.toDouble())));
    grdTrilha->setAccessibleName(tr("Capturas de peso"));
    grdTrilha->setHorizontalHeaderLabels({tr("Data/Hora"), tr("Peso"), tr("Valor (Kg)"), tr("Origem"), tr("Leitura Estável"),
                                          tr("Estação"), tr("Usuário"), tr("Viagem")});
}

void TF_TrilhaCaptura::carrega()
{
    data::Query q(db_);
    q.setLines(trilha::sqlTrilha());
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem_);
    q.open();
    // Emptying the table first means a second call replaces the rows instead of adding to them.
    grdTrilha->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const int r = grdTrilha->rowCount();
        grdTrilha->insertRow(r);
        // A null ESTAVEL gives an empty cell, 1 gives Sim, and any other value gives Não.
        const QVariant estavel = q.value(QStringLiteral("ESTAVEL"));
        // The cells follow the order of the header labels; a null trip id leaves the last cell
        // empty.
        const QStringList celulas{
            q.value(QStringLiteral("MOMENTO")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            textoPeso(q.value(QStringLiteral("PESO")).toString()),
            text::formatFloat(q.value(QStringLiteral("VALOR")).toDouble(), QStringLiteral("###,###,##0.###")),
            textoOrigem(q.value(QStringLiteral("ORIGEM")).toString()),
            estavel.isNull() ? QString() : (estavel.toInt() == 1 ? tr("Sim") : tr("Não")),
            q.value(QStringLiteral("ESTACAO")).toString(),
            q.value(QStringLiteral("USUARIO")).toString(),
            q.value(QStringLiteral("ID_PESAGEM_ITEM")).isNull() ? QString() : text::formatGeneral(q.value(QStringLiteral("ID_PESAGEM_ITEM")).toDouble()),
        };
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Only the weight value, the third column, is right-aligned.
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdTrilha->setItem(r, c, item);
        }
    }
    grdTrilha->resizeColumnsToContents();
    // Selects the last row read, and only when there is at least one.
    if (grdTrilha->rowCount() > 0)
        grdTrilha->setCurrentCell(grdTrilha->rowCount() - 1, 0);
}

void TF_TrilhaCaptura::mostra(QWidget* parent, data::Connection& db, const QVariant& idPesagem)
{
    // A weighing with a null or zero id has no captures to list, so a message is shown instead of
    // an empty window.
    if (idPesagem.isNull() || idPesagem.toDouble() == 0) {
        ui::information(tr("A pesagem ainda não foi gravada: não há capturas registradas."));
        return;
    }
    // The window lives on the stack and is destroyed when exec returns.
    TF_TrilhaCaptura janela(db, idPesagem, parent);
    janela.exec();
}
