// What the weighing table itself guarantees to the register's record checks: a weighing written
// without its cancel flag is an open weighing the open-weighing check sees, one gate entry is
// linked to one weighing even when two stations link it at the same moment, and one truck has
// one open weighing even when several stations open one for it at the same moment.
#include "register/RegrasRegistro.h"
#include "support/TestDb.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <thread>

using data::Connection;
using data::DbError;
using testdb::scalar;

namespace {

// The columns the register's insert names (every column but the cancel and change stamps).
const char* const kInsertRegistro =
    "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara,"
    "        peso_liquido, id_categoria_pesagem, data_criacao, codigo_empresa, usuario, sequencial_controle_veiculo)"
    " VALUES ($1, $2, 'MS', $3, NULL, $4, NULL, $3 - $4, 1, current_date - $5::int, 1, current_user, $6)";

} // namespace

class TestWeighingRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void openWeighingCheck_data();
    void openWeighingCheck();
    void gateEntryLinkedOnce_data();
    void gateEntryLinkedOnce();
    void oneOpenWeighingPerTruck();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
};

void TestWeighingRules::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento) VALUES (1, 'Expedição', 1);
        INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, destino,
                                                data_chegada, data_entrada, data_saida, codigo_empresa)
             VALUES (30, 'ABC 1234', 'Motorista', 'Expedição', localtimestamp(0), localtimestamp(0), NULL, 1);
        -- two weighings of the plate without an entry yet (for the change case)
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao,
                                       codigo_empresa, cancelado, sequencial_controle_veiculo)
             VALUES (610, 'ABC 1234', 0, 15000, 1, current_date, 1, 1, 0),
                    (611, 'ABC 1234', 0, 15000, 1, current_date, 1, 1, NULL);
    )SQL"));
    // the statements below stand for a client that types its weights: the operator holds the right
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.categoria_pesagem_usuario (id_categoria_pesagem, usuario, permite_alterar_peso_balancao)"
                             " VALUES (1, '%1', 1)").arg(testdb::operatorUser()));
}

void TestWeighingRules::cleanupTestCase()
{
    db_.reset();
}

void TestWeighingRules::openWeighingCheck_data()
{
    QTest::addColumn<QString>("sql");        // writes weighing 500 of 'ABC 1234'
    QTest::addColumn<QString>("cancelado");  // its flag as stored
    QTest::addColumn<bool>("aberta");        // the check refuses a new weighing 501 of the plate

    // flag: the value written for CANCELADO, or empty when the insert does not name the column
    auto add = [](const char* name, int bruto, int tara, int dias, const QString& flag, const QString& stored, bool aberta) {
        const QString sql = QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, id_categoria_pesagem,"
                                           " codigo_empresa, peso_bruto, tara, data_criacao%1)"
                                           " VALUES (500, 'ABC 1234', 'MS', 1, 1, %2, %3, current_date - %4%5)")
                                .arg(flag.isEmpty() ? QString() : QStringLiteral(", cancelado"))
                                .arg(bruto)
                                .arg(tara)
                                .arg(dias)
                                .arg(flag.isEmpty() ? QString() : QStringLiteral(", ") + flag);
        QTest::newRow(name) << sql << stored << aberta;
    };
    add("written by the register: flag not named", 0, 15000, 0, {}, "0", true);
    add("older row with a NULL flag", 0, 15000, 0, "NULL", "NULL", true);
    add("cancelled", 0, 15000, 0, "1", "1", false);
    add("both weights captured", 40000, 15000, 0, {}, "0", false);
    add("no weight yet", 0, 0, 0, {}, "0", true);
    add("created 14 days ago", 36000, 0, 14, {}, "0", true);
    add("created 16 days ago", 36000, 0, 16, {}, "0", false);
}

void TestWeighingRules::openWeighingCheck()
{
    QFETCH(QString, sql);
    QFETCH(QString, cancelado);
    QFETCH(bool, aberta);
    auto op = db_->connect(testdb::operatorUser());
    op->begin();
    op->exec(sql);
    QCOMPARE(scalar(*op, "SELECT coalesce(cancelado::text, 'NULL') FROM valmo_pec.pesagem WHERE id_pesagem = 500").toString(),
             cancelado);

    auto check = [&](const QString& placa, double id) {
        data::Query q(*op);
        q.setSql(QString::fromLatin1(regras::kSqlPesagemAberta));
        q.setParam(QStringLiteral("PLACA"), placa);
        q.setParam(QStringLiteral("ID_PESAGEM"), id);
        q.open();
        return !q.isEmpty();
    };
    QCOMPARE(check(QStringLiteral("ABC 1234"), 501), aberta);
    // the weighing itself never counts; the plate written otherwise (no blank, a hyphen) is the
    // same truck
    QVERIFY(!check(QStringLiteral("ABC 1234"), 500));
    QCOMPARE(check(QStringLiteral("ABC1234"), 501), aberta);
    QCOMPARE(check(QStringLiteral("abc-1234"), 501), aberta);
    op->rollback();
}

void TestWeighingRules::gateEntryLinkedOnce_data()
{
    QTest::addColumn<QString>("sqlA");
    QTest::addColumn<QString>("sqlB");
    QTest::addColumn<double>("idA");
    QTest::addColumn<double>("idB");
    QTest::newRow("two new weighings") << QString() << QString() << 600.0 << 601.0;
    QTest::newRow("two weighings changed")
        << "UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 30 WHERE id_pesagem = 610"
        << "UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 30 WHERE id_pesagem = 611" << 610.0 << 611.0;
}

// Two stations save weighings of the same truck with the same gate entry at the same moment. Both
// run the entry check first and both pass it (neither sees the other's unsaved row); the database
// lets only one of them keep the entry, and the other is told what the check would have said.
void TestWeighingRules::gateEntryLinkedOnce()
{
    QFETCH(QString, sqlA);
    QFETCH(QString, sqlB);
    QFETCH(double, idA);
    QFETCH(double, idB);
    // undone for the next case, whatever happens; weighings without an entry (0 or NULL) are never limited
    const auto undo = qScopeGuard([this] {
        try {
            db_->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem WHERE id_pesagem IN (600, 601);"
                                     "UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 0 WHERE id_pesagem IN (610, 611)"));
        } catch (const DbError& e) {
            qWarning("cleanup failed: %s", qPrintable(e.fullText()));
        }
    });
    auto a = db_->connect(testdb::operatorUser());
    auto b = db_->connect(testdb::operatorUser());

    auto passesCheck = [](Connection& c, double id) {
        return regras::entradaVeiculoValida(c, QStringLiteral("ABC1234"), 1.0, 30.0, id);
    };
    // (B's new weighing is closed: one truck has one open weighing, a rule of its own)
    auto link = [](Connection& c, const QString& sql, double id, double bruto) {
        if (sql.isEmpty())
            c.exec(QString::fromLatin1(kInsertRegistro), {id, QStringLiteral("ABC 1234"), bruto, 15000.0, 0, 30.0});
        else
            c.exec(sql);
    };

    a->begin();
    b->begin();
    QVERIFY(passesCheck(*a, idA));
    QVERIFY(passesCheck(*b, idB));
    link(*a, sqlA, idA, 0.0);

    // station B writes while A's row is not committed yet: it waits for A, so it runs aside
    std::atomic<bool> done{false};
    QString failure;
    const int pidB = b->backendPid();
    std::thread stationB([&] {
        try {
            link(*b, sqlB, idB, 40000.0);
            b->commit();
        } catch (const DbError& e) {
            failure = e.fullText();
            b->rollback();
        }
        done = true;
    });
    // on any early return: A lets go, so that B ends and is joined
    const auto endB = qScopeGuard([&] {
        if (a->inTransaction())
            a->rollback();
        if (stationB.joinable())
            stationB.join();
    });
    auto admin = db_->connect();
    QTRY_VERIFY_WITH_TIMEOUT(done || scalar(*admin, "SELECT count(*) FROM pg_stat_activity WHERE pid = :pid AND wait_event_type = 'Lock'",
                                            {{"pid", pidB}}).toLongLong() == 1,
                             20000);
    a->commit();
    stationB.join();

    QCOMPARE(scalar(*admin, "SELECT string_agg(id_pesagem::text, ',') FROM valmo_pec.pesagem WHERE sequencial_controle_veiculo = 30")
                 .toString(),
             QString::number(idA));
    QVERIFY2(!failure.isEmpty(), "both stations linked the gate entry");
    auto op = db_->connect(testdb::operatorUser());
    QCOMPARE(scalar(*op, "select pkg_erro.mensagem_erro(:1) mensagem", {{"1", failure}}).toString(),
             QStringLiteral("Controle de Veículo não cadastrado no Sistema!"));
}

// Several stations open a weighing for one truck at once, each after its own check found none
// (the plate written three ways): one weighing is opened, every other station gets the check's
// refusal, in every round.
void TestWeighingRules::oneOpenWeighingPerTruck()
{
    constexpr int kEstacoes = 6;
    constexpr int kRodadas = 5;
    const QStringList placas{QStringLiteral("RAC 0001"), QStringLiteral("RAC0001"), QStringLiteral("rac-0001")};
    std::vector<std::unique_ptr<Connection>> estacoes;
    for (int i = 0; i < kEstacoes; ++i)
        estacoes.push_back(db_->connect(testdb::operatorUser()));
    auto admin = db_->connect();
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        std::atomic<int> prontas{0};
        std::atomic<bool> larga{false};
        std::vector<QString> falhas(kEstacoes);
        std::vector<std::thread> threads;
        for (int i = 0; i < kEstacoes; ++i)
            threads.emplace_back([&, i] {
                Connection& c = *estacoes[i];
                const double id = 700 + rodada * 10 + i;
                const QString placa = placas.at(i % placas.size());
                try {
                    c.begin();
                    const bool aberta = regras::existePesagemAberta(c, placa, id);
                    ++prontas;
                    while (!larga)
                        std::this_thread::yield();
                    if (aberta)
                        throw std::runtime_error("the check already saw an open weighing");
                    c.exec(QString::fromLatin1(kInsertRegistro), {id, placa, 0.0, 15000.0, 0, QVariant()});
                    c.commit();
                } catch (const DbError& e) {
                    falhas[i] = e.sqlState() + QLatin1Char(' ') + e.message();
                    c.rollback();
                } catch (const std::exception& e) {
                    falhas[i] = QString::fromUtf8(e.what());
                    if (c.inTransaction())
                        c.rollback();
                }
            });
        QTRY_COMPARE_WITH_TIMEOUT(prontas.load(), kEstacoes, 10000);   // every check ran before any insert
        larga = true;
        for (std::thread& t : threads)
            t.join();
        const QString abertas = scalar(*admin, "SELECT count(*) FROM valmo_pec.pesagem WHERE id_pesagem BETWEEN :de AND :ate",
                                       {{"de", 700 + rodada * 10}, {"ate", 709 + rodada * 10}}).toString();
        QCOMPARE(abertas, QStringLiteral("1"));
        int recusas = 0;
        for (const QString& f : falhas)
            if (!f.isEmpty()) {
                QCOMPARE(f, QStringLiteral("BL000 Operação não Permitida! Já existe uma pesagem aberta para este caminhão!"));
                ++recusas;
            }
        QCOMPARE(recusas, kEstacoes - 1);
        db_->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem WHERE id_pesagem BETWEEN 700 AND 799"));
    }
}

QTEST_GUILESS_MAIN(TestWeighingRules)
#include "tst_weighing_rules.moc"
