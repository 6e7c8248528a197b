// Our BIFF8 writer on its own: the Compound File container (padding, FAT, DIFAT) read by xlrd's
// compdoc, and the workbook records (string table split over CONTINUE records, EXTSST buckets,
// BOUNDSHEET offsets of several sheets, number formats) read by xlrd and walked record by record.
#include "platform/print/PlanilhaXls.h"

#include "LeitorPlanilha.h"
#include "platform/print/Planilha.h"
#include "support/DiscoPequeno.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace planilha;

namespace {

// The container and the Workbook stream as xlrd's compdoc sees them; with "biff", also the
// records: the largest record, the shared strings, and what is wrong with EXTSST.
const char* kEstrutura = R"PY(
import sys, io, json, struct, hashlib
import xlrd
from xlrd import compdoc
caminho, modo = sys.argv[1], sys.argv[2]
dados = open(caminho, 'rb').read()
log = io.StringIO()
cd = compdoc.CompDoc(dados, logfile=log)
fluxo = cd.get_named_stream('Workbook')
saida = {"tamanhoArquivo": len(dados), "tamanhoFluxo": len(fluxo), "sha256": hashlib.sha256(fluxo).hexdigest(),
         "nomes": [d.name for d in cd.dirlist]}
if modo == "biff":
    registros, pos, maior = [], 0, 0
    while pos + 4 <= len(fluxo):
        tipo, n = struct.unpack('<HH', fluxo[pos:pos + 4])
        if tipo == 0 and n == 0:
            break
        registros.append((pos, tipo, n))
        maior = max(maior, n)
        pos += 4 + n
    livro = xlrd.open_workbook(file_contents=dados, formatting_info=True, logfile=log, on_demand=True)
    sst = livro._sharedstrings
    erros = []
    ext = [r for r in registros if r[1] == 0x00FF]
    if len(ext) != 1:
        erros.append("EXTSST records: %d" % len(ext))
    else:
        p, _, n = ext[0]
        dsst = struct.unpack('<H', fluxo[p + 4:p + 6])[0]
        baldes = [struct.unpack('<IHH', fluxo[p + 6 + 8 * i:p + 14 + 8 * i]) for i in range((n - 2) // 8)]
        if dsst < 8 or len(baldes) > 128 or len(baldes) != (len(sst) + dsst - 1) // dsst:
            erros.append("dsst %d with %d buckets for %d strings" % (dsst, len(baldes), len(sst)))
        inicios = {r[0]: r[1] for r in registros}
        for k, (ib, cb, _) in enumerate(baldes):
            if inicios.get(ib - cb) not in (0x00FC, 0x003C):
                erros.append("bucket %d: %d - %d is not the start of SST or CONTINUE" % (k, ib, cb))
            elif struct.unpack('<H', fluxo[ib:ib + 2])[0] != len(sst[k * dsst]):
                erros.append("bucket %d: no string %d at %d" % (k, k * dsst, ib))
    # the string table walked string by string: a header never split nor left without its first
    # character, a two-byte character never split, each CONTINUE of a string starting with its flags
    inicio = [i for i, r in enumerate(registros) if r[1] == 0x00FC]
    partes = []
    for r in registros[inicio[0]:] if inicio else []:
        if r[1] != 0x00FC and r[1] != 0x003C or (r[1] == 0x00FC and partes):
            break
        partes.append(fluxo[r[0] + 4:r[0] + 4 + r[2]])
    if partes:
        total = struct.unpack('<I', partes[0][4:8])[0]
        rec, pos, k = 0, 8, 0
        while k < total and not erros:
            if pos == len(partes[rec]):
                rec, pos = rec + 1, 0
                continue
            if len(partes[rec]) - pos < 3:
                erros.append("string %d: header split" % k)
                break
            cch, flag = struct.unpack('<HB', partes[rec][pos:pos + 3])
            pos += 3
            tam = 2 if flag & 1 else 1
            if flag & ~1:
                erros.append("string %d: flags %x" % (k, flag))
            if cch and pos == len(partes[rec]):
                erros.append("string %d: header without a character at the end of a record" % k)
            resta = cch
            while resta and not erros:
                livre = len(partes[rec]) - pos
                usa = min(livre // tam, resta)
                resta -= usa
                pos += usa * tam
                if resta:
                    if pos != len(partes[rec]):
                        erros.append("string %d: a character split between records" % k)
                    rec += 1
                    tam, pos = (2 if partes[rec][0] & 1 else 1), 1
            k += 1
        if not erros and (rec != len(partes) - 1 or pos != len(partes[rec])):
            erros.append("bytes after the last string")
    saida.update({"maior": maior, "sst": sst, "erros": erros,
                  "continues": sum(1 for r in registros if r[1] == 0x003C)})
saida["log"] = log.getvalue()
print(json.dumps(saida))
)PY";

// Hands the checker script and its two arguments, the file path and the mode, to leitor::python
// and returns the resulting object. With "cfb" it carries only the container fields: file size,
// stream size, stream SHA-256 and directory names. With "biff" it also carries the largest record
// length, the shared strings, the count of CONTINUE records and the list of structural errors.
QJsonObject estrutura(const QString& arquivo, const QString& modo)
{
    return leitor::python(kEstrutura, {arquivo, modo});
}

// Writes the workbook to `arquivo`.
void grava(xls::Livro& livro, const QString& arquivo)
{
    // QVERIFY here returns from this helper only, not from the calling test; the failure is still
    // recorded, and the caller goes on to read whatever was written.
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Throws std::logic_error when the workbook has no sheet, as limites() checks, so callers
    // close at least one sheet first.
    livro.grava(f);
    // Flushing makes the bytes reach the file before the Python reader opens it by path; a write
    // error that only shows at flush fails the test here.
    QVERIFY(f.flush());
}

// A text of `n` characters from `alfabeto`, starting with a mark of `i` so texts differ.
QString texto(int i, int n, const QString& alfabeto)
{
    // The mark is the number and a colon; the alphabet continues at index s.size(), so texto(7, 6,
    // "abc") gives "7:" then 'c','a','b','c' for "7:cabc". left(n) trims when the mark alone is
    // longer than n.
    QString s = QString::number(i) + QLatin1Char(':');
    while (s.size() < n)
        s += alfabeto[s.size() % alfabeto.size()];
    return s.left(n);
}

} // namespace

// Each slot writes its files into pasta_, a temporary directory shared by all slots; files with
// the same name are truncated and rewritten.
class TestPlanilhaXls : public QObject {
    Q_OBJECT
private slots:
    void discoCheio_data();
    void discoCheio();
    void container_data();
    void container();
    void textos_data();
    void textos();
    void textosRepetidosUmaVez();
    void variasPlanilhas();
    void formatos();
    void limites();

private:
    QTemporaryDir pasta_;
};

void TestPlanilhaXls::container_data()
{
    QTest::addColumn<qint64>("tamanho");
    // A 100-byte stream is expected back as 4096 bytes, the extra 3996 being zeros.
    QTest::newRow("small stream padded to 4096") << qint64(100);
    QTest::newRow("exactly 4096") << qint64(4096);
    QTest::newRow("part of a sector") << qint64(4096 * 3 + 7);
    // 109 FAT sectors cover 109 * 128 sectors: one more needs a DIFAT sector
    QTest::newRow("just below DIFAT") << qint64((109 * 128 - 200) * 512);
    // 13952 sectors * 512 plus one byte needs one data sector more than 109 FAT sectors can map
    // even for data alone.
    QTest::newRow("one DIFAT sector") << qint64(109 * 128 * 512 + 1);
    // 30209 data sectors need at least 237 FAT sectors, more than the header's 109 plus one DIFAT
    // sector's 127.
    QTest::newRow("two DIFAT sectors") << qint64((109 + 127) * 128 * 512 + 512);
}

void TestPlanilhaXls::container()
{
    QFETCH(qint64, tamanho);
    const QString arquivo = pasta_.filePath(QStringLiteral("container.bin"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The size is given before any byte is written; this callback writes exactly tamanho bytes
        // into the stream device.
        xls::gravaContainer(f, QStringLiteral("Workbook"), tamanho, [&](QIODevice& d) {
            // bytes that do not repeat with any period, so a sector out of place shows
            QRandomGenerator gerador{quint32(tamanho)};
            QByteArray bloco;
            for (qint64 feito = 0; feito < tamanho; feito += bloco.size()) {
                // Chunks of at most 64 KiB; the last one holds whatever remains, e.g. 7 bytes
                // after three full 4096-byte steps.
                bloco.resize(int(std::min<qint64>(1 << 16, tamanho - feito)));
                // fillRange fills whole 32-bit words only, so this covers the chunk rounded down
                // to a multiple of 4 bytes.
                gerador.fillRange(reinterpret_cast<quint32*>(bloco.data()), bloco.size() / 4);
                // The 0 to 3 trailing bytes each take the low byte of one more generated value.
                for (qsizetype i = bloco.size() / 4 * 4; i < bloco.size(); ++i)
                    bloco[i] = char(gerador.generate());
                // The hash covers exactly the bytes handed to the writer, in order.
                hash.addData(bloco);
                d.write(bloco);
            }
        });
    }
    // The expected stream length: at least 4096, otherwise the size written.
    const qint64 fluxo = std::max<qint64>(tamanho, 4096);
    // Padding bytes join the hash as zeros, so any nonzero padding or misplaced sector changes the
    // digest; for sizes of 4096 and up nothing is added.
    hash.addData(QByteArray(int(fluxo - tamanho), '\0'));

    const QJsonObject lido = estrutura(arquivo, QStringLiteral("cfb"));
    // An empty log means compdoc wrote no warning while reading the container.
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    QCOMPARE(qint64(lido[QLatin1String("tamanhoFluxo")].toDouble()), fluxo);
    QCOMPARE(lido[QLatin1String("sha256")].toString(), QString::fromLatin1(hash.result().toHex()));
    // The root entry comes first in the directory and the named stream second.
    QCOMPARE(lido[QLatin1String("nomes")].toArray()[0].toString(), QStringLiteral("Root Entry"));
    QCOMPARE(lido[QLatin1String("nomes")].toArray()[1].toString(), QStringLiteral("Workbook"));
    // The whole file is a whole number of 512-byte sectors.
    QCOMPARE(qint64(lido[QLatin1String("tamanhoArquivo")].toDouble()) % 512, qint64(0));
}

void TestPlanilhaXls::textos_data()
{
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<bool>("continua");  // the table must spread over CONTINUE records

    // Every character here is in Latin-1, so these texts can be stored one byte per character.
    const QString latin = QStringLiteral("açãoÑandúxyz");
    // €, Ł and Ż are outside Latin-1, so these texts need two bytes per character.
    const QString largo = QStringLiteral("€uro-ação-ŁŻ");
    // the first record's data: 8 bytes of counts, then each text's 3-byte header and characters
    const auto ocupa = [](int n) { return QString(n, u'a'); };
    QStringList l;

    QTest::newRow("one text") << QStringList{QStringLiteral("Situação")} << false;
    // 300 texts of 97 characters take 100 bytes each with the header, 30000 bytes, several times
    // the 8224-byte record limit checked below.
    for (int i = 0; i < 300; ++i)
        l << texto(i, 97, latin);
    QTest::newRow("one-byte texts across records") << l << true;
    l.clear();
    for (int i = 0; i < 300; ++i)
        l << texto(i, 30 + i % 50, largo);
    QTest::newRow("two-byte texts across records") << l << true;
    // 8224 - 8 - 3 - n bytes left after the first text
    QTest::newRow("2 bytes left: the next header moves") << QStringList{ocupa(8211), QStringLiteral("proxima")} << true;
    // The header would fit in 3 bytes but leave no character after it, which the checker rejects,
    // so the text moves whole.
    QTest::newRow("3 bytes left: header without a character moves") << QStringList{ocupa(8210), QStringLiteral("proxima")} << true;
    // Header plus 'p' fill the record; "roxima" follows in a CONTINUE after its flags byte.
    QTest::newRow("4 bytes left: one character, then CONTINUE") << QStringList{ocupa(8209), QStringLiteral("proxima")} << true;
    // After the header 1 byte remains, too few for '€', so the two-byte text moves whole.
    QTest::newRow("4 bytes left: a two-byte text moves") << QStringList{ocupa(8209), QStringLiteral("€uro")} << true;
    // Header plus '€' use the 5 bytes exactly; "uro" goes on in the CONTINUE.
    QTest::newRow("5 bytes left: one two-byte character") << QStringList{ocupa(8208), QStringLiteral("€uro")} << true;
    // Header plus '€' leave 1 byte that cannot hold a character; the record must end there, one
    // byte short, since the checker demands that a text only breaks at a record's end.
    QTest::newRow("6 bytes left: a character is never split") << QStringList{ocupa(8207), QStringLiteral("€uro")} << true;
    // 8 + 3 + 8213 is 8224, so the first record ends exactly at the first text's end.
    QTest::newRow("record full to the byte") << QStringList{ocupa(8213), QStringLiteral("proxima")} << true;
    // 20000 one-byte characters run through three records, between two short texts that must still
    // read back intact.
    QTest::newRow("text longer than a record") << QStringList{QStringLiteral("antes"), texto(1, 20000, latin), QStringLiteral("depois")}
                                               << true;
    // 18000 and 34000 bytes of characters, each spread over several CONTINUE records, switching to
    // the next text mid-record.
    QTest::newRow("two-byte text over several records")
        << QStringList{texto(2, 9000, largo), texto(3, 17000, largo), QStringLiteral("fim")} << true;
    // 32767 two-byte characters are 65534 bytes, at least eight records for one text.
    QTest::newRow("longest text") << QStringList{texto(4, 32767, largo)} << true;
    l.clear();
    // Every third text (i % 3 == 0) is two-byte. With 5000 strings and at most 128 buckets, dsst
    // must be at least 40: ceil(5000 / 40) = 125, while 39 would need 129.
    for (int i = 0; i < 5000; ++i)
        l << texto(i, 5 + i % 20, i % 3 ? latin : largo);
    QTest::newRow("many texts: fewer EXTSST buckets") << l << true;
}

void TestPlanilhaXls::textos()
{
    QFETCH(QStringList, textos);
    QFETCH(bool, continua);
    xls::Livro livro;
    // One column and one row per text; all texts differ thanks to their mark, so the string table
    // should hold exactly one entry per row.
    livro.abrePlanilha(QStringLiteral("Textos"), int(textos.size()), 1, {20});
    for (int i = 0; i < textos.size(); ++i)
        livro.texto(i, 0, textos[i]);
    livro.fechaPlanilha();
    const QString arquivo = pasta_.filePath(QStringLiteral("textos.xls"));
    grava(livro, arquivo);

    const QJsonObject e = estrutura(arquivo, QStringLiteral("biff"));
    QCOMPARE(e[QLatin1String("log")].toString(), QString());
    // The largest record's data length, over every record of the stream.
    QVERIFY(e[QLatin1String("maior")].toInt() <= 8224);
    QCOMPARE(e[QLatin1String("erros")].toArray(), QJsonArray());
    // CONTINUE records must appear exactly in the rows that expect them, and not in the short
    // one-text case.
    QCOMPARE(e[QLatin1String("continues")].toInt() > 0, continua);
    const QJsonArray sst = e[QLatin1String("sst")].toArray();
    QCOMPARE(sst.size(), textos.size());

    const QJsonArray linhas = leitor::lePlanilha(arquivo, 100000)[QLatin1String("sheets")][0][QLatin1String("rows")].toArray();
    QCOMPARE(linhas.size(), textos.size());
    for (int i = 0; i < textos.size(); ++i) {
        const QString lido = linhas[i][0][QLatin1String("v")].toString();
        // The message gives only the lengths, since a text can run to 32767 characters.
        if (lido != textos[i])
            QFAIL(qPrintable(QStringLiteral("row %1: %2 characters read, %3 written").arg(i).arg(lido.size()).arg(textos[i].size())));
    }
}

void TestPlanilhaXls::textosRepetidosUmaVez()
{
    xls::Livro livro;
    livro.abrePlanilha(QStringLiteral("Placas"), 3000, 1, {10});
    // 3000 cells cycling through only 40 distinct texts.
    for (int i = 0; i < 3000; ++i)
        livro.texto(i, 0, QStringLiteral("PLC%1").arg(i % 40));
    livro.fechaPlanilha();
    // Repeated texts share one string-table entry, so 40 are counted, not 3000.
    QCOMPARE(livro.textosUnicos(), quint32(40));
    const QString arquivo = pasta_.filePath(QStringLiteral("repetidos.xls"));
    grava(livro, arquivo);
    const QJsonArray linhas = leitor::lePlanilha(arquivo, 5000)[QLatin1String("sheets")][0][QLatin1String("rows")].toArray();
    QCOMPARE(linhas.size(), 3000);
    // 2999 % 40 is 39.
    QCOMPARE(linhas[2999][0][QLatin1String("v")].toString(), QStringLiteral("PLC39"));
    // 41 % 40 is 1, so row 41 shares its entry with row 1.
    QCOMPARE(linhas[41][0][QLatin1String("v")].toString(), QStringLiteral("PLC1"));
}

void TestPlanilhaXls::variasPlanilhas()
{
    // each sheet's BOUNDSHEET offset must point at its own BOF, whatever lies before it
    xls::Livro livro;
    livro.abrePlanilha(QStringLiteral("Um"), 3, 1, {10});
    for (int i = 0; i < 3; ++i)
        livro.numero(i, 0, i + 0.5);
    livro.fechaPlanilha();
    // A sheet with no rows, no columns and no widths still gets its own BOF and BOUNDSHEET.
    livro.abrePlanilha(QStringLiteral("Vazia"), 0, 0, {});
    livro.fechaPlanilha();
    // A name with a character outside Latin-1.
    livro.abrePlanilha(QStringLiteral("Três €"), 2, 3, {10, 10, 10});
    livro.texto(0, 0, QStringLiteral("Ñandú"));
    livro.numero(0, 2, -1e300);
    livro.texto(1, 1, QStringLiteral("fim"));
    livro.fechaPlanilha();
    const QString arquivo = pasta_.filePath(QStringLiteral("varias.xls"));
    grava(livro, arquivo);

    const QJsonObject lido = leitor::lePlanilha(arquivo);
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    const QJsonArray p = lido[QLatin1String("sheets")].toArray();
    QCOMPARE(p.size(), 3);
    QCOMPARE(p[0][QLatin1String("name")].toString(), QStringLiteral("Um"));
    QCOMPARE(p[1][QLatin1String("name")].toString(), QStringLiteral("Vazia"));
    QCOMPARE(p[2][QLatin1String("name")].toString(), QStringLiteral("Três €"));
    // The last row of "Um" holds 2 + 0.5.
    QCOMPARE(p[0][QLatin1String("last")][0][QLatin1String("v")].toDouble(), 2.5);
    QCOMPARE(p[1][QLatin1String("nrows")].toInt(), 0);
    QCOMPARE(p[2][QLatin1String("rows")][0][0][QLatin1String("v")].toString(), QStringLiteral("Ñandú"));
    // Cell (0, 1) of the third sheet is never written and must read with type "e".
    QCOMPARE(p[2][QLatin1String("rows")][0][1][QLatin1String("t")].toString(), QStringLiteral("e"));
    // -1e300 must come back as exactly the same double.
    QCOMPARE(p[2][QLatin1String("rows")][0][2][QLatin1String("v")].toDouble(), -1e300);
    QCOMPARE(p[2][QLatin1String("rows")][1][1][QLatin1String("v")].toString(), QStringLiteral("fim"));
}

void TestPlanilhaXls::formatos()
{
    // every number format a grid can ask for, each its own FORMAT and XF record
    std::vector<std::pair<Formato, bool>> todos;
    // 16 decimal counts times 2 thousands flags make 32 number formats; with the four below, 36
    // pairs.
    for (int d = 0; d <= 15; ++d)
        for (bool milhar : {false, true})
            todos.push_back({Formato{Formato::Numero, std::int8_t(d), milhar}, false});
    todos.push_back({Formato{Formato::Data, 0, false}, false});
    todos.push_back({Formato{Formato::DataHora, 0, false}, false});
    todos.push_back({Formato{Formato::DataHora, 0, false}, true});
    todos.push_back({Formato{}, true});

    xls::Livro livro;
    livro.abrePlanilha(QStringLiteral("Formatos"), int(todos.size()), 1, {20});
    QSet<int> indices;
    for (size_t i = 0; i < todos.size(); ++i) {
        // The bool passed to xf comes back as the cell's "b" field below.
        const int xf = livro.xf(todos[i].first, todos[i].second);
        // Asking again with the same arguments returns the same index, so XF records are not
        // duplicated.
        QCOMPARE(livro.xf(todos[i].first, todos[i].second), xf);
        indices.insert(xf);
        // Each row gets a different value, 45356.5 + i, written with its own XF.
        livro.numero(int(i), 0, 45356.5 + double(i), xf);
    }
    // All 36 pairs map to distinct XF indices.
    QCOMPARE(indices.size(), qsizetype(todos.size()));
    // Not even Formato{} with true reuses the default XF.
    QVERIFY(!indices.contains(xls::Livro::kXfPadrao));
    // The default format with the single-argument call returns kXfPadrao.
    QCOMPARE(livro.xf(Formato{}), xls::Livro::kXfPadrao);
    livro.fechaPlanilha();
    const QString arquivo = pasta_.filePath(QStringLiteral("formatos.xls"));
    grava(livro, arquivo);

    const QJsonObject lido = leitor::lePlanilha(arquivo, 100);
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    const QJsonArray linhas = lido[QLatin1String("sheets")][0][QLatin1String("rows")].toArray();
    QCOMPARE(linhas.size(), qsizetype(todos.size()));
    for (size_t i = 0; i < todos.size(); ++i) {
        const QJsonObject c = linhas[int(i)][0].toObject();
        const Formato& f = todos[i].first;
        // The general format reads back under the code "General"; the others under their own
        // codigo().
        const QString codigo = f.tipo == Formato::Geral ? QStringLiteral("General") : f.codigo();
        QCOMPARE(c[QLatin1String("f")].toString(), codigo);
        QCOMPARE(c[QLatin1String("b")].toBool(), todos[i].second);
        const bool data = f.tipo == Formato::Data || f.tipo == Formato::DataHora;
        // Date and date-time cells read back with type "d", all others with "n".
        QCOMPARE(c[QLatin1String("t")].toString(), data ? QStringLiteral("d") : QStringLiteral("n"));
    }
}

void TestPlanilhaXls::limites()
{
    xls::Livro livro;
    // One past either limit throws std::logic_error before any sheet opens.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, livro.abrePlanilha(QStringLiteral("x"), xls::kMaxLinhas + 1, 1, {}));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, livro.abrePlanilha(QStringLiteral("x"), 1, xls::kMaxColunas + 1, {}));
    // Closing with no sheet open throws.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, livro.fechaPlanilha());
    QFile nada(pasta_.filePath(QStringLiteral("nada.xls")));
    QVERIFY(nada.open(QIODevice::WriteOnly));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, livro.grava(nada));  // no sheet
    // The limits themselves are accepted.
    livro.abrePlanilha(QStringLiteral("x"), xls::kMaxLinhas, xls::kMaxColunas, {});
    // A second sheet cannot open while one is still open.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, livro.abrePlanilha(QStringLiteral("y"), 1, 1, {}));  // still open
}

namespace {
// 20000 rows, each cell a distinct text naming its row and column, so the workbook cannot fit the
// space left.
class Linhas : public planilha::Fonte {
public:
    int linhas() const override { return 20000; }
    QVariant valor(int linha, int coluna) const override { return QStringLiteral("pesagem %1 coluna %2").arg(linha).arg(coluna); }
};
} // namespace

// The disk fills up while a workbook is written: the error gives the system's reason (not an
// unknown error), the file saved before stays as it was, and nothing is left beside it.
void TestPlanilhaXls::discoCheio_data()
{
    // true selects the XLS writer, false the XLSX one, under the same disk conditions.
    QTest::addColumn<bool>("xls");
    QTest::newRow("xls") << true;
    QTest::newRow("xlsx") << false;
}

void TestPlanilhaXls::discoCheio()
{
    QFETCH(bool, xls);
    testdisco::DiscoPequeno disco(256);
    // Where the small disk cannot be mounted, the test is skipped with the reason it gives.
    if (!disco.montado())
        QSKIP(qPrintable(disco.motivo()));
    const QString nome = xls ? QStringLiteral("lista.xls") : QStringLiteral("lista.xlsx");
    const QString arquivo = disco.arquivo(nome);
    {
        // The file saved before, closed at the end of this block so its contents are on disk
        // before the disk fills.
        QFile antigo(arquivo);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("planilha de ontem");
    }
    // Fills the disk before the write; the test stops if that fails.
    QVERIFY(disco.enche(4096));
    // Three default-constructed columns.
    const std::vector<planilha::Coluna> colunas(3);
    try {
        if (xls)
            planilha::gravaXls(arquivo, QStringLiteral("Pesagens"), colunas, Linhas());
        else
            planilha::gravaXlsx(arquivo, QStringLiteral("Pesagens"), colunas, Linhas());
        // Reaching this line means the write claimed success.
        QFAIL("a workbook that did not fit was reported as written");
    } catch (const std::runtime_error& e) {
        const QString texto = QString::fromUtf8(e.what());
        // The reason must not be the generic unknown-error wording in either language; only
        // std::runtime_error is caught, so any other exception escapes and fails the test.
        QVERIFY2(!texto.contains(QLatin1String("desconhecido")) && !texto.contains(QLatin1String("Unknown error")), e.what());
    }
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old contents survive byte for byte.
    QCOMPARE(f.readAll(), QByteArray("planilha de ontem"));
    // Only the one file remains in the directory, with nothing written beside it.
    QCOMPARE(disco.arquivos(), QStringList{nome});
}

// A main with no GUI application, since the slots only write files and run the reader.
QTEST_GUILESS_MAIN(TestPlanilhaXls)
#include "tst_planilhaxls.moc"
