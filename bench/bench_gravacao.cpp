// What saving a weighing costs on a large database: the save with every record rule of the
// register (invoiced check, open weighing of the plate, shipped orders of the load lists, plate,
// gate entry, the vehicle's tare through the plate lookup, the row written with its version check
// and the load-list divergence) against a bare insert of one weighing row, in one run.
//
//   bench_gravacao --base DATABASE [--runs N] [--warmup N]
//
// The database is one that bench/gera_pesagens.sql filled (bench/run.sh gravacao makes one).
// Before timing, the program adds its own pending weighings to it (numbered above every number
// the tables hold, each with a load list, a shipped order, an item and an open gate entry, all
// marked with the driver "BENCH GRAVACAO") and removes them at the end: only the rows it made. Each timed save and each bare insert runs in a transaction that is rolled back, so every
// run finds the database as the first did. Medians and 90th percentiles; the ratio of the medians
// is the figure to watch.
#include "detail/ConsultasDetalhe.h"
#include "detail/RegrasCaptura.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/UpdateSql.h"
#include "register/ConsultasBalanca.h"
#include "register/RegrasRegistro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The driver that marks the rows the program makes: the only ones it removes.
constexpr const char* kMarca = "BENCH GRAVACAO";

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size() - 1) * p + 0.5))];
}

// The rows an earlier run made: its weighings, their load lists, orders and items, its gate entries.
void remove(data::Connection& db)
{
    data::Transaction t(db);
    db.exec(QStringLiteral(R"SQL(
CREATE TEMP TABLE bench_pesagem ON COMMIT DROP AS
SELECT id_pesagem FROM valmo_pec.pesagem WHERE motorista = $1
)SQL"),
            {QString::fromLatin1(kMarca)});
    db.execScript(QStringLiteral(R"SQL(
DELETE FROM valmo_ven.item_pedido i USING valmo_ven.pedido o, valmo_ven.romaneio r
 WHERE i.sequencial_pedido = o.sequencial_pedido AND o.sequencial_romaneio = r.sequencial_romaneio
   AND r.id_pesagem IN (SELECT id_pesagem FROM bench_pesagem);
DELETE FROM valmo_ven.pedido o USING valmo_ven.romaneio r
 WHERE o.sequencial_romaneio = r.sequencial_romaneio AND r.id_pesagem IN (SELECT id_pesagem FROM bench_pesagem);
DELETE FROM valmo_ven.romaneio WHERE id_pesagem IN (SELECT id_pesagem FROM bench_pesagem);
DELETE FROM valmo_pec.pesagem WHERE id_pesagem IN (SELECT id_pesagem FROM bench_pesagem);
)SQL"));
    db.exec(QStringLiteral("DELETE FROM valmo_pec.controle_veiculo WHERE motorista = $1"), {QString::fromLatin1(kMarca)});
    t.commit();
}

// Makes n weighings of its own, and n free numbers after them for the bare inserts; returns the
// number before the first.
qint64 prepara(data::Connection& db, int n)
{
    db.exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    remove(db);   // what an interrupted run left
    // above every number in use, so that nothing of the database is touched
    data::Result r = db.exec(QStringLiteral(R"SQL(
SELECT greatest((SELECT max(id_pesagem) FROM valmo_pec.pesagem), (SELECT max(sequencial_romaneio) FROM valmo_ven.romaneio),
                (SELECT max(sequencial_pedido) FROM valmo_ven.pedido), (SELECT max(sequencial_item_pedido) FROM valmo_ven.item_pedido),
                (SELECT max(sequencial_controle_veiculo) FROM valmo_pec.controle_veiculo), 0)::bigint + 1000
)SQL"));
    const qint64 base = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
    db.exec(QStringLiteral(R"SQL(
WITH g AS (SELECT $2::bigint + i AS id, 'BNC' || lpad(i::text, 4, '0') AS placa FROM generate_series(1, $1::int) i),
c AS (INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, data_entrada, codigo_empresa)
      SELECT id, placa, $3, localtimestamp(0), 1 FROM g RETURNING 1),
p AS (INSERT INTO valmo_pec.pesagem (id_pesagem, placa, motorista, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,
                                     codigo_empresa, cancelado, sequencial_controle_veiculo, usuario)
      SELECT id, placa, $3, 0, 14000, 0, 1, current_date, 1, 0, id, current_user FROM g RETURNING 1),
r AS (INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, quantidade_gancho, quantidade_pallet)
      SELECT id, id, 1, 10, 2 FROM g RETURNING 1),
o AS (INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao)
      SELECT id, id, 1, NULL FROM g RETURNING 1)
INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto)
SELECT id, id, 1, 25000 FROM g
)SQL"),
            {n, base, QString::fromLatin1(kMarca)});
    db.exec(QStringLiteral("ANALYZE valmo_pec.pesagem"));
    return base;
}

// The save of weighing id as the register does it when the truck comes back loaded: the gross
// weight and the tare check, the record rules, the row written with its version check, and the
// load-list divergence, all in one transaction (rolled back here). Timed from the transaction's
// start to its end.
double grava(data::Connection& db, qint64 id, int i)
{
    data::Dataset ds(db);
    ds.setSql(QStringLiteral("SELECT P.*, P.ID_PESAGEM AS \"Número Pesagem\", P.PLACA AS \"Placa\", P.UF_PLACA AS \"UF Placa\","
                             " P.PESO_BRUTO AS \"Peso Bruto (Kg)\", P.DATA_PESO_BRUTO AS \"Data Peso Bruto\", P.TARA AS \"Tara (Kg)\","
                             " P.DATA_TARA AS \"Data Tara\", P.PESO_LIQUIDO AS \"Líquido (Kg)\", P.USUARIO AS \"Usuário\","
                             " P.PESO_BRUTO_PARCIAL AS \"Peso Bruto Parcial (Kg)\", P.DATA_PESO_BRUTO_PARCIAL AS \"Data Peso Bruto Parcial\","
                             " P.xmin::text::bigint AS VERSAO_LINHA"
                             "  FROM VALMO_PEC.PESAGEM P WHERE P.ID_PESAGEM = CAST(:ID AS numeric)"));
    ds.setParam(QStringLiteral("ID"), id);
    data::UpdateSql upd;
    upd.setModifySql(consultas::updMainTableModify());
    ds.setUpdateObject(&upd);
    // the row as the register listed it, and the vehicle's tare as the plate's lookup found it
    // when the plate was typed: neither is part of the save
    ds.open();
    const QString placa = ds.value(QStringLiteral("Placa")).toString();
    const detalhe::Veiculo veiculo = detalhe::consultaPlaca(db, placa, QString());
    const double taraVeiculo = veiculo.encontrado && veiculo.ativo ? veiculo.tara.toDouble() : 0;
    QElapsedTimer t;
    t.start();
    data::Transaction transacao(db);
    ds.edit();
    const double bruto = 40000 + i % 100;
    ds.setValue(QStringLiteral("Peso Bruto (Kg)"), bruto);
    ds.setValue(QString::fromUtf8("Líquido (Kg)"), bruto - 14000);
    const captura::ChecagemTara tara = captura::checaTara(taraVeiculo, 14000, 5);
    ds.setValue(QStringLiteral("DIFERENCA_PESO_TARA"), tara.diferenca);
    regras::DadosValidacao d;
    d.idPesagem = id;
    d.pesoBruto = bruto;
    d.tara = 14000.0;
    d.pesoBrutoAntigo = 0.0;
    d.taraAntiga = 14000.0;
    d.confereFaturamento = 1;
    d.placa = placa;
    d.ufVisivel = true;
    d.obrigatorioEntradaVeiculo = 1;
    d.entradaVeiculo = id;
    d.codigoEmpresa = 1;
    const regras::ResultadoValidacao r = regras::validaPesagem(db, d);
    if (!r.ok())
        throw std::runtime_error(("a record rule refused the save: " + r.mensagem).toStdString());
    ds.post();
    ds.applyUpdates();
    transacao.rollback();
    return double(t.nsecsElapsed()) / 1e6;
}

double insereNua(data::Connection& db, qint64 id)
{
    QElapsedTimer t;
    t.start();
    data::Transaction transacao(db);
    db.exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem,"
                           " data_criacao, codigo_empresa, cancelado, usuario)"
                           " VALUES ($1, 'BNC0000', 40000, 14000, 26000, 1, current_date, 1, 0, current_user)"),
            {id});
    transacao.rollback();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QString banco;
    int runs = 200, warmup = 20;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const bool valor = i + 1 < args.size();
        if (args[i] == QLatin1String("--base") && valor)
            banco = args[++i];
        else if (args[i] == QLatin1String("--runs") && valor)
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--warmup") && valor)
            warmup = args[++i].toInt();
        else {
            std::fprintf(stderr, "usage: bench_gravacao --base DATABASE [--runs N] [--warmup N]\n");
            return 2;
        }
    }
    if (banco.isEmpty() || runs < 1) {
        std::fprintf(stderr, "usage: bench_gravacao --base DATABASE [--runs N] [--warmup N]\n");
        return 2;
    }
    try {
        auto db = data::Connection::open(QStringLiteral("dbname=%1 application_name=bench_gravacao").arg(banco));
        const int n = runs + warmup;
        const qint64 primeiro = prepara(*db, n);
        std::vector<double> salvas, nuas;
        for (int i = 0; i < n; ++i) {
            // alternate, so that a machine that gets busier weighs on both alike
            const double s = grava(*db, primeiro + 1 + i, i);
            const double b = insereNua(*db, primeiro + n + 1 + i);
            if (i >= warmup) {
                salvas.push_back(s);
                nuas.push_back(b);
            }
        }
        remove(*db);
        std::printf("== save of a weighing on %s: %d runs after %d warm-up\n", qPrintable(banco), runs, warmup);
        std::printf("%-40s %10s %10s\n", "", "median ms", "p90 ms");
        std::printf("%-40s %10.2f %10.2f\n", "save with the record rules", percentil(salvas, 0.5), percentil(salvas, 0.9));
        std::printf("%-40s %10.2f %10.2f\n", "bare insert of one weighing row", percentil(nuas, 0.5), percentil(nuas, 0.9));
        std::printf("ratio of the medians: %.2f (target: at most 5)\n", percentil(salvas, 0.5) / percentil(nuas, 0.5));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_gravacao: %s\n", e.what());
        return 1;
    }
    return 0;
}
