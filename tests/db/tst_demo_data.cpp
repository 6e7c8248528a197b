// The demo data set loads (twice: the load is re-runnable) and shows every state the windows list;
// the demo command loads it again on a later day, so that its dates start from today.
#include "register/RegrasRegistro.h"
#include "support/TestDb.h"
#include "platform/data/Query.h"

#include <QtTest>

class TestDemoData : public QObject {
    Q_OBJECT
private slots:
    void loadsAndCoversEveryState();
    void loadedAgainOnALaterDay();
};

void TestDemoData::loadsAndCoversEveryState()
{
    testdb::TestDatabase db(testdb::Empresas::ComoCadastradas);
    for (int run = 0; run < 2; ++run) {
        QProcess load;
        load.setProcessChannelMode(QProcess::MergedChannels);
        load.start(testdb::sourceDir() + QStringLiteral("/scripts/db-load.sh"),
                   {QStringLiteral("--demo"), QStringLiteral("--settings"),
                    qEnvironmentVariable("BALANCA_TEST_SETTINGS"), db.name()});
        QVERIFY(load.waitForFinished(120000));
        QVERIFY2(load.exitCode() == 0, load.readAll().constData());
    }
    auto op = db.connect(testdb::operatorUser());
    auto count = [&](const QString& where) {
        return testdb::scalar(*op, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem p WHERE ") + where).toLongLong();
    };
    QVERIFY(count("true") >= 100);
    // pending (flag 0 and NULL), closed and cancelled, in the register's default range too
    QVERIFY(count("coalesce(cancelado, 0) = 0 AND (peso_bruto = 0 OR tara = 0) AND cancelado IS NULL") > 0);
    QVERIFY(count("cancelado = 0 AND (peso_bruto = 0 OR tara = 0)") > 0);
    QVERIFY(count("coalesce(cancelado, 0) = 0 AND peso_bruto <> 0 AND tara <> 0") > 0);
    QVERIFY(count("cancelado = 1") > 0);
    QVERIFY(count("data_criacao >= current_date - 7 AND coalesce(cancelado, 0) = 0 AND (peso_bruto = 0 OR tara = 0)") > 0);
    QVERIFY(count("data_criacao >= current_date - 7 AND coalesce(cancelado, 0) = 0 AND peso_bruto <> 0 AND tara <> 0") > 0);
    // load-list divergence, invoiced, items, loading site, manual closing
    QVERIFY(count("(SELECT sum(coalesce(r.diferenca_peso, 0)) <> 0 AND max(r.data_liberacao_peso) IS NULL"
                  "   FROM valmo_ven.romaneio r WHERE r.id_pesagem = p.id_pesagem)") > 0);
    QVERIFY(count("EXISTS (SELECT 1 FROM valmo_ven.romaneio r JOIN valmo_ven.pedido pd ON pd.sequencial_romaneio = r.sequencial_romaneio"
                  " WHERE r.id_pesagem = p.id_pesagem AND pd.situacao = 'F')") > 0);
    QVERIFY(count("EXISTS (SELECT 1 FROM valmo_pec.pesagem_item i WHERE i.id_pesagem = p.id_pesagem AND i.data_entrada IS NULL)") > 0);
    QVERIFY(count("peso_bruto_parcial > 0 AND local_pesagem_parcial IS NOT NULL") > 0);
    QVERIFY(count("data_encerramento_manual IS NOT NULL") > 0);
    // every pending billing-checked weighing can be saved: no other open weighing of its truck;
    // and RKD 2F34 and LUX 2468 (free gate entries 2 and 13) can get a new one
    data::Query pendentes(*op);
    pendentes.setSql(QStringLiteral("SELECT p.id_pesagem, p.placa FROM valmo_pec.pesagem p"
                                    "  JOIN valmo_pec.categoria_pesagem c ON c.id_categoria_pesagem = p.id_categoria_pesagem"
                                    " WHERE c.confere_faturamento = 1 AND coalesce(p.cancelado, 0) = 0"
                                    "   AND (p.peso_bruto = 0 OR p.tara = 0) AND p.data_criacao >= current_date - 15"
                                    " UNION ALL SELECT -1, 'RKD 2F34' UNION ALL SELECT -1, 'LUX 2468'"));
    pendentes.open();
    int checked = 0;
    for (; !pendentes.eof(); pendentes.next(), ++checked) {
        data::Query aberta(*op);
        aberta.setSql(QString::fromLatin1(regras::kSqlPesagemAberta));
        aberta.setParam(QStringLiteral("PLACA"), pendentes.value(1));
        aberta.setParam(QStringLiteral("ID_PESAGEM"), pendentes.value(0));
        aberta.open();
        if (!aberta.isEmpty())
            QFAIL(qPrintable(pendentes.value(1).toString() + QStringLiteral(" has another open weighing: ") + aberta.value(0).toString()));
    }
    QVERIFY(checked >= 8);
    // every vehicle status letter
    QCOMPARE(testdb::scalar(*op, "SELECT string_agg(DISTINCT pkg_pesagem.status_veiculo(id_pesagem, tara), '' ORDER BY"
                                 " pkg_pesagem.status_veiculo(id_pesagem, tara)) FROM valmo_pec.pesagem").toString(),
             QStringLiteral("ACEL"));
    QVERIFY(testdb::scalar(*op, "SELECT count(*) FROM valmo_fro.equipamento").toLongLong() > 0);
    QVERIFY(testdb::scalar(*op, "SELECT count(*) FROM valmo_ven.romaneio").toLongLong() > 0);
    // the operator sees both companies; the station row exists
    QCOMPARE(testdb::scalar(*op, "SELECT count(*) FROM valmo_fis.empresa WHERE valmo.permissao_empresa(codigo_empresa) = 1").toLongLong(), 2);
    QVERIFY(testdb::scalar(*op, "SELECT count(*) FROM valmo_pcp.parametro_balanca").toLongLong() > 0);
}

// The demo command's data step (scripts/lib/demo.sh) on a database whose demo data was loaded
// nine days ago: loaded again, so the register's default range shows today's cases; on the day
// of loading it keeps the data (and what was changed in it).
void TestDemoData::loadedAgainOnALaterDay()
{
    testdb::TestDatabase db(testdb::Empresas::ComoCadastradas);
    auto prepare = [&] {
        QProcess bash;
        bash.setProcessChannelMode(QProcess::MergedChannels);
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral(". \"$1/scripts/lib/common.sh\"; . \"$1/scripts/lib/demo.sh\"; demo_prepare_data \"$2\" \"$3\""),
                    QStringLiteral("bash"), testdb::sourceDir(), db.name(), qEnvironmentVariable("BALANCA_TEST_SETTINGS")});
        const bool finished = bash.waitForFinished(120000);
        const QString output = QString::fromUtf8(bash.readAll());
        return finished && bash.exitStatus() == QProcess::NormalExit && bash.exitCode() == 0 ? output
                                                                                               : QStringLiteral("FAILED: ") + output;
    };
    auto admin = db.connect();
    auto count = [&](const QString& where) {
        return testdb::scalar(*admin, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem p WHERE ") + where).toLongLong();
    };
    const QString today = QStringLiteral("data_criacao >= current_date");
    const QString pendingThisWeek = QStringLiteral("data_criacao >= current_date - 7 AND coalesce(cancelado, 0) = 0 AND (peso_bruto = 0 OR tara = 0)");

    QString output = prepare();
    QVERIFY2(!output.startsWith(QLatin1String("FAILED")), qPrintable(output));
    QVERIFY(count(today) > 0);

    // a weighing made in the demo today stays while the data is today's
    admin->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)"
                               " VALUES (99999, 'ZZZ 9999', 1, current_date, 1)"));
    output = prepare();
    QVERIFY2(!output.startsWith(QLatin1String("FAILED")), qPrintable(output));
    QCOMPARE(count(QStringLiteral("id_pesagem = 99999")), 1);

    // nine days later, as far as the data can tell
    admin->execScript(QStringLiteral(
        "UPDATE valmo_pec.pesagem SET data_criacao = data_criacao - interval '9 days',"
        "       data_tara = data_tara - interval '9 days', data_peso_bruto = data_peso_bruto - interval '9 days';"
        "UPDATE valmo.demo_carga SET dia = dia - 9, carregada_em = carregada_em - interval '9 days';"));
    QCOMPARE(count(today), 0);
    QCOMPARE(count(pendingThisWeek), 0);

    output = prepare();
    QVERIFY2(!output.startsWith(QLatin1String("FAILED")), qPrintable(output));
    const QString loadedOn = testdb::scalar(*admin, "SELECT to_char(current_date - 9, 'DD/MM/YYYY')").toString();
    QVERIFY2(output.contains(loadedOn), qPrintable(output));
    QCOMPARE(count(QStringLiteral("id_pesagem = 99999")), 0);
    QVERIFY(count(today) > 0);
    QVERIFY(count(pendingThisWeek) > 0);
}

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demo_data.moc"
