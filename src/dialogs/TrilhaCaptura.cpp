/*
 * Turns the capture trail's weight kinds and origins into the codes the database stores and the
 * texts the trail window shows, and moves the trail between memory and valmo_pec.pesagem_captura.
 * A Trilha gathers captures as the weighing windows register them. completaDigitado adds a typed
 * entry just before the save, and grava then declares every entry, in order, through
 * pkg_pesagem.registra_captura inside the caller's transaction. digitados reads back whether the
 * weighing's own gross and tare were last typed by hand, and sqlTrilha gives the trail window its
 * query.
 */
#include "dialogs/TrilhaCaptura.h"

#include "platform/data/Query.h"

#include <QCoreApplication>

namespace trilha {

// These strings are what the rows hold: digitados compares PESO and ORIGEM read back against these
// same codes, and its SQL names 'BRUTO' and 'TARA' literally, so a changed code stops matching
// rows already written.
QString codigo(Peso p)
{
    switch (p) {
    case Peso::Bruto: return QStringLiteral("BRUTO");
    case Peso::BrutoParcial: return QStringLiteral("BRUTO_PARCIAL");
    case Peso::Tara: return QStringLiteral("TARA");
    case Peso::ConferenciaBruto: return QStringLiteral("CONFERENCIA_BRUTO");
    case Peso::ConferenciaTara: return QStringLiteral("CONFERENCIA_TARA");
    case Peso::ItemSaida: return QStringLiteral("ITEM_SAIDA");
    case Peso::ItemEntrada: return QStringLiteral("ITEM_ENTRADA");
    }
    // A value outside the listed enumerators yields an empty code.
    return QString();
}

QString codigo(Origem o)
{
    switch (o) {
    case Origem::Balanca: return QStringLiteral("BALANCA");
    case Origem::Arquivo: return QStringLiteral("ARQUIVO");
    case Origem::Digitado: return QStringLiteral("DIGITADO");
    case Origem::FechamentoManual: return QStringLiteral("FECHAMENTO_MANUAL");
    case Origem::ReaberturaManual: return QStringLiteral("REABERTURA_MANUAL");
    case Origem::DigitadoFora: return QStringLiteral("DIGITADO_FORA");
    }
    return QString();
}

// Display texts under the "trilha" translation context; they are never written or compared, unlike
// the codes.
QString texto(Peso p)
{
    switch (p) {
    case Peso::Bruto: return QCoreApplication::translate("trilha", "Peso Bruto");
    case Peso::BrutoParcial: return QCoreApplication::translate("trilha", "Bruto Parcial");
    case Peso::Tara: return QCoreApplication::translate("trilha", "Tara");
    case Peso::ConferenciaBruto: return QCoreApplication::translate("trilha", "Conferência Bruto");
    case Peso::ConferenciaTara: return QCoreApplication::translate("trilha", "Conferência Tara");
    case Peso::ItemSaida: return QCoreApplication::translate("trilha", "Saída do Item");
    case Peso::ItemEntrada: return QCoreApplication::translate("trilha", "Entrada do Item");
    }
    return QString();
}

QString texto(Origem o)
{
    switch (o) {
    case Origem::Balanca: return QCoreApplication::translate("trilha", "Balança");
    case Origem::Arquivo: return QCoreApplication::translate("trilha", "Arquivo de peso");
    case Origem::Digitado: return QCoreApplication::translate("trilha", "Digitado");
    case Origem::FechamentoManual: return QCoreApplication::translate("trilha", "Fechamento manual");
    case Origem::ReaberturaManual: return QCoreApplication::translate("trilha", "Reabertura manual");
    case Origem::DigitadoFora: return QCoreApplication::translate("trilha", "Digitado fora do módulo");
    }
    return QString();
}

void Trilha::completaDigitado(Peso peso, double valorFinal, bool alteradoNaEdicao)
{
    // A weight left untouched in the edit, or ending at 0, is not typed and adds nothing.
    if (!alteradoNaEdicao || valorFinal == 0)
        return;
    // Only this weight's most recent capture counts. If it equals the final value, it already
    // explains that value. If it differs, or there is none, the hand-typed entry is appended.
    // Example: captures Bruto 12000 from the scale, then Tara 8000; a changed final Bruto 12500
    // appends Bruto 12500 Digitado, a final Bruto 12000 appends nothing.
    for (auto it = capturas_.rbegin(); it != capturas_.rend(); ++it)
        if (it->peso == peso) {
            if (it->valor == valorFinal)
                return;
            break;
        }
    // A typed weight has no indicator reading, so its stability stays unknown.
    capturas_.push_back({peso, valorFinal, Origem::Digitado, std::nullopt});
}

void Trilha::grava(data::Connection& db, const QVariant& idPesagem, const QVariant& idItem, const QString& estacao) const
{
    // One call per entry in registration order, so a weight reversed and captured again is
    // declared twice. Nothing here opens or commits the transaction; the caller's save does.
    for (const Captura& c : capturas_) {
        data::Query q(db);
        q.setSql(QStringLiteral("SELECT pkg_pesagem.registra_captura(CAST(:id AS numeric), CAST(:item AS numeric), "
                                "CAST(:peso AS varchar), CAST(:valor AS numeric), CAST(:origem AS varchar), "
                                "CAST(:estavel AS smallint), CAST(:estacao AS varchar))"));
        q.setParam(QStringLiteral("id"), idPesagem);
        // idItem is passed on as given; digitados counts only rows whose ID_PESAGEM_ITEM is NULL
        // as the weighing's own.
        q.setParam(QStringLiteral("item"), idItem);
        q.setParam(QStringLiteral("peso"), codigo(c.peso));
        q.setParam(QStringLiteral("valor"), c.valor);
        q.setParam(QStringLiteral("origem"), codigo(c.origem));
        // An unknown stability goes as NULL, a known one as 1 or 0 for the smallint cast.
        q.setParam(QStringLiteral("estavel"), c.estavel ? QVariant(*c.estavel ? 1 : 0) : QVariant());
        q.setParam(QStringLiteral("estacao"), estacao);
        q.exec();
    }
}

Digitados digitados(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
    // DISTINCT ON with the descending capture id keeps, for each weight, only its latest row, so
    // at most two rows come back. A weight with no capture leaves its flag false.
    q.setSql(QStringLiteral("SELECT DISTINCT ON (C.PESO) C.PESO, C.ORIGEM FROM VALMO_PEC.PESAGEM_CAPTURA C"
                            " WHERE C.ID_PESAGEM = CAST(:ID_PESAGEM AS numeric) AND C.ID_PESAGEM_ITEM IS NULL"
                            "   AND C.PESO IN ('BRUTO', 'TARA')"
                            " ORDER BY C.PESO, C.ID_PESAGEM_CAPTURA DESC"));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    Digitados d;
    for (q.first(); !q.eof(); q.next()) {
        const QString origem = q.value(QStringLiteral("ORIGEM")).toString();
        // A weight written outside the module counts as typed, like one typed in it.
        const bool digitado = origem == codigo(Origem::Digitado) || origem == codigo(Origem::DigitadoFora);
        // Only BRUTO and TARA pass the WHERE, so any row that is not BRUTO is TARA.
        if (q.value(QStringLiteral("PESO")).toString() == codigo(Peso::Bruto))
            d.bruto = digitado;
        else
            d.tara = digitado;
    }
    return d;
}

QStringList sqlTrilha()
{
    // No item filter, so trip rows appear too, told apart by ID_PESAGEM_ITEM. Ordering by the
    // capture id gives entry order. The caller binds :ID_PESAGEM.
    return {QStringLiteral("SELECT C.MOMENTO, C.PESO, C.VALOR, C.ORIGEM, C.ESTAVEL, C.ESTACAO, C.USUARIO, C.ID_PESAGEM_ITEM"),
            QStringLiteral("  FROM VALMO_PEC.PESAGEM_CAPTURA C"),
            QStringLiteral(" WHERE C.ID_PESAGEM = CAST(:ID_PESAGEM AS numeric)"),
            QStringLiteral(" ORDER BY C.ID_PESAGEM_CAPTURA")};
}

} // namespace trilha
