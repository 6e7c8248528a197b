// The capture rules of the weighing detail window, without a window or a database: the weight
// text file (real files in a temporary folder), the order of captures by the date editors, the
// conference refusals, the load difference, the vehicle tare check, the weight buttons and the
// panels of the layouts.
#include "detail/RegrasCaptura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Two fixed locales for the rows: kBr reads a decimal comma and kC a decimal point, so the same
// line "PB:0123,4kg" is read as 123.4 under kBr and refused under kC.
const QLocale kBr(QStringLiteral("pt_BR"));
const QLocale kC(QLocale::C);
} // namespace

// QtTest runs each private slot once per row of its `_data` slot of the same name, fetching the
// row's columns with QFETCH.
class TestRegrasCaptura : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pesoDaLinha_data();
    void pesoDaLinha();
    void lePesoArquivo_data();
    void lePesoArquivo();
    void mensagensComValores();
    void ordemDasCapturas_data();
    void ordemDasCapturas();
    void conferencia_data();
    void conferencia();
    void diferencaCarga_data();
    void diferencaCarga();
    void checaTara_data();
    void checaTara();
    void botaoPeso_data();
    void botaoPeso();
    void paineisDoLayout_data();
    void paineisDoLayout();

private:
    // The default locale found at start-up, kept so cleanupTestCase can put it back after
    // initTestCase replaces it.
    QLocale saved_;
};

// Runs once before every other slot, so every row of every test sees pt_BR as the default locale
// whatever the machine running the tests is set to.
void TestRegrasCaptura::initTestCase()
{
    // the workstation's settings, for the functions that take the default locale
    saved_ = QLocale();
    QLocale::setDefault(kBr);
}

void TestRegrasCaptura::cleanupTestCase()
{
    // Restores the locale saved by initTestCase once all slots have run, so the process default is
    // left as it was found.
    QLocale::setDefault(saved_);
}

// The rows trace which characters of a line are read. "12345678" gives 123456 (its first six) and
// "123456789" gives 456789 (fourth to ninth). "   PB:012345kg   " gives 12345 because the blanks
// are trimmed before counting, leaving the 11 characters of "PB:012345kg". "PESO 12345" is refused
// because its fourth to ninth characters, "O 1234", are not a number.
void TestRegrasCaptura::pesoDaLinha_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<double>("peso");
    QTest::newRow("6 caracteres") << "012345" << kBr << true << 12345.0;
    QTest::newRow("8 caracteres: os 6 primeiros") << "12345678" << kBr << true << 123456.0;
    QTest::newRow("9 caracteres: do 4 ao 9") << "123456789" << kBr << true << 456789.0;
    QTest::newRow("moldura do indicador") << "PB:012345kg" << kBr << true << 12345.0;
    QTest::newRow("brancos em volta antes de contar") << "   PB:012345kg   " << kBr << true << 12345.0;
    QTest::newRow("curta com brancos") << "  1234  " << kBr << true << 1234.0;
    QTest::newRow("vírgula decimal em pt_BR") << "PB:0123,4kg" << kBr << true << 123.4;
    QTest::newRow("vírgula decimal fora de pt_BR") << "PB:0123,4kg" << kC << false << 0.0;
    QTest::newRow("ponto decimal em C") << "0123.4" << kC << true << 123.4;
    QTest::newRow("texto") << "ERRO" << kBr << false << 0.0;
    QTest::newRow("moldura sem número na posição") << "PESO 12345" << kBr << false << 0.0;
    QTest::newRow("vazia") << "" << kBr << false << 0.0;
}

void TestRegrasCaptura::pesoDaLinha()
{
    QFETCH(QString, linha);
    QFETCH(QLocale, locale);
    QFETCH(bool, numero);
    QFETCH(double, peso);
    // An empty optional means the line held no readable number; `numero` states whether a value is
    // expected at all.
    const std::optional<double> lido = captura::pesoDaLinha(linha, locale);
    QCOMPARE(lido.has_value(), numero);
    // The weight is compared only when a value is expected, since dereferencing an empty optional
    // is undefined.
    if (numero)
        QCOMPARE(*lido, peso);
}

// What is at the path before the read: nothing, a file with these bytes, or a folder.
enum class Existe { Nada, Arquivo, Pasta };
// Registers Existe with the meta-type system so it can be a QTest column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Existe)

void TestRegrasCaptura::lePesoArquivo_data()
{
    using A = captura::Arquivo;
    // `situacao` holds the captura::Arquivo value as an int, and `ficaNoDisco` states whether the
    // path still exists after the read. Every row that writes a file expects it gone afterwards,
    // while the folder row expects the folder to remain.
    QTest::addColumn<Existe>("existe");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<double>("peso");
    QTest::addColumn<bool>("ficaNoDisco");
    QTest::newRow("não existe") << Existe::Nada << QByteArray() << int(A::NaoEncontrado) << 0.0 << false;
    QTest::newRow("uma pasta com o nome") << Existe::Pasta << QByteArray() << int(A::NaoEncontrado) << 0.0 << true;
    // Only the first line counts: the "999999" on the second line is ignored, and the Windows line
    // ending does not prevent the read.
    QTest::newRow("primeira linha, fim de linha Windows") << Existe::Arquivo << QByteArray("PB:012345kg\r\n999999\r\n")
                                                          << int(A::Lido) << 12345.0 << false;
    QTest::newRow("sem fim de linha") << Existe::Arquivo << QByteArray("  4321,5") << int(A::Lido) << 4321.5 << false;
    QTest::newRow("lixo") << Existe::Arquivo << QByteArray("\x01\x02xyz\n") << int(A::Falhou) << 0.0 << false;
    QTest::newRow("vazio") << Existe::Arquivo << QByteArray() << int(A::Falhou) << 0.0 << false;
    // An empty first line makes the read fail even though the next line holds a valid number, so
    // the reader does not search beyond the first line.
    QTest::newRow("número só na segunda linha") << Existe::Arquivo << QByteArray("\n012345\n") << int(A::Falhou) << 0.0
                                                << false;
}

void TestRegrasCaptura::lePesoArquivo()
{
    QFETCH(Existe, existe);
    QFETCH(QByteArray, conteudo);
    QFETCH(int, situacao);
    QFETCH(double, peso);
    QFETCH(bool, ficaNoDisco);
    // A fresh temporary folder for each row, removed with its contents when `dir` goes out of
    // scope, so rows never see each other's files.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caminho = dir.filePath(QStringLiteral("peso.txt"));
    if (existe == Existe::Pasta) {
        // A folder named like the weight file must be reported as NaoEncontrado and left in place.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("peso.txt")));
    } else if (existe == Existe::Arquivo) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Comparing the byte count confirms the whole content was written before the read. The
        // empty row still creates a file, of zero bytes.
        QCOMPARE(f.write(conteudo), conteudo.size());
    }

    // kBr is passed explicitly so the row "  4321,5" is read with the decimal comma as 4321.5.
    const captura::PesoArquivo r = captura::lePesoArquivo(caminho, kBr);
    QCOMPARE(int(r.situacao), situacao);
    QCOMPARE(r.peso, peso);
    // Checks the path after the read, which tells whether the reader removed the file.
    QCOMPARE(QFileInfo::exists(caminho), ficaNoDisco);
}

// The expected texts keep "%1" literally, both in the path and in the category name, so the
// inserted values must not be expanded again as place-holders. Both messages keep their exact
// trailing text, including the final space of the first message.
void TestRegrasCaptura::mensagensComValores()
{
    // a path with a place-holder of its own is written as it stands
    QCOMPARE(captura::mensagemArquivoNaoEncontrado(QStringLiteral("/var/balanca/peso%1.txt")),
             QStringLiteral("Arquivo /var/balanca/peso%1.txt não encontrado! Verifique se o nome do arquivo está correto "
                            "nas Configurações do Sistema! "));
    // the category's id arrives as the numeric column's double
    QCOMPARE(captura::mensagemSemPermissaoEstorno(QVariant(3.0), QStringLiteral("Expedição")),
             QStringLiteral("Atenção! Operação não permitida, usuário sem permissão de estorno na Categoria de Pesagem "
                            "3-Expedição"));
    // The id may also arrive as a string: "12" appears as written, just as the double 3.0 appears
    // as "3".
    QCOMPARE(captura::mensagemSemPermissaoEstorno(QVariant(QStringLiteral("12")), QStringLiteral("%1 Recepção")),
             QStringLiteral("Atenção! Operação não permitida, usuário sem permissão de estorno na Categoria de Pesagem "
                            "12-%1 Recepção"));
}

// A null QDateTime means that weight was not captured. The rows show gross refused when the tare
// is later or is the only one, tare refused when the gross is later or is the only one, and both
// allowed when equal or both empty.
void TestRegrasCaptura::ordemDasCapturas_data()
{
    // Both times fall on the same day, an hour and a half apart, so the rows differ only in their
    // order.
    const QDateTime cedo(QDate(2026, 3, 5), QTime(8, 0));
    const QDateTime tarde(QDate(2026, 3, 5), QTime(9, 30));
    QTest::addColumn<QDateTime>("tara");
    QTest::addColumn<QDateTime>("bruto");
    QTest::addColumn<bool>("podeBruto");
    QTest::addColumn<bool>("podeTara");
    QTest::newRow("os dois vazios") << QDateTime() << QDateTime() << true << true;
    QTest::newRow("tara depois do bruto") << tarde << cedo << false << true;
    QTest::newRow("bruto depois da tara") << cedo << tarde << true << false;
    QTest::newRow("mesma data") << cedo << cedo << true << true;
    QTest::newRow("só a tara") << cedo << QDateTime() << false << true;
    QTest::newRow("só o bruto") << QDateTime() << cedo << true << false;
    // A very old but valid time still counts as a captured gross, unlike the null QDateTime.
    QTest::newRow("bruto muito antigo, tara vazia") << QDateTime() << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << true
                                                    << false;
}

void TestRegrasCaptura::ordemDasCapturas()
{
    QFETCH(QDateTime, tara);
    QFETCH(QDateTime, bruto);
    QFETCH(bool, podeBruto);
    QFETCH(bool, podeTara);
    QCOMPARE(captura::podeCapturarBruto(tara, bruto), podeBruto);
    QCOMPARE(captura::podeCapturarTara(tara, bruto), podeTara);
}

// A weight of zero counts as not captured, and each refusal text ends with a space. With any gross
// present, the tare is refused with `brutoCapturado`, which takes precedence over the
// tare-not-captured text.
void TestRegrasCaptura::conferencia_data()
{
    const QString brutoNaoCapturado =
        QStringLiteral("Não é possível conferir o Peso Bruto, pois o mesmo ainda não foi capturado! Verifique! ");
    const QString brutoCapturado =
        QStringLiteral("Não é possível conferir a Tara pois o Peso Bruto já foi capturado! Verifique! ");
    const QString taraNaoCapturada =
        QStringLiteral("Não é possível conferir a Tara pois a mesma ainda não foi capturada! Verifique! ");
    QTest::addColumn<double>("bruto");
    QTest::addColumn<double>("tara");
    QTest::addColumn<QString>("recusaBruto");   // empty: allowed
    QTest::addColumn<QString>("recusaTara");
    QTest::newRow("nada capturado") << 0.0 << 0.0 << brutoNaoCapturado << taraNaoCapturada;
    QTest::newRow("só o bruto: o bruto vem antes da tara zero") << 40000.0 << 0.0 << QString() << brutoCapturado;
    QTest::newRow("só a tara") << 0.0 << 14000.0 << brutoNaoCapturado << QString();
    QTest::newRow("os dois") << 40000.0 << 14000.0 << QString() << brutoCapturado;
}

void TestRegrasCaptura::conferencia()
{
    QFETCH(double, bruto);
    QFETCH(double, tara);
    QFETCH(QString, recusaBruto);
    QFETCH(QString, recusaTara);
    // `value_or(QString())` turns "no refusal" into an empty string, which the rows use to mean
    // allowed.
    QCOMPARE(captura::recusaConferenciaBruto(bruto).value_or(QString()), recusaBruto);
    QCOMPARE(captura::recusaConferenciaTara(bruto, tara).value_or(QString()), recusaTara);
}

// The rows imply diferenca = liquido − expedido, outside when it exceeds maximo or falls below
// −minimo, with the limits themselves inside. For example, 26500 − 25000 = 1500, which equals
// maximo, so it is inside. When present, the fleet limits take the place of the general ones in
// both directions.
void TestRegrasCaptura::diferencaCarga_data()
{
    QTest::addColumn<double>("liquido");
    QTest::addColumn<double>("expedido");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<bool>("comFrota");
    QTest::addColumn<double>("maximoFrota");
    QTest::addColumn<double>("minimoFrota");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<bool>("fora");
    QTest::newRow("2000 acima, máximo 1500") << 27000.0 << 25000.0 << 1500.0 << 1500.0 << false << 0.0 << 0.0 << 2000.0
                                              << true;
    QTest::newRow("1000 abaixo, mínimo 1500") << 24000.0 << 25000.0 << 1500.0 << 1500.0 << false << 0.0 << 0.0 << -1000.0
                                               << false;
    QTest::newRow("2000 abaixo, mínimo 1500") << 23000.0 << 25000.0 << 3000.0 << 1500.0 << false << 0.0 << 0.0 << -2000.0
                                               << true;
    QTest::newRow("no máximo") << 26500.0 << 25000.0 << 1500.0 << 0.0 << false << 0.0 << 0.0 << 1500.0 << false;
    QTest::newRow("no mínimo") << 23500.0 << 25000.0 << 0.0 << 1500.0 << false << 0.0 << 0.0 << -1500.0 << false;
    QTest::newRow("a frota permite mais") << 27000.0 << 25000.0 << 1500.0 << 1500.0 << true << 2500.0 << 500.0 << 2000.0
                                          << false;
    // With the fleet's minimum of 500, −1000 is outside even though the general minimum of 3000
    // would allow it.
    QTest::newRow("a frota permite menos") << 24000.0 << 25000.0 << 3000.0 << 3000.0 << true << 3000.0 << 500.0
                                           << -1000.0 << true;
}

void TestRegrasCaptura::diferencaCarga()
{
    QFETCH(double, liquido);
    QFETCH(double, expedido);
    QFETCH(double, maximo);
    QFETCH(double, minimo);
    QFETCH(bool, comFrota);
    QFETCH(double, maximoFrota);
    QFETCH(double, minimoFrota);
    QFETCH(double, diferenca);
    QFETCH(bool, fora);
    // Left empty when the row has no fleet, in which case its two fleet columns are ignored.
    std::optional<captura::Limites> frota;
    if (comFrota)
        frota = captura::Limites{maximoFrota, minimoFrota};
    const captura::DiferencaCarga r = captura::diferencaCarga(liquido, expedido, {maximo, minimo}, frota);
    // The expected amount is the shipped amount passed in, returned unchanged.
    QCOMPARE(r.esperado, expedido);
    QCOMPARE(r.diferenca, diferenca);
    QCOMPARE(r.foraDosLimites, fora);
}

// With 5% of a 10000 vehicle the bounds are 9500 and 10500, and reaching a bound exactly is still
// Dentro. The difference is the distance from the vehicle tare either way (600 for both 9400 and
// 10600). The limit is 0 and the message empty when Dentro.
void TestRegrasCaptura::checaTara_data()
{
    using R = captura::ChecagemTara::Resultado;
    QTest::addColumn<double>("veiculo");
    QTest::addColumn<double>("tara");
    QTest::addColumn<double>("percentual");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<double>("limite");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("9400: menor") << 10000.0 << 9400.0 << 5.0 << int(R::Menor) << 9500.0 << 600.0
                                 << "A tara pesada está menor do que a permitida(9500), deve-se justificar!";
    QTest::newRow("9500: no limite") << 10000.0 << 9500.0 << 5.0 << int(R::Dentro) << 0.0 << 500.0 << QString();
    QTest::newRow("10400: dentro") << 10000.0 << 10400.0 << 5.0 << int(R::Dentro) << 0.0 << 400.0 << QString();
    QTest::newRow("10600: maior") << 10000.0 << 10600.0 << 5.0 << int(R::Maior) << 10500.0 << 600.0
                                  << "A tara pesada está maior do que a permitida(10500), deve-se justificar!";
    // 10001 × 0.95 = 9500.95, written with a decimal comma in the message because kBr is passed.
    QTest::newRow("limite com decimais") << 10001.0 << 9000.0 << 5.0 << int(R::Menor) << 9500.95 << 1001.0
                                         << "A tara pesada está menor do que a permitida(9500,95), deve-se justificar!";
    // 10000 − 9400.123449 = 599.876551, expected as 599.8766, so the difference is taken at four
    // decimal places.
    QTest::newRow("quatro casas") << 10000.0 << 9400.123449 << 5.0 << int(R::Menor) << 9500.0 << 599.8766
                                  << "A tara pesada está menor do que a permitida(9500), deve-se justificar!";
    // A gap of 0.00004 vanishes at four decimals, so even a zero tolerance leaves the reading
    // Dentro with a difference of 0.
    QTest::newRow("abaixo da quarta casa, sem tolerância") << 10000.0 << 9999.99996 << 0.0 << int(R::Dentro) << 0.0
                                                            << 0.0 << QString();
}

void TestRegrasCaptura::checaTara()
{
    QFETCH(double, veiculo);
    QFETCH(double, tara);
    QFETCH(double, percentual);
    QFETCH(int, resultado);
    QFETCH(double, limite);
    QFETCH(double, diferenca);
    QFETCH(QString, mensagem);
    // kBr supplies the decimal comma seen in the expected messages.
    const captura::ChecagemTara r = captura::checaTara(veiculo, tara, percentual, kBr);
    QCOMPARE(int(r.resultado), resultado);
    QCOMPARE(r.limite, limite);
    QCOMPARE(r.diferenca, diferenca);
    QCOMPARE(r.mensagem, mensagem);
}

// A value of 0 counts as absent. When `consultaEdit` is true, a disabled edit makes the button
// read again even with a value present. When it is false, the value alone decides between reading
// and reversal. The rows pair glyph 0 with the gross read, 1 with the tare read and 2 with
// reversal, and the edit is enabled after a read and disabled after a reversal.
void TestRegrasCaptura::botaoPeso_data()
{
    QTest::addColumn<bool>("tara");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("editHabilitado");
    QTest::addColumn<bool>("consultaEdit");
    QTest::addColumn<QString>("dica");
    QTest::addColumn<int>("glifo");
    QTest::addColumn<bool>("editDepois");
    QTest::newRow("bruto vazio") << false << 0.0 << true << true << "Ler o peso bruto" << 0 << true;
    QTest::newRow("bruto presente, edit habilitado") << false << 40000.0 << true << true << "Estornar Peso Bruto" << 2
                                                     << false;
    QTest::newRow("bruto presente, edit desabilitado") << false << 40000.0 << false << true << "Ler o peso bruto" << 0
                                                       << true;
    QTest::newRow("os dois: bruto presente, edit desabilitado") << false << 40000.0 << false << false
                                                                << "Estornar Peso Bruto" << 2 << false;
    QTest::newRow("os dois: bruto vazio, edit desabilitado") << false << 0.0 << false << false << "Ler o peso bruto" << 0
                                                             << true;
    QTest::newRow("tara vazia") << true << 0.0 << false << true << "Ler a tara" << 1 << true;
    QTest::newRow("tara presente, edit habilitado") << true << 14000.0 << true << true << "Estornar Tara" << 2 << false;
    QTest::newRow("tara presente, edit desabilitado") << true << 14000.0 << false << true << "Ler a tara" << 1 << true;
    QTest::newRow("os dois: tara presente") << true << 14000.0 << false << false << "Estornar Tara" << 2 << false;
}

void TestRegrasCaptura::botaoPeso()
{
    QFETCH(bool, tara);
    QFETCH(double, valor);
    QFETCH(bool, editHabilitado);
    QFETCH(bool, consultaEdit);
    QFETCH(QString, dica);
    QFETCH(int, glifo);
    QFETCH(bool, editDepois);
    // The second argument is the weight shown; the last two decide whether the edit's current
    // state is taken into account.
    const captura::BotaoPeso b = captura::botaoPeso(tara, valor, editHabilitado, consultaEdit);
    QCOMPARE(b.dica, dica);
    QCOMPARE(b.glifo, glifo);
    QCOMPARE(b.editHabilitado, editDepois);
}

void TestRegrasCaptura::paineisDoLayout_data()
{
    // paineis: PnlDetalhes, pnlDadosAdicionais, pnlDadosClassificacaoGraos, pnlDocumentoControle,
    // PnlTaraVeiculo; '1' shown, '0' hidden, '-' unchanged
    QTest::addColumn<QString>("layout");
    // The three flags are ints. Layout D with any flag, an unknown name, an empty name or the
    // lower-case "layout_a" leaves all five panels unchanged, so the name must match exactly. The
    // vehicle-tare panel follows `cf` in every row that changes panels.
    QTest::addColumn<int>("graos");
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("cf");
    QTest::addColumn<QString>("paineis");
    QTest::newRow("B, sem flags") << "LAYOUT_B" << 0 << 0 << 1 << "11--1";
    QTest::newRow("C, sem flags, sem conferência") << "LAYOUT_C" << 0 << 0 << 0 << "11--0";
    QTest::newRow("D, sem flags") << "LAYOUT_D" << 0 << 0 << 1 << "11--1";
    QTest::newRow("A, sem flags, com conferência") << "LAYOUT_A" << 0 << 0 << 1 << "10--1";
    QTest::newRow("A, sem flags, sem conferência") << "LAYOUT_A" << 0 << 0 << 0 << "00--0";
    QTest::newRow("B, grãos") << "LAYOUT_B" << 1 << 0 << 0 << "111-0";
    // In layout A a single flag keeps the additional-data panel hidden, and only both flags
    // together show it.
    QTest::newRow("A, grãos: adicionais escondido") << "LAYOUT_A" << 1 << 0 << 1 << "101-1";
    QTest::newRow("C, documento") << "LAYOUT_C" << 0 << 1 << 0 << "11-10";
    QTest::newRow("A, documento: adicionais escondido") << "LAYOUT_A" << 0 << 1 << 0 << "10-10";
    QTest::newRow("A, os dois: adicionais visível") << "LAYOUT_A" << 1 << 1 << 0 << "11110";
    QTest::newRow("B, os dois") << "LAYOUT_B" << 1 << 1 << 1 << "11111";
    QTest::newRow("D, grãos: nada muda") << "LAYOUT_D" << 1 << 0 << 1 << "-----";
    QTest::newRow("D, documento: nada muda") << "LAYOUT_D" << 0 << 1 << 1 << "-----";
    QTest::newRow("D, os dois: nada muda") << "LAYOUT_D" << 1 << 1 << 1 << "-----";
    QTest::newRow("layout desconhecido") << "LAYOUT_E" << 0 << 0 << 1 << "-----";
    QTest::newRow("sem layout") << "" << 0 << 0 << 1 << "-----";
    QTest::newRow("em minúsculas") << "layout_a" << 0 << 0 << 1 << "-----";
}

void TestRegrasCaptura::paineisDoLayout()
{
    QFETCH(QString, layout);
    QFETCH(int, graos);
    QFETCH(int, doc);
    QFETCH(int, cf);
    QFETCH(QString, paineis);
    const captura::Paineis p = captura::paineisDoLayout(layout, graos, doc, cf);
    QString obtido;
    // Each optional becomes '-', '1' or '0', so one string compare covers all five panels and a
    // failure shows which one differs.
    for (const std::optional<bool>& painel : {p.detalhes, p.adicionais, p.graos, p.documento, p.taraVeiculo})
        obtido += !painel ? QLatin1Char('-') : *painel ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(obtido, paineis);
}

// Generates a main that creates a QCoreApplication only, as no window is involved.
QTEST_GUILESS_MAIN(TestRegrasCaptura)
#include "tst_regrascaptura.moc"
