// The loading-site window's rules without a window: the site checks in their order, the closing
// and partial-gross commands, and the move of the weights by a manual closing and its reopening.
#include "detail/RegrasLocalEmbarque.h"

#include <QtTest>

using embarque::Pesos;
// Lets Pesos be a QTest column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(embarque::Pesos)

class TestRegrasLocalEmbarque : public QObject {
    Q_OBJECT
private slots:
    void locais();
    void validaLocais_data();
    void validaLocais();
    void comandos_data();
    void comandos();
    void fechaEReabre();
    void paineis_data();
    void paineis();
};

namespace {
// A partial of 0 is stored as a null QVariant, so zero means no partial, while tare and gross stay
// plain numbers. The sites and the closing time default to null.
Pesos pesos(double tara, double parcial, double bruto, QVariant local1 = {}, QVariant local2 = {}, QVariant encerrada = {})
{
    Pesos p;
    p.tara = tara;
    p.parcial = parcial == 0 ? QVariant() : QVariant(parcial);
    p.bruto = bruto;
    p.localParcial = local1;
    p.localFinal = local2;
    p.dataEncerramento = encerrada;
    return p;
}
} // namespace

// Exactly two sites, with ids 1 and 2, in that order.
void TestRegrasLocalEmbarque::locais()
{
    const auto l = embarque::locais();
    QCOMPARE(l.size(), size_t(2));
    QCOMPARE(l[0], (std::pair<int, QString>{1, QStringLiteral("Caixaria")}));
    QCOMPARE(l[1], (std::pair<int, QString>{2, QStringLiteral("Tendal")}));
}

// The rows show the tare checked first, then the site of the weight present, then the two sites
// being different. The field to focus depends on which weight triggered the message: PesoBruto or
// Tara for a missing tare. A `foco` of −1 marks a row with no failure.
void TestRegrasLocalEmbarque::validaLocais_data()
{
    QTest::addColumn<Pesos>("p");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("foco");
    const QString tara = QStringLiteral("Primeiro deve-se registrar a pesagem da \"Tara\".");
    const QString local1 = QString::fromUtf8("Informe o Local de Carregamento da \"1ª Pesagem\".");
    const QString local2 = QString::fromUtf8("Informe o Local de Carregamento da \"2ª Pesagem\".");
    const QString mesmo = QString::fromUtf8("A \"1ª Pesagem\" e a \"2ª Pesagem\" não podem ter o mesmo \"Local de carregamento\".");
    using F = embarque::Foco;
    QTest::newRow("final gross without tare") << pesos(0, 0, 30000) << tara << int(F::PesoBruto);
    QTest::newRow("final gross without site 2") << pesos(15000, 20000, 30000, 1) << local2 << int(F::Local2);
    QTest::newRow("partial without tare") << pesos(0, 18000, 0) << tara << int(F::Tara);
    QTest::newRow("partial without site 1") << pesos(15000, 18000, 0) << local1 << int(F::Local1);
    QTest::newRow("both sites Tendal") << pesos(15000, 18000, 30000, 2, 2) << mesmo << int(F::Local2);
    QTest::newRow("sites 1 and 2") << pesos(15000, 18000, 30000, 1, 2) << QString() << -1;
    QTest::newRow("tare only") << pesos(15000, 0, 0) << QString() << -1;
}

void TestRegrasLocalEmbarque::validaLocais()
{
    QFETCH(Pesos, p);
    QFETCH(QString, mensagem);
    QFETCH(int, foco);
    // An empty optional means the sites are valid; the row's −1 and empty message stand for that
    // case.
    const auto f = embarque::validaLocaisCarregamento(p);
    QCOMPARE(f ? f->mensagem : QString(), mensagem);
    QCOMPARE(f ? int(f->foco) : -1, foco);
}

// Closing is enabled while a partial awaits its final gross, and also once the weighing was closed
// by hand, which is the only case that offers reopening. The partial stays enabled until a final
// gross exists.
void TestRegrasLocalEmbarque::comandos_data()
{
    QTest::addColumn<Pesos>("p");
    QTest::addColumn<bool>("fechar");
    QTest::addColumn<bool>("reabrir");
    QTest::addColumn<bool>("parcial");
    const QVariant encerrada(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    QTest::newRow("new weighing") << pesos(0, 0, 0) << false << false << true;
    QTest::newRow("only the first loading") << pesos(15000, 18000, 0, 1) << true << false << true;
    QTest::newRow("final gross, not closed by hand") << pesos(15000, 18000, 30000, 1, 2) << false << false << false;
    QTest::newRow("closed by hand") << pesos(15000, 0, 18000, {}, 1, encerrada) << true << true << false;
    QTest::newRow("tare and partial: partial still open") << pesos(15000, 18000, 0, 1) << true << false << true;
}

void TestRegrasLocalEmbarque::comandos()
{
    QFETCH(Pesos, p);
    QFETCH(bool, fechar);
    QFETCH(bool, reabrir);
    QFETCH(bool, parcial);
    const embarque::Comandos c = embarque::comandos(p);
    QCOMPARE(c.fecharHabilitado, fechar);
    QCOMPARE(c.reabrir, reabrir);
    QCOMPARE(c.parcialHabilitado, parcial);
}

// Closing with a partial of 18 000 kg and reopening move the weight, its date and site exactly
// back and forth; the closing stamp comes and goes.
void TestRegrasLocalEmbarque::fechaEReabre()
{
    // The partial uses kCaixaria as its site, so the closing can be checked to carry that same
    // site into `localFinal`.
    Pesos p = pesos(15000, 18000, 0, embarque::kCaixaria);
    p.dataParcial = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    const QDateTime agora(QDate(2026, 12, 16), QTime(11, 0));
    // Closing moves the partial into the gross with its time and site, clears the partial fields,
    // stamps the time and user passed in and leaves the tare alone.
    const Pesos f = embarque::fechaPesagem(p, agora, QStringLiteral("operador"));
    QCOMPARE(f.bruto, 18000.0);
    QCOMPARE(f.dataBruto, p.dataParcial);
    QCOMPARE(f.localFinal, QVariant(embarque::kCaixaria));
    QVERIFY(f.parcial.isNull() && f.dataParcial.isNull() && f.localParcial.isNull());
    QCOMPARE(f.dataEncerramento, QVariant(agora));
    QCOMPARE(f.usuarioEncerramento, QVariant(QStringLiteral("operador")));
    QCOMPARE(f.tara, 15000.0);
    QVERIFY(embarque::comandos(f).reabrir);

    // Reopening reverses each move: the partial, its time and site return, the gross goes back to
    // 0, and both closing stamps are cleared, which removes the reopen command.
    const Pesos r = embarque::reabrePesagem(f);
    QCOMPARE(r.parcial, QVariant(18000.0));
    QCOMPARE(r.dataParcial, p.dataParcial);
    QCOMPARE(r.localParcial, QVariant(embarque::kCaixaria));
    QCOMPARE(r.bruto, 0.0);
    QVERIFY(r.dataBruto.isNull() && r.localFinal.isNull());
    QVERIFY(r.dataEncerramento.isNull() && r.usuarioEncerramento.isNull());
    QVERIFY(!embarque::comandos(r).reabrir);
}

void TestRegrasLocalEmbarque::paineis_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("graos");
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("cf");
    // The expected pairs agree with the first two panels of the capture rules' rows for the same
    // layouts and flags.
    QTest::addColumn<QString>("esperado");   // detalhes/adicionais: 1 shown, 0 hidden, - unchanged
    QTest::newRow("B, no flags") << "LAYOUT_B" << 0 << 0 << 0 << "1/1";
    QTest::newRow("D, no flags") << "LAYOUT_D" << 0 << 0 << 0 << "1/1";
    QTest::newRow("A, no flags, billing checked") << "LAYOUT_A" << 0 << 0 << 1 << "1/0";
    QTest::newRow("A, no flags, not checked") << "LAYOUT_A" << 0 << 0 << 0 << "0/0";
    QTest::newRow("C, one flag") << "LAYOUT_C" << 1 << 0 << 0 << "1/1";
    QTest::newRow("A, one flag") << "LAYOUT_A" << 0 << 1 << 0 << "1/0";
    QTest::newRow("A, both flags") << "LAYOUT_A" << 1 << 1 << 0 << "1/1";
    QTest::newRow("D, a flag: unchanged") << "LAYOUT_D" << 1 << 0 << 1 << "-/-";
    // An empty layout name leaves both panels unchanged.
    QTest::newRow("dot-matrix layout: unchanged") << "" << 0 << 0 << 1 << "-/-";
}

void TestRegrasLocalEmbarque::paineis()
{
    QFETCH(QString, layout);
    QFETCH(int, graos);
    QFETCH(int, doc);
    QFETCH(int, cf);
    QFETCH(QString, esperado);
    const embarque::Paineis p = embarque::paineisDoLayout(layout, graos, doc, cf);
    // Turns an optional into "1", "0" or "-" for the shown, hidden and unchanged states.
    auto t = [](const std::optional<bool>& v) { return v ? (*v ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("-"); };
    QCOMPARE(t(p.detalhes) + QLatin1Char('/') + t(p.adicionais), esperado);
}

// Generates a main that creates a QCoreApplication only, as no window is involved.
QTEST_GUILESS_MAIN(TestRegrasLocalEmbarque)
#include "tst_regraslocalembarque.moc"
