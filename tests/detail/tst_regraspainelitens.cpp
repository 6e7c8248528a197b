// The trip panel's refusals and the weighing's weight edits under the trips, without a window.
#include "detail/RegrasPainelItens.h"

#include <QtTest>

using itens::Trip;
// Registers Trip with Qt's metatype system, so data columns can hold a Trip or a QList<Trip> and
// QFETCH can read them back.
Q_DECLARE_METATYPE(itens::Trip)

class TestRegrasPainelItens : public QObject {
    Q_OBJECT
private slots:
    // Each *_data slot runs before its test slot, and QtTest then calls the test once per newRow
    // with that row's values.
    void novaViagem_data();
    void novaViagem();
    void datasDaViagem_data();
    void datasDaViagem();
    void justificativa_data();
    void justificativa();
    void edicaoPesos_data();
    void edicaoPesos();
};

namespace {
// These texts are compared exactly with what the rules return, so any change to the wording in the
// rules breaks the rows that use them.
const QString semTara = QString::fromUtf8("É Necessário informar a tara!");
const QString saidaAberta = QString::fromUtf8("Atenção! Possui um registro de saída sem o peso de Entrada!");
const QString semJustificar = QString::fromUtf8("Atenção! É necessário justificar o ultimo registro divergente!");
} // namespace

void TestRegrasPainelItens::novaViagem_data()
{
    QTest::addColumn<double>("tara");
    QTest::addColumn<QList<Trip>>("viagens");
    QTest::addColumn<QString>("recusa");
    // As the rows use them, the fields are exit weight, entry weight, a divergence flag and a
    // justification text; an entry weight of 0 means the trip has not weighed in yet.
    const Trip fechada{20000, 19950, false, {}};
    const Trip aberta{20000, 0, false, {}};
    // Its justification is only spaces, which the rule counts as unjustified (see the row with an
    // older divergent trip).
    const Trip divergente{20000, 19000, true, QStringLiteral("   ")};
    const Trip justificada{20000, 19000, true, QStringLiteral("balança da doca")};
    // The tare check comes before any trip check: this list holds an open trip and an unjustified
    // one, yet the refusal is still the tare one.
    QTest::newRow("tare 0 before any trip check") << 0.0 << QList<Trip>{aberta, divergente} << semTara;
    QTest::newRow("no trip yet") << 15000.0 << QList<Trip>{} << QString();
    // Index 0 is the newest trip. An open trip is refused here at the front, but accepted when it
    // sits behind a closed one (last row), so only the newest trip's open exit counts.
    QTest::newRow("newest trip still out") << 15000.0 << QList<Trip>{aberta, fechada} << saidaAberta;
    // Unlike the open-exit check, the divergence check reaches every trip: an unjustified
    // divergence in the oldest position still refuses.
    QTest::newRow("an older divergent trip unjustified") << 15000.0 << QList<Trip>{fechada, fechada, divergente} << semJustificar;
    QTest::newRow("divergences justified") << 15000.0 << QList<Trip>{fechada, justificada} << QString();
    QTest::newRow("an old trip out does not count") << 15000.0 << QList<Trip>{fechada, aberta} << QString();
}

void TestRegrasPainelItens::novaViagem()
{
    QFETCH(double, tara);
    QFETCH(QList<Trip>, viagens);
    QFETCH(QString, recusa);
    // The list is passed as a begin/end pair, and value_or turns "no refusal" (nullopt) into an
    // empty string, which is what the accepting rows expect.
    QCOMPARE(itens::recusaNovaViagem(tara, {viagens.begin(), viagens.end()}).value_or(QString()), recusa);
}

void TestRegrasPainelItens::datasDaViagem_data()
{
    QTest::addColumn<double>("tara");
    QTest::addColumn<double>("saida");
    QTest::addColumn<bool>("comDataSaida");
    QTest::addColumn<double>("entrada");
    QTest::addColumn<bool>("comDataEntrada");
    QTest::addColumn<QString>("recusa");
    // With exit 14999 and tare 15000 the exit is refused; the next row accepts 15000 against
    // 15000, so only an exit strictly below the tare fails.
    QTest::newRow("exit below the tare") << 15000.0 << 14999.0 << true << 0.0 << false
                                         << QString::fromUtf8("Atenção! O peso de Saída não pode ser menor que a Tara");
    // The entry weight is 0 and it has no date, yet the row is accepted: the entry date is only
    // demanded once an entry weight is given, as the next row shows with 19000.
    QTest::newRow("exit equal to the tare") << 15000.0 << 15000.0 << true << 0.0 << false << QString();
    QTest::newRow("entry without its date") << 15000.0 << 20000.0 << true << 19000.0 << false
                                            << QString::fromUtf8("Atenção! É Necessário informar a Data Entrada!");
    QTest::newRow("exit without its date") << 15000.0 << 20000.0 << false << 0.0 << false
                                           << QString::fromUtf8("Atenção! É Necessário informar a Data Saída!");
    QTest::newRow("both dated") << 15000.0 << 20000.0 << true << 19000.0 << true << QString();
}

void TestRegrasPainelItens::datasDaViagem()
{
    QFETCH(double, tara);
    QFETCH(double, saida);
    QFETCH(bool, comDataSaida);
    QFETCH(double, entrada);
    QFETCH(bool, comDataEntrada);
    QFETCH(QString, recusa);
    // One timestamp serves both dates. A default-constructed QDateTime is how "no date" is passed
    // to recusaDatas.
    const QDateTime agora = QDateTime::currentDateTime();
    // The checks are chained here: the date check runs only when the tare check finds nothing to
    // refuse.
    std::optional<QString> r = itens::recusaTaraMaiorQueSaida(tara, saida);
    if (!r)
        r = itens::recusaDatas(saida, comDataSaida ? agora : QDateTime(), entrada, comDataEntrada ? agora : QDateTime());
    QCOMPARE(r.value_or(QString()), recusa);
}

void TestRegrasPainelItens::justificativa_data()
{
    QTest::addColumn<Trip>("viagem");
    QTest::addColumn<QString>("recusa");
    // A weight check comes first: the flag says divergent, but with both weights at 0 the refusal
    // asks for the weights.
    QTest::newRow("no weights") << Trip{0, 0, true, {}}
                                << QString::fromUtf8("Atenção! Para Justificar a Pesagem é Necessário informar o Peso Saída e o Peso Entrada!");
    QTest::newRow("not divergent") << Trip{20000, 19990, false, {}}
                                   << QString::fromUtf8("Atenção! Não possui divergência de pesos para justificar!");
    // The spaces around "feito" do not matter: a justification with any non-blank text counts as
    // already justified.
    QTest::newRow("already justified") << Trip{20000, 19000, true, QStringLiteral(" feito ")}
                                       << QString::fromUtf8("Atenção! Registro já Justificado!");
    // The divergence has only blanks as justification, so it is still open to justify and there is
    // no refusal.
    QTest::newRow("divergent, blank justification") << Trip{20000, 19000, true, QStringLiteral("  ")} << QString();
}

void TestRegrasPainelItens::justificativa()
{
    QFETCH(Trip, viagem);
    QFETCH(QString, recusa);
    QCOMPARE(itens::recusaJustificativa(viagem).value_or(QString()), recusa);
}

void TestRegrasPainelItens::edicaoPesos_data()
{
    QTest::addColumn<bool>("temViagem");
    QTest::addColumn<double>("saidaMaisNova");
    // This flag is an int column (0 or 1), not a bool, matching the second argument of
    // edicaoPesos.
    QTest::addColumn<int>("permite");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<bool>("tara");
    // With no trip, whether gross and tare can be edited depends on permite alone. Once a trip
    // exists, tare is never editable, and gross is editable only when the newest trip has an exit
    // weight.
    QTest::newRow("no trip, may type") << false << 0.0 << 1 << true << true;
    QTest::newRow("no trip, may not type") << false << 0.0 << 0 << true << false;
    QTest::newRow("newest trip weighed out") << true << 20000.0 << 1 << true << false;
    QTest::newRow("newest trip without exit") << true << 0.0 << 1 << false << false;
}

void TestRegrasPainelItens::edicaoPesos()
{
    QFETCH(bool, temViagem);
    QFETCH(double, saidaMaisNova);
    QFETCH(int, permite);
    QFETCH(bool, bruto);
    QFETCH(bool, tara);
    const itens::EdicaoPesos e =
        itens::edicaoPesos(temViagem ? std::optional<Trip>(Trip{saidaMaisNova, 0, false, {}}) : std::nullopt, permite);
    QCOMPARE(e.bruto, bruto);
    QCOMPARE(e.tara, tara);
}

// Uses a core application with no widgets, since the rules are called directly and no window is
// opened.
QTEST_GUILESS_MAIN(TestRegrasPainelItens)
#include "tst_regraspainelitens.moc"
