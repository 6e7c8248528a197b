// The weighing tickets without the register: the dot-matrix bytes of variants A and C against
// golden files kept with the tests, the remark's three pieces, and the page tickets read back
// from real PDF files (the Portuguese ticket's entry and exit lines, the Spanish and seal
// layouts' fields).

#include "platform/print/EscP.h"
#include "register/TicketMatricial.h"
#include "register/TicketsBalanca.h"
#include "support/Pdf.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads in local time. A string in any other format gives an invalid QDateTime.
QDateTime dt(const char* s)
{
    return QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The register's row of a closed weighing, with accents and a 200-character remark.
ticket::Matricial fixtureMatricial(bool metodoC, bool cabecalho)
{
    ticket::Matricial m;
    // Twenty 10-character pieces make a 200-character remark, more than the 156 characters that
    // observacaoEmTresPedacos expects to print.
    QString obs;
    for (int i = 0; i < 20; ++i)
        obs += QStringLiteral("Obs%1 ações").arg(i % 10);   // 10 characters, accented
    // The keys are the register's column captions. 15000.5 checks the second decimal, and 26249.5
    // = 41250 − 15000.5.
    m.linha = {
        {QStringLiteral("Número Pesagem"), 1234.0},
        {QStringLiteral("DATA_CRIACAO"), dt("2026-12-16 07:30:00")},
        {QStringLiteral("Categoria Pesagem"), QStringLiteral("Expedição de Carne")},
        {QStringLiteral("Placa"), QStringLiteral("ABC 1D23")},
        {QStringLiteral("UF Placa"), QStringLiteral("SP")},
        {QStringLiteral("Data Peso Bruto"), dt("2026-12-16 09:05:07")},
        {QStringLiteral("Peso Bruto (Kg)"), 41250.0},
        {QStringLiteral("Data Tara"), dt("2026-12-16 07:31:00")},
        {QStringLiteral("Tara (Kg)"), 15000.5},
        {QStringLiteral("Líquido (Kg)"), 26249.5},
        {QStringLiteral("OBSERVACAO"), obs},
        {QStringLiteral("Usuário"), QStringLiteral("joão")},
    };
    m.empresa = {{QStringLiteral("razao_empresa"), QStringLiteral("Frigorífico São João")},
                 {QStringLiteral("endereco"), QStringLiteral("Rua das Araucárias 100")},
                 {QStringLiteral("cidade"), QStringLiteral("Chapecó - SC / 49 3333-0000")}};
    m.metodoC = metodoC;
    m.cabecalhoEmpresa = cabecalho;
    return m;
}

// A missing file gives an empty array, which matricialIgualAoGolden reports as a missing golden
// file. An empty file is treated the same way.
QByteArray golden(const QString& nome)
{
    QFile f(testdb::sourceDir() + QStringLiteral("/tests/register/golden/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The rows of a printed page as text: control sequences dropped, one string per line.
QStringList linhasImpressas(const QByteArray& bytes)
{
    QByteArray limpo;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Drops ESC and the byte after it. After "ESC -" it also drops the argument, so "\x1bE"
        // loses 2 bytes and "\x1b-\x01" loses 3.
        if (c == '\x1b') {
            // ESC and its argument byte(s): ESC - n takes two
            i += bytes.mid(i + 1, 1) == "-" ? 2 : 1;
            continue;
        }
        // Drops single control bytes and CR, and keeps LF as the row separator. Dropping FF merges
        // the page end into the last row.
        if (c == '\x0f' || c == '\x12' || c == '\x14' || c == '\x0e' || c == '\r' || c == '\x0c')
            continue;
        limpo += c;
    }
    // Latin-1 maps each byte to one character, so column offsets in matricialPosicoes count bytes.
    return QString::fromLatin1(limpo).split(QLatin1Char('\n'));
}

ticket::Dados dadosTicket()
{
    ticket::Dados d;
    QVariantMap r{{QStringLiteral("Número Pesagem"), 555.0},
                  {QStringLiteral("Placa"), QStringLiteral("QWE 4R56")},
                  {QStringLiteral("Peso Bruto (Kg)"), 40000.0},
                  {QStringLiteral("Data Peso Bruto"), dt("2026-12-16 10:00:00")},
                  {QStringLiteral("Tara (Kg)"), 15000.0},
                  {QStringLiteral("Data Tara"), dt("2026-12-16 08:00:00")},
                  {QStringLiteral("Líquido (Kg)"), 25000.0},
                  {QStringLiteral("Usuário"), QStringLiteral("operador1")},
                  {QStringLiteral("Categoria Pesagem"), QStringLiteral("Expedição de Carne")},
                  {QStringLiteral("DATA_CRIACAO"), dt("2026-12-16 07:55:00")},
                  {QStringLiteral("OBSERVACAO"), QStringLiteral("Carga conferida na doca 3")},
                  {QStringLiteral("TRANSPORTADORA"), QStringLiteral("Transportes Andes")},
                  {QStringLiteral("MARCA_CAMINHAO"), QStringLiteral("Scania")},
                  {QStringLiteral("MOTORISTA"), QStringLiteral("Pedro Ñandú")},
                  {QStringLiteral("IDENTIDADE"), QStringLiteral("4.567.890-1")},
                  {QStringLiteral("NUMERO_CONTAINER"), QStringLiteral("MSCU1234567")},
                  {QStringLiteral("PLACA_CONTAINER"), QStringLiteral("STP 9Z99")},
                  {QStringLiteral("UF_PLACA_CONTAINER"), QStringLiteral("PR")},
                  {QStringLiteral("LACRE_NAVIO"), QStringLiteral("NAV-111")},
                  {QStringLiteral("NUMERO_LACRE"), QStringLiteral("FRI-222")},
                  {QStringLiteral("NUMERO_LACRE_AGENCIA"), QStringLiteral("ADU-333")},
                  {QStringLiteral("LACRE_INSPECAO"), QStringLiteral("INS-444")}};
    // A single row, so the page tickets print one ticket unless a test adds more.
    d.linhas.push_back(r);
    d.empresa = {{QStringLiteral("RAZAO_EMPRESA"), QStringLiteral("Frigorífico Um")},
                 {QStringLiteral("ENDERECO"), QStringLiteral("Rua A 1")},
                 {QStringLiteral("CIDADE"), QStringLiteral("Chapecó - SC")},
                 {QStringLiteral("BAIRRO"), QStringLiteral("Centro")}};
    // The list dates are copied from the row so the two sources agree. The tare at 08:00 comes
    // before the gross at 10:00.
    d.dataPesoBrutoLista = r.value(QStringLiteral("Data Peso Bruto"));
    d.dataTaraLista = r.value(QStringLiteral("Data Tara"));
    d.usuario = QStringLiteral("operador1");
    return d;
}

} // namespace

class TestTickets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matricialIgualAoGolden_data();
    void matricialIgualAoGolden();
    void matricialPosicoes();
    void observacaoEmTresPedacos_data();
    void observacaoEmTresPedacos();
    void entradaESaida_data();
    void entradaESaida();
    void espanholELacres();
    void marcaDePesoDigitado();

private:
    // Writes a report to a new PDF in dir_ and returns its path.
    QString pdf(impressao::Relatorio& r);
    // The temporary directory and every PDF in it are removed when the test object is destroyed.
    QTemporaryDir dir_;
};

void TestTickets::initTestCase()
{
    // Every expected number and date, such as "40.000,00", assumes the Brazilian Portuguese
    // default locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Replaces the logo reader with one returning a null image, so the page tickets render without
    // a logo source.
    ticket::TicketPagina::leitorLogotipo() = [] { return QImage(); };
}

QString TestTickets::pdf(impressao::Relatorio& r)
{
    // Numbers the files so that each call writes a PDF of its own and none overwrites an earlier
    // one.
    static int n = 0;
    const QString arquivo = dir_.filePath(QStringLiteral("ticket%1.pdf").arg(++n));
    impressao::salvaPdf(r, arquivo);
    return arquivo;
}

void TestTickets::matricialIgualAoGolden_data()
{
    QTest::addColumn<bool>("metodoC");
    QTest::addColumn<bool>("cabecalho");
    QTest::addColumn<bool>("brutoDigitado");
    QTest::addColumn<QString>("arquivo");
    // Variant A, variant C with the company header box, and A with a typed gross weight. Each row
    // has its own golden file.
    QTest::newRow("A") << false << false << false << "ticket_a.escp";
    QTest::newRow("C com cabeçalho") << true << true << false << "ticket_c.escp";
    QTest::newRow("A com bruto digitado") << false << false << true << "ticket_a_digitado.escp";
}

void TestTickets::matricialIgualAoGolden()
{
    QFETCH(bool, metodoC);
    QFETCH(bool, cabecalho);
    QFETCH(bool, brutoDigitado);
    QFETCH(QString, arquivo);
    ticket::Matricial m = fixtureMatricial(metodoC, cabecalho);
    m.brutoDigitado = brutoDigitado;
    const QByteArray bytes = ticket::ticketMatricial(m);
    // With the variable set, the test writes the golden file and then fails on purpose, so a
    // freshly written file is never taken as a pass.
    if (qEnvironmentVariableIsSet("BALANCA_GRAVA_GOLDEN")) {
        QFile f(testdb::sourceDir() + QStringLiteral("/tests/register/golden/") + arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        QFAIL("golden file written: check it by eye and run again without BALANCA_GRAVA_GOLDEN");
    }
    const QByteArray esperado = golden(arquivo);
    QVERIFY2(!esperado.isEmpty(), qPrintable(QStringLiteral("golden file missing: ") + arquivo));
    // Comparing space-separated hex makes a failure show the bytes that differ in readable form.
    QCOMPARE(bytes.toHex(' '), esperado.toHex(' '));
}

// The places the ticket promises, read off the printed rows: values after their captions, weights
// right-aligned to 10 characters at column 34, accents gone, the net weight bold in variant C.
void TestTickets::matricialPosicoes()
{
    const QStringList a = linhasImpressas(ticket::ticketMatricial(fixtureMatricial(false, false)));
    // Rows are counted from 0 once the control bytes are gone, so this is the fifth printed line.
    QCOMPARE(a.value(4), QStringLiteral("  Pesagem 1234          Data  16/12/2026 07:30:00"));
    QCOMPARE(a.value(5), QStringLiteral("Categoria Expedicao de Carne"));
    // mid(33, 10) is columns 34 to 43. The weight is padded on the left to 10 characters.
    QCOMPARE(a.value(10).mid(33, 10), QStringLiteral(" 41.250,00"));
    // The capture time starts at column 13 of the gross weight row.
    QCOMPARE(a.value(10).mid(12, 19), QStringLiteral("16/12/2026 09:05:07"));
    QCOMPARE(a.value(12).mid(33, 10), QStringLiteral(" 15.000,50"));
    // The caption loses its accent: "Líquido" prints as "Liquido".
    QCOMPARE(a.value(14), QStringLiteral("Liquido                           26.249,50 Kg"));
    QCOMPARE(a.value(23), QStringLiteral("           joao"));
    const QByteArray c = ticket::ticketMatricial(fixtureMatricial(true, false));
    const QStringList lc = linhasImpressas(c);
    // In variant C the weighing line moves to row 11, against row 4 in variant A.
    QCOMPARE(lc.value(11).left(9), QStringLiteral("  Pesagem"));
    // Without the header box, the row where the company name would go stays empty.
    QCOMPARE(lc.value(6), QString());   // no company without the header box
    QCOMPARE(lc.value(21).mid(33, 10), QStringLiteral(" 26.249,50"));
    // Checked on the raw bytes, because linhasImpressas would strip the mode changes.
    QVERIFY(c.contains(QByteArray("\x1bP\x1b\x0f\x1b" "E 26.249,50")));   // condensed and bold
    const QStringList cc = linhasImpressas(ticket::ticketMatricial(fixtureMatricial(true, true)));
    // With the header box, the accents are dropped from the company name and its address.
    QCOMPARE(cc.value(6).mid(19), QStringLiteral("Frigorifico Sao Joao"));
    QCOMPARE(cc.value(7).mid(16), QStringLiteral("Rua das Araucarias 100"));
    // one page of 36 lines at most, ended by a form feed
    QVERIFY(c.endsWith('\x0c'));
    // A single form feed, and that one last, means exactly one page.
    QCOMPARE(c.count('\x0c'), 1);
    // a typed weight: "*" after its Kg and the legend under the weights; nothing of it otherwise
    QVERIFY(!linhasImpressas(ticket::ticketMatricial(fixtureMatricial(false, false))).join(QString()).contains(QLatin1Char('*')));
    ticket::Matricial m = fixtureMatricial(true, false);
    m.taraDigitado = true;
    const QStringList t = linhasImpressas(ticket::ticketMatricial(m));
    // The typed tare gets " *" after its Kg at column 45.
    QCOMPARE(t.value(19).mid(44), QStringLiteral("Kg *"));
    // Row 17 holds the captured gross weight, which gets no star.
    QVERIFY(!t.value(17).contains(QLatin1Char('*')));
    QCOMPARE(t.value(23), QStringLiteral("* Peso digitado manualmente (nao capturado da balanca)"));
}

void TestTickets::observacaoEmTresPedacos_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QList<int>>("pedacos");
    // The rows cover a short remark, exactly one full piece (52), one character over (53), and a
    // remark longer than three pieces (200).
    QTest::newRow("curta") << 10 << QList<int>{10, 0, 0};
    QTest::newRow("52") << 52 << QList<int>{52, 0, 0};
    QTest::newRow("53") << 53 << QList<int>{52, 1, 0};
    QTest::newRow("200") << 200 << QList<int>{52, 52, 52};
}

void TestTickets::observacaoEmTresPedacos()
{
    QFETCH(int, tamanho);
    QFETCH(QList<int>, pedacos);
    QString obs;
    for (int i = 0; i < tamanho; ++i)
        obs += i < 156 ? QChar(u'a' + i % 26) : QChar(u'X');   // what must not print is told apart
    // Always three pieces. Pieces past the end of the remark are empty.
    const QStringList p = ticket::pedacosObservacao(obs);
    QCOMPARE(p.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(p[i].size(), pedacos[i]);
        // Piece i is obs.mid(52 * i, 52), which is empty when it starts past the end.
        QCOMPARE(p[i], obs.mid(52 * i, 52));
    }
    // printed on rows 19 to 21, the 157th character and later nowhere
    ticket::Matricial m = fixtureMatricial(false, false);
    m.linha[QStringLiteral("OBSERVACAO")] = obs;
    const QStringList linhas = linhasImpressas(ticket::ticketMatricial(m));
    // linhasImpressas counts from 0, so rows 18 to 20 are the 19th to 21st printed lines.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(linhas.value(18 + i), p[i]);
    // For 200 characters, obs.mid(156) is the 44 X's that must not be printed.
    if (tamanho > 156)
        QVERIFY(!linhas.join(QString()).contains(obs.mid(156)));
}

// The gross weight goes on the exit line only when it was captured after the tare.
void TestTickets::entradaESaida_data()
{
    QTest::addColumn<QDateTime>("bruto");
    QTest::addColumn<QDateTime>("tara");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    // The tare at 08:00 goes on the entry line and the gross at 10:00 on the exit line.
    QTest::newRow("tara primeiro") << dt("2026-12-16 10:00:00") << dt("2026-12-16 08:00:00") << "15.000,00" << "40.000,00";
    QTest::newRow("bruto primeiro") << dt("2026-12-16 08:00:00") << dt("2026-12-16 10:00:00") << "40.000,00" << "15.000,00";
    // With equal times the gross weight is not later than the tare, so it stays on the entry line.
    QTest::newRow("mesma hora") << dt("2026-12-16 09:00:00") << dt("2026-12-16 09:00:00") << "40.000,00" << "15.000,00";
}

void TestTickets::entradaESaida()
{
    QFETCH(QDateTime, bruto);
    QFETCH(QDateTime, tara);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    ticket::Dados d = dadosTicket();
    d.linhas[0][QStringLiteral("Data Peso Bruto")] = bruto;
    d.linhas[0][QStringLiteral("Data Tara")] = tara;
    d.dataPesoBrutoLista = bruto;
    d.dataTaraLista = tara;
    ticket::ppReport2 r(d);
    // The PDF's text in reading order, one string per line.
    const QStringList linhas = testpdf::textoCorrido(pdf(r)).split(QLatin1Char('\n'));
    QString linhaEntrada, linhaSaida;
    // If a caption appears on several lines, the last one wins.
    for (const QString& l : linhas) {
        if (l.contains(QStringLiteral("PESO ENTRADA")))
            linhaEntrada = l;
        if (l.contains(QStringLiteral("PESO SAIDA")))
            linhaSaida = l;
    }
    QVERIFY2(linhaEntrada.contains(entrada + QStringLiteral(" KG")), qPrintable(linhaEntrada));
    QVERIFY2(linhaSaida.contains(saida + QStringLiteral(" KG")), qPrintable(linhaSaida));
    // each line carries its own capture's time
    const QDateTime horaEntrada = entrada == QLatin1String("40.000,00") ? bruto : tara;
    QVERIFY2(linhaEntrada.contains(horaEntrada.toString(QStringLiteral("dd/MM/yyyy HH:mm"))), qPrintable(linhaEntrada));
}

// The Spanish tickets hold their captions and values; the seal layout prints one ticket per load
// list, each with its own seals.
void TestTickets::espanholELacres()
{
    ticket::Dados d = dadosTicket();
    {
        // The Spanish layout with captions and values. It has no seal fields.
        ticket::ppReport1 b(d);
        const QString t = testpdf::textoCorrido(pdf(b));
        for (const char* s : {"PESAJES GENERALES", "EMPRESA Transportes Andes", "Nº PESAJE 555", "PRODUCTO Expedição de Carne",
                              "MATRICULA QWE 4R56", "MARCA Scania", "CHOFER Pedro Ñandú", "C.I. 4.567.890-1", "PESO BRUTO 16/12/2026 10:00 40.000,00",
                              "TARA 16/12/2026 08:00 15.000,00", "LIQUIDO 25.000,00", "OBSERVACIONES", "Carga conferida na doca 3"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + QStringLiteral(" missing in\n") + t));
        QVERIFY(!t.contains(QStringLiteral("PRECINTO")));
    }
    // A second row with a different ship seal stands for a second load list.
    QVariantMap segunda = d.linhas[0];
    segunda[QStringLiteral("LACRE_NAVIO")] = QStringLiteral("NAV-999");
    d.linhas.push_back(segunda);
    ticket::ppRLayout_D dd(d);
    const QString arquivo = pdf(dd);
    // One page per row.
    QCOMPARE(testpdf::paginas(arquivo), 2);
    const QString t = testpdf::textoCorrido(arquivo);
    for (const char* s : {"CHAPA QWE 4R56", "CONTENEDOR MSCU1234567", "CHAPA CONTENEDOR / FURGON PR STP 9Z99", "PRECINTO NAVIERA NAV-111",
                          "PRECINTO NAVIERA NAV-999", "PRECINTO FRIGORIFICO FRI-222", "PRECINTO ADUANA ADU-333",
                          "PRECINTO INSPECCION INS-444", "FIRMA DEL CHOFER", "ENCARGADO DE AREA"})
        QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + QStringLiteral(" missing in\n") + t));
    // This layout captions the truck plate as CHAPA, so MATRICULA must not appear.
    QVERIFY(!t.contains(QStringLiteral("MATRICULA")));
    // ppLblUsuario carries d.usuario.
    QCOMPARE(dd.ppLblUsuario, QStringLiteral("operador1"));
}

// A weight typed by hand carries "*" and the legend on the page tickets; a captured one prints as
// before.
void TestTickets::marcaDePesoDigitado()
{
    ticket::Dados d = dadosTicket();
    {
        ticket::ppReport2 c(d);
        const QString t = testpdf::textoCorrido(pdf(c));
        // With no weight typed by hand, neither the star nor the legend appears.
        QVERIFY2(!t.contains(QLatin1Char('*')) && !t.contains(QStringLiteral("digitado")), qPrintable(t));
    }
    // The tare is marked as typed. The gross weight stays captured.
    d.taraDigitado = true;
    {
        ticket::ppReport2 c(d);
        const QString t = testpdf::textoCorrido(pdf(c));
        QVERIFY2(t.contains(QStringLiteral("PESO ENTRADA 15.000,00 KG *")), qPrintable(t));   // the tare came first
        // The exit line carries the gross weight without a star, directly followed by its capture
        // date.
        QVERIFY2(t.contains(QStringLiteral("PESO SAIDA 40.000,00 KG 16")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("TARA 15.000,00 KG *")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("* Peso digitado manualmente, não capturado da balança.")), qPrintable(t));
    }
    {
        ticket::ppReport1 b(d);
        const QString t = testpdf::textoCorrido(pdf(b));
        // The Spanish layout marks the tare after its value.
        QVERIFY2(t.contains(QStringLiteral("TARA 16/12/2026 08:00 15.000,00 *")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("* Peso digitado manualmente, no capturado de la balanza.")), qPrintable(t));
        // The captured gross weight stays without a star.
        QVERIFY2(!t.contains(QStringLiteral("40.000,00 *")), qPrintable(t));
    }
}

QTEST_MAIN(TestTickets)
#include "tst_tickets.moc"
