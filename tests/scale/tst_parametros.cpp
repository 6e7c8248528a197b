// Loading a station's scale parameters: the fall-back order per column, the item selection,
// the reset values and the port write-back, on fixture rows, as the operator.
#include "scale/Rotinas.h"
#include "support/TestDb.h"

#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QtTest>

using scale::TParametrizacaoPeriferico;

// Every slot reads through one database that is seeded once in initTestCase, and every load goes
// through the operator's connection. Only portWriteBack also uses an administrator connection.
class TestParametros : public QObject {
    Q_OBJECT
private slots:
    // Seeds stations EST-A to EST-E for company 1 only, so company 2 has no rows at all. EST-A has
    // a default item (10) whose port is null and a non-default item (11) with a device path and
    // TCP port 70000. The other stations each cover one selection case: no items, an item without
    // a scale model, two default items, and only a non-default item.
    void initTestCase();
    void cleanupTestCase();
    void statementShape();
    void fallBacks_data();
    void fallBacks();
    void itemSelection_data();
    void itemSelection();
    void twoDefaultItemsTakeTheFirstRow();
    void notConfigured();
    void portWriteBack();

private:
    // An item of 0 takes the default-item path, and any other value loads that item by its id.
    TParametrizacaoPeriferico carrega(const QString& estacao, int empresa, int item = 0);

    // Owns the seeded database. operador_ is a connection made from it, so it is reset first in
    // cleanupTestCase.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> operador_;
};

void TestParametros::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1), (2, 'Dois', 1);
        INSERT INTO valmo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso,
                                       posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
             VALUES (1, 'Toledo', 't', 1, 4, 9), (2, 'Generico', NULL, NULL, NULL, NULL);

        -- A: item 10 (default) over a station row; item 11 another item
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, porta,
                bits_segundos, caracter_estab, caracter_zerada, paridade, controle_fluxo, sleep, variacao_verificacao_peso,
                bits_parada, utiliza_estabilizacao_balancao, mascara_string_peso, inicio_string, fim_string,
                porta_leitor, tipo_leitor, bits_parada_leitor, equip_clas_bits_parada, equip_clas_inicio_lombo,
                usa_spool_impressao_etiqueta, porta_impressora_1, terminal_dif)
             VALUES (1, 'EST-A', 1, 'modelo da estação', 'com2',
                2400, 'ES', 'MZ', 'ímPar', 'xon/xoff', 150, 12.6,
                1.5, 0, '###,##0', 2, 13,
                'com5', 'RFID', 2, 1.6, 40000,
                1, 'LPT1', 3);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao,
                porta, bits_segundos, paridade, controle_fluxo, tamanho_buffer, forma_envio_peso, comunicacao, ip, ip_porta,
                detectar_porta_serial, mascara_string_peso, utiliza_estabilizacao_balanca)
             VALUES (10, 1, 1, 1, NULL, 9600, NULL, 'Hardware', NULL, NULL, 'I', '10.0.0.5', 40000, 1, NULL, NULL),
                    (11, 1, 2, 0, '/dev/ttyUSB0', NULL, 'PAR', NULL, 7, 3, 'S', NULL, 70000, 0, '0.00', 0);

        -- B: a station without items
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, paridade, porta)
             VALUES (2, 'EST-B', 1, 'lider', NULL, 'COM4');

        -- C: an item without a scale model, parity without its accent
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, paridade)
             VALUES (3, 'EST-C', 1, 'Filizola', 'IMPAR');
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, ip_porta)
             VALUES (30, 3, NULL, -5);

        -- D: two default items
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (4, 'EST-D', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta)
             VALUES (40, 4, 1, 'COM1'), (41, 4, 1, 'COM2');

        -- E: only a non-default item
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) VALUES (5, 'EST-E', 1);
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta)
             VALUES (50, 5, 0, 'COM9');
    )SQL"));
    operador_ = db_->connect(testdb::operatorUser());
}

void TestParametros::cleanupTestCase()
{
    operador_.reset();
    db_.reset();
}

TParametrizacaoPeriferico TestParametros::carrega(const QString& estacao, int empresa, int item)
{
    TParametrizacaoPeriferico p;
    // Pre-fills a field so that notConfigured can show that a failed load clears the record
    // instead of leaving old text behind.
    p.Balanca = QStringLiteral("left over from before");
    if (item == 0)
        scale::carregaParametrosBalanca(*operador_, empresa, estacao, p);
    else
        scale::carregaParametrosBalancaItem(*operador_, empresa, estacao, item, p);
    return p;
}

void TestParametros::statementShape()
{
    // With item 0 the statement takes the default item. The first line carries the marker comment.
    const QStringList padrao = scale::sqlCarregaParametros(0);
    QCOMPARE(padrao.first(), QStringLiteral("SELECT /*ROTINASBALANCA*/"));
    const QString sql = padrao.join(QLatin1Char('\n'));
    QVERIFY(sql.contains(QLatin1String("P.ESTACAO = :NOME_ESTACAO")));
    QVERIFY(sql.contains(QLatin1String("P.CODIGO_EMPRESA = :CODIGO_EMPRESA")));
    // The self-comparison keeps :ITEM_BALANCA named in the default form as well, so both forms
    // bind the same three parameters. twoDefaultItemsTakeTheFirstRow binds it with 0.
    QVERIFY(padrao.last().contains(QLatin1String("COALESCE(PBI.PADRAO, 1) = 1 AND :ITEM_BALANCA = :ITEM_BALANCA")));
    // Any nonzero item swaps the default filter for a match on the item's id.
    QVERIFY(scale::sqlCarregaParametros(7).last().contains(QLatin1String("PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA")));
}

void TestParametros::fallBacks_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");

    // Each row names the station, the item (0 for the default), the field as valorCampoParametro
    // knows it, and its expected text.
    auto row = [](const char* name, const char* estacao, int item, const char* campo, const QString& valor) {
        QTest::newRow(name) << QString::fromLatin1(estacao) << item << QString::fromLatin1(campo) << valor;
    };
    // Item 10 has a null port, so the station's 'com2' is used and upper-cased to COM2.
    row("item port null: the station's lower-case port, upper-cased", "EST-A", 0, "PortaComunicacao", "COM2");
    row("item value wins over the station's", "EST-A", 0, "BitsSegundos", "9600");
    row("station value when the item is null", "EST-A", 0, "TempoEspera", "150");
    row("station mask when the item's is null", "EST-A", 0, "MascaraStringPeso", "###,##0");
    row("item mask wins", "EST-A", 11, "MascaraStringPeso", "0.00");
    row("scale model name, upper-cased", "EST-A", 0, "Balanca", "TOLEDO");
    row("scale model routine, upper-cased", "EST-A", 0, "TipoRotinaBalanca", "T");
    row("routine of a model without one is G", "EST-A", 11, "TipoRotinaBalanca", "G");
    row("item without model: the station's model text", "EST-C", 0, "Balanca", "FILIZOLA");
    row("item without model: routine G", "EST-C", 0, "TipoRotinaBalanca", "G");
    // The station stores 'ES' and 'MZ', and only the first character of each is kept.
    row("stability character: the first one only", "EST-A", 0, "CaracterEstab", "E");
    row("oscillation character: the first one only", "EST-A", 0, "CaracterOsc", "M");
    // 'ímPar' maps to ppImpar whatever its case. EST-C's unaccented 'IMPAR' falls through to
    // ppEspaco, the same as a null parity.
    row("parity with the accent in mixed case", "EST-A", 0, "Paridade", "ppImpar");
    row("parity of the item", "EST-A", 11, "Paridade", "ppPar");
    row("parity without the accent", "EST-C", 0, "Paridade", "ppEspaco");
    row("parity null", "EST-B", 0, "Paridade", "ppEspaco");
    row("flow control of the item", "EST-A", 0, "ControleFluxo", "cfHardware");
    row("flow control text not among the three", "EST-A", 11, "ControleFluxo", "cfNenhum");
    // The station stores 12.6, which becomes 13.
    row("tolerance read as a whole number of kilograms", "EST-A", 0, "VariacaoVerificacaoPeso", "13");
    row("stop bits 1.5", "EST-A", 0, "BitsParada", "1.5");
    row("item, then model: model", "EST-A", 0, "FormaEnvioPeso", "1");
    row("item, then model: item", "EST-A", 11, "FormaEnvioPeso", "3");
    row("item, then model: model's sequence position", "EST-A", 0, "PosicaoInicioIndicadorPesagem", "4");
    row("buffer size null is 0", "EST-A", 0, "TamanhoBuffer", "0");
    row("buffer size of the item", "EST-A", 11, "TamanhoBuffer", "7");
    row("item only: link", "EST-A", 0, "balancaComunicacao", "I");
    row("item only: address", "EST-A", 0, "balancaIP", "10.0.0.5");
    // 40000 fits in a TCP port. Item 11's 70000 and EST-C's -5 both come out as 0.
    row("TCP port 40000 is held whole", "EST-A", 0, "balancaIpPorta", "40000");
    row("TCP port beyond 65535 is no port", "EST-A", 11, "balancaIpPorta", "0");
    row("negative TCP port is no port", "EST-C", 0, "balancaIpPorta", "0");
    row("item only: detection", "EST-A", 0, "detectar_porta_serial", "1");
    row("item only: id", "EST-A", 0, "id_parametro_balanca_item", "10");
    row("station only: id", "EST-A", 0, "id_parametro_balanca", "1");
    row("station only: big-scale stability", "EST-A", 0, "UtilizaEstabilizacaoBalancao", "0");
    // Item 10 and the station both leave this null, so the value defaults to 1. Item 11 stores 0
    // and gets 0.
    row("stability null on both rows defaults to 1", "EST-A", 0, "UtilizaEstabilizacaoBalanca", "1");
    row("stability of the item", "EST-A", 11, "UtilizaEstabilizacaoBalanca", "0");
    row("start character code", "EST-A", 0, "CaracterInicio", "2");
    row("reader port upper-cased", "EST-A", 0, "PortaComunicacaoLeitor", "COM5");
    row("a device path keeps its case", "EST-A", 11, "PortaComunicacao", "/dev/ttyUSB0");
    row("reader text as stored", "EST-A", 0, "TipoLeitor", "RFID");
    // A stored 1.6 becomes 2.
    row("classification stop bits read as a whole number", "EST-A", 0, "EquipClasBitsParada", "2");
    // 40000 does not fit in a signed 16-bit value. Keeping the low 16 bits gives 40000 - 65536 =
    // -25536.
    row("16-bit field keeps its low 16 bits", "EST-A", 0, "PosicaoInicialLombo", "-25536");
    row("true when 1", "EST-A", 0, "UsaSpoolImpressaoEtiqueta", "1");
    row("printer port as stored", "EST-A", 0, "portaImpressora1", "LPT1");
    // EST-B has no item row, so every item-only field takes its reset value and the station
    // columns fill the rest.
    row("station without items: item id 0", "EST-B", 0, "id_parametro_balanca_item", "0");
    row("station without items: buffer size 0", "EST-B", 0, "TamanhoBuffer", "0");
    row("station without items: routine G", "EST-B", 0, "TipoRotinaBalanca", "G");
    row("station without items: station model text", "EST-B", 0, "Balanca", "LIDER");
    row("station without items: station port", "EST-B", 0, "PortaComunicacao", "COM4");
    row("station without items: no link", "EST-B", 0, "balancaComunicacao", "");
}

void TestParametros::fallBacks()
{
    QFETCH(QString, estacao);
    QFETCH(int, item);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    // The fixture rows all belong to company 1.
    const TParametrizacaoPeriferico p = carrega(estacao, 1, item);
    QVERIFY(p.Parametrizado);
    // valorCampoParametro turns the named field into text, which lets one table compare fields of
    // different types.
    QCOMPARE(scale::valorCampoParametro(p, campo), valor);
}

void TestParametros::itemSelection_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("parametrizado");
    // A double, because id_parametro_balanca_item is compared as a double.
    QTest::addColumn<double>("id");

    QTest::newRow("default item") << "EST-A" << 0 << true << 10.0;
    QTest::newRow("a chosen item") << "EST-A" << 11 << true << 11.0;
    // Item 30 belongs to EST-C, so asking for it under EST-A finds no row and leaves the record
    // unconfigured.
    QTest::newRow("an item of another station") << "EST-A" << 30 << false << 0.0;
    // Item 30's PADRAO is null, and the COALESCE(PBI.PADRAO, 1) in the statement counts it as
    // default.
    QTest::newRow("PADRAO null counts as default") << "EST-C" << 0 << true << 30.0;
    // EST-E's only item has PADRAO 0, so the default path finds nothing, but its id still loads
    // it.
    QTest::newRow("only a non-default item: nothing") << "EST-E" << 0 << false << 0.0;
    QTest::newRow("the non-default item by its id") << "EST-E" << 50 << true << 50.0;
    // The seeded name is 'EST-A', and lower case matches nothing.
    QTest::newRow("station names are exact") << "est-a" << 0 << false << 0.0;
}

void TestParametros::itemSelection()
{
    QFETCH(QString, estacao);
    QFETCH(int, item);
    QFETCH(bool, parametrizado);
    QFETCH(double, id);
    const TParametrizacaoPeriferico p = carrega(estacao, 1, item);
    QCOMPARE(p.Parametrizado, parametrizado);
    QCOMPARE(p.id_parametro_balanca_item, id);
}

void TestParametros::twoDefaultItemsTakeTheFirstRow()
{
    // Runs the loader's own statement by hand to show that EST-D's two default items both come
    // back.
    data::Query q(*operador_);
    q.setLines(scale::sqlCarregaParametros(0));
    q.setParam(QStringLiteral("NOME_ESTACAO"), QStringLiteral("EST-D"));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), 1);
    q.setParam(QStringLiteral("ITEM_BALANCA"), 0);
    q.open();
    QCOMPARE(q.rowCount(), 2);
    const TParametrizacaoPeriferico p = carrega(QStringLiteral("EST-D"), 1);
    // The loader must keep the item of the first row the query returns, whichever of 40 and 41
    // that is.
    QCOMPARE(p.id_parametro_balanca_item, q.value(0, q.fieldIndex(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))).toDouble());
}

void TestParametros::notConfigured()
{
    // EST-A is seeded for company 1 only, so company 2 finds no row.
    const TParametrizacaoPeriferico p = carrega(QStringLiteral("EST-A"), 2);
    QVERIFY(!p.Parametrizado);
    // The reset values are 1 for both stability flags, empty strings and a TCP port of 0.
    QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1);
    QCOMPARE(p.UtilizaEstabilizacaoBalancao, 1);
    QCOMPARE(p.Balanca, QString());   // what was in the record before is gone
    QCOMPARE(p.PortaComunicacao, QString());
    QCOMPARE(p.balancaIpPorta, 0);
}

void TestParametros::portWriteBack()
{
    // Loading item 11 sets the item id that the write-back later targets.
    TParametrizacaoPeriferico p = carrega(QStringLiteral("EST-A"), 1, 11);
    const QString antes = p.PortaComunicacao;
    // at an operator's station the port found is not stored, and that is no error
    QVERIFY(!scale::gravaPortaSerialParametro(*operador_, p, QStringLiteral("COM4")));
    QCOMPARE(carrega(QStringLiteral("EST-A"), 1, 11).PortaComunicacao, antes);
    // The same call through an administrator connection stores the port and returns true.
    auto tecnico = db_->connect(testdb::adminUser());
    QVERIFY(scale::gravaPortaSerialParametro(*tecnico, p, QStringLiteral("COM4")));
    QCOMPARE(carrega(QStringLiteral("EST-A"), 1, 11).PortaComunicacao, QStringLiteral("COM4"));
    // a blank name writes nothing
    QVERIFY(!scale::gravaPortaSerialParametro(*tecnico, p, QStringLiteral("   ")));
    QCOMPARE(carrega(QStringLiteral("EST-A"), 1, 11).PortaComunicacao, QStringLiteral("COM4"));
    // an item that does not exist is the server's error
    p.id_parametro_balanca_item = 999;
    QVERIFY_THROWS_EXCEPTION(data::DbError, scale::gravaPortaSerialParametro(*tecnico, p, QStringLiteral("COM3")));
}

QTEST_GUILESS_MAIN(TestParametros)
#include "tst_parametros.moc"
