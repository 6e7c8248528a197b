// The dot-matrix page builder: the exact bytes of small documents (sequences written as the
// printer model lists them, in decimal), styled runs, overlapping texts, the column limit, pages
// with their header, and the plain-ASCII transliteration.
#include "platform/print/EscP.h"

#include <QtTest>

#include <functional>
#include <stdexcept>

using escp::Documento;
using escp::Estilo;
using escp::Fonte;

using Passos = std::function<void(Documento&)>;
// Registers the step type with Qt's meta-type system so that a std::function can be stored in a
// QTest data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(Passos)

namespace {

// Bytes written as the printer model's manual writes them: "27 64" is ESC @.
QByteArray dec(const char* numeros)
{
    // Splits on single spaces and skips the empty pieces, so doubled spaces are harmless; "13 10"
    // gives two bytes. A piece that is not a number becomes byte 0 through toInt.
    QByteArray b;
    for (const QByteArray& n : QByteArray(numeros).split(' '))
        if (!n.isEmpty())
            b.append(char(n.toInt()));
    return b;
}

// The set-up every document writes before its first page. Its sixth byte is the page length: the
// "66 lines per page" row changes only that byte, and a default Documento expects 36.
const QByteArray kInicio = dec("27 64 27 50 27 67 36 27 80 27 15");
// Written after every styled run, whatever attributes the run had, so the text that follows starts
// from the same state.
const QByteArray kFimEstilo = dec("27 80 18 20 27 53 27 70 27 45 48 27 80 27 15");
const QByteArray kCrLf = dec("13 10");
// Ends each page that had text on it, and is also the whole output for a blank page between two
// pages.
const QByteArray kFF = dec("12");

// A style with only bold set and every other attribute left at its default.
Estilo negrito()
{
    Estilo e;
    e.negrito = true;
    return e;
}

} // namespace

class TestEscP : public QObject {
    Q_OBJECT
private slots:
    void documento_data();
    void documento();
    void cabecalhoPorPagina();
    void cabecalhoSubstituidoPeloCorpo();
    void limites_data();
    void limites();
    void translitera_data();
    void translitera();
};

// Each row gives the page length, the calls made on a fresh Documento, and the exact bytes it must
// produce.
void TestEscP::documento_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<Passos>("passos");
    QTest::addColumn<QByteArray>("esperado");

    // A document with no text writes only the set-up: no row endings and no form feed, because no
    // page was ever started.
    QTest::newRow("empty document: the set-up only") << 36 << Passos([](Documento&) {}) << kInicio;
    QTest::newRow("66 lines per page") << 66 << Passos([](Documento& d) { d.imprime(1, 1, "a"); })
                                       << dec("27 64 27 50 27 67 66 27 80 27 15") + "a" + kCrLf + kFF;
    QTest::newRow("one text at row 1") << 36 << Passos([](Documento& d) { d.imprime(1, 1, "abc"); })
                                       << kInicio + "abc" + kCrLf + kFF;
    // Rows and columns count from 1. Text at row 3, column 5 becomes two empty lines and then four
    // blanks before "abc".
    QTest::newRow("rows before the text are empty lines, columns before it blanks")
        << 36 << Passos([](Documento& d) { d.imprime(3, 5, "abc"); }) << kInicio + kCrLf + kCrLf + "    abc" + kCrLf + kFF;
    QTest::newRow("gap between texts of a row")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "a");
               d.imprime(1, 5, "b");
           })
        << kInicio + "a   b" + kCrLf + kFF;
    QTest::newRow("texts written out of order")
        << 36 << Passos([](Documento& d) {
               d.imprime(2, 3, "x");
               d.imprime(1, 1, "y");
           })
        << kInicio + "y" + kCrLf + "  x" + kCrLf + kFF;
    // Rows up to the highest row written are emitted, even when that row's text is empty. Here
    // that gives three line endings.
    QTest::newRow("an empty text still makes its row")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "a");
               d.imprime(3, 1, "");
           })
        << kInicio + "a" + kCrLf + kCrLf + kCrLf + kFF;
    // Trailing blanks are part of the text written, so they are kept rather than trimmed.
    QTest::newRow("blanks written at the end of a row are kept")
        << 36 << Passos([](Documento& d) { d.imprime(1, 1, "a  "); }) << kInicio + "a  " + kCrLf + kFF;
    QTest::newRow("bold run in the middle of a row")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "ab");
               d.imprime(1, 3, "CD", negrito());
               d.imprime(1, 5, "ef");
           })
        << kInicio + "ab" + dec("27 69") + "CD" + kFimEstilo + "ef" + kCrLf + kFF;
    QTest::newRow("bold run after a gap")
        << 36 << Passos([](Documento& d) { d.imprime(1, 3, "X", negrito()); })
        << kInicio + "  " + dec("27 69") + "X" + kFimEstilo + kCrLf + kFF;
    {
        Estilo tudo;
        tudo.negrito = tudo.italico = tudo.sublinhado = tudo.expandido = true;
        tudo.fonte = Fonte::cpi10;
        QTest::newRow("every attribute: font, bold, italic, underline, expanded")
            << 36 << Passos([tudo](Documento& d) { d.imprime(1, 1, "T", tudo); })
            << kInicio + dec("18 27 80 27 69 27 52 27 45 49 27 14") + "T" + kFimEstilo + kCrLf + kFF;
    }
    // The sequence each font is expected to write before its run. The 17 and 20 cpi entries match
    // the tail of the set-up.
    const struct {
        const char* nome;
        Fonte fonte;
        const char* seq;
    } fontes[] = {{"10 cpi", Fonte::cpi10, "18 27 80"},
                  {"12 cpi", Fonte::cpi12, "18 27 77"},
                  {"17 cpi", Fonte::cpi17, "27 80 27 15"},
                  {"20 cpi", Fonte::cpi20, "27 77 27 15"}};
    for (const auto& f : fontes) {
        Estilo e;
        e.fonte = f.fonte;
        QTest::newRow(f.nome) << 36 << Passos([e](Documento& d) { d.imprime(1, 1, "F", e); })
                              << kInicio + dec(f.seq) + "F" + kFimEstilo + kCrLf + kFF;
    }
    {
        Estilo i, s;
        i.italico = true;
        s.sublinhado = true;
        // Adjacent runs with different styles are closed and reopened separately, each with its
        // own end-of-style sequence.
        QTest::newRow("two styled runs side by side")
            << 36 << Passos([i, s](Documento& d) {
                   d.imprime(1, 1, "ab", i);
                   d.imprime(1, 3, "cd", s);
               })
            << kInicio + dec("27 52") + "ab" + kFimEstilo + dec("27 45 49") + "cd" + kFimEstilo + kCrLf + kFF;
    }
    // Cells are overwritten one by one. "XY" at column 3 replaces only columns 3 and 4 of
    // "abcdef".
    QTest::newRow("a later text replaces the cells it covers")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "abcdef");
               d.imprime(1, 3, "XY");
           })
        << kInicio + "abXYef" + kCrLf + kFF;
    // Style belongs to each cell, so overwriting the middle leaves two bold runs. Each is closed
    // on its own.
    QTest::newRow("a plain text over a bold one splits the bold run")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "abcdef", negrito());
               d.imprime(1, 3, "XY");
           })
        << kInicio + dec("27 69") + "ab" + kFimEstilo + "XY" + dec("27 69") + "ef" + kFimEstilo + kCrLf + kFF;
    QTest::newRow("a longer text past the end of an earlier one")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "ab");
               d.imprime(1, 2, "XYZ");
           })
        << kInicio + "aXYZ" + kCrLf + kFF;
    // With the default 80 columns, text at column 78 keeps columns 78 to 80 ("abc") behind 77
    // blanks, and "def" is dropped.
    QTest::newRow("text past column 80 is cut")
        << 36 << Passos([](Documento& d) { d.imprime(1, 78, "abcdef"); })
        << kInicio + QByteArray(77, ' ') + "abc" + kCrLf + kFF;
    // Nothing lands inside the page, yet row 2 still counts. Rows 1 and 2 are both written as
    // empty lines.
    QTest::newRow("a text starting past column 80 leaves only its row")
        << 36 << Passos([](Documento& d) { d.imprime(2, 81, "abc"); }) << kInicio + kCrLf + kCrLf + kFF;
    // Column -1 holds 'a' and column 0 holds 'b'. Both fall outside the page, so "cd" starts at
    // column 1.
    QTest::newRow("characters before column 1 are cut")
        << 36 << Passos([](Documento& d) { d.imprime(1, -1, "abcd"); }) << kInicio + "cd" + kCrLf + kFF;
    // After transliteration "Usuario: Joao" takes 13 cells. Column 9 is the blank after the colon,
    // and "X" replaces it, which shows that accented letters take one cell each.
    QTest::newRow("accents are transliterated, one cell per character")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, QStringLiteral("Usuário: João"));
               d.imprime(1, 9, "X");
           })
        << kInicio + "Usuario:XJoao" + kCrLf + kFF;
    // The second page begins with an empty row 1 before "b" on row 2.
    QTest::newRow("two pages")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "a");
               d.novaPagina();
               d.imprime(2, 1, "b");
           })
        << kInicio + "a" + kCrLf + kFF + kCrLf + "b" + kCrLf + kFF;
    // The middle page was never written to, yet it still gets its form feed so that the sheet is
    // ejected.
    QTest::newRow("a page nothing was written to between two pages is a blank sheet")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "a");
               d.novaPagina();
               d.novaPagina();
               d.imprime(1, 1, "c");
           })
        << kInicio + "a" + kCrLf + kFF + kFF + "c" + kCrLf + kFF;
    // A page opened by novaPagina but never written to adds nothing at the end of the document.
    QTest::newRow("a new page with nothing on it at the end is not sent")
        << 36 << Passos([](Documento& d) {
               d.imprime(1, 1, "a");
               d.novaPagina();
           })
        << kInicio + "a" + kCrLf + kFF;
}

void TestEscP::documento()
{
    QFETCH(int, linhas);
    QFETCH(Passos, passos);
    QFETCH(QByteArray, esperado);
    Documento d(linhas);
    passos(d);
    // The bytes are compared as spaced hex so that a failure shows exactly which bytes differ.
    QCOMPARE(d.bytes().toHex(' '), esperado.toHex(' '));
}

// The aoNovaPagina callback runs when a page receives its first text, with the page number
// counting from 1. It writes a bold header on row 1 before the body text lands.
void TestEscP::cabecalhoPorPagina()
{
    Documento d;
    QList<int> chamadas;
    d.aoNovaPagina = [&](Documento& doc, int pagina) {
        chamadas << pagina;
        // This call writes into the same document from inside the callback. The list staying at
        // {1} shows that it does not fire the callback again.
        doc.imprime(1, 1, QStringLiteral("Pag %1").arg(pagina), negrito());
    };
    QCOMPARE(chamadas, QList<int>{}); // nothing written yet
    d.imprime(3, 1, "a");
    d.imprime(4, 1, "b");
    // Text on row 4 of the same page does not call the header again.
    QCOMPARE(chamadas, QList<int>{1});
    d.novaPagina();
    QCOMPARE(chamadas, QList<int>{1}); // the header waits for the page's first text
    d.imprime(2, 1, "c");
    d.imprime(3, 1, "d");
    QCOMPARE(chamadas, (QList<int>{1, 2}));
    QCOMPARE(d.pagina(), 2);

    // On page 1 the header is on row 1, row 2 is empty, and "a" and "b" are on rows 3 and 4. On
    // page 2 "c" goes straight to row 2.
    const QByteArray esperado = kInicio + dec("27 69") + "Pag 1" + kFimEstilo + kCrLf + kCrLf + "a" + kCrLf + "b" + kCrLf + kFF
                                + dec("27 69") + "Pag 2" + kFimEstilo + kCrLf + "c" + kCrLf + "d" + kCrLf + kFF;
    QCOMPARE(d.bytes().toHex(' '), esperado.toHex(' '));
}

// The body writes its values over the header's captions where they meet.
void TestEscP::cabecalhoSubstituidoPeloCorpo()
{
    // The page is 36 lines by 20 columns. The header fills columns 1 to 12. The body writes "123"
    // over columns 9 to 11, which leaves "Pesagem " bold, then "123" plain, then one bold "." at
    // column 12.
    Documento d(36, 20);
    d.aoNovaPagina = [](Documento& doc, int) { doc.imprime(1, 1, "Pesagem ....", negrito()); };
    d.imprime(1, 9, "123");
    const QByteArray esperado = kInicio + dec("27 69") + "Pesagem " + kFimEstilo + "123" + dec("27 69") + "." + kFimEstilo + kCrLf + kFF;
    QCOMPARE(d.bytes().toHex(' '), esperado.toHex(' '));
}

// Bad page sizes and rows outside 1..linhas must raise std::logic_error. The page length is capped
// at 127, as the row names state.
void TestEscP::limites_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("colunas");
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("aceita");

    QTest::newRow("first row") << 36 << 80 << 1 << true;
    QTest::newRow("last row") << 36 << 80 << 36 << true;
    QTest::newRow("row 0") << 36 << 80 << 0 << false;
    QTest::newRow("row past the page") << 36 << 80 << 37 << false;
    QTest::newRow("page of 0 lines") << 0 << 80 << 1 << false;
    QTest::newRow("page of 128 lines (ESC C takes up to 127)") << 128 << 80 << 1 << false;
    QTest::newRow("page of 127 lines") << 127 << 80 << 127 << true;
    QTest::newRow("no columns") << 36 << 0 << 1 << false;
}

void TestEscP::limites()
{
    QFETCH(int, linhas);
    QFETCH(int, colunas);
    QFETCH(int, linha);
    QFETCH(bool, aceita);
    // The constructor and imprime are both inside the try, so a rejection counts whichever of the
    // two throws it.
    bool aceitou = true;
    try {
        Documento d(linhas, colunas);
        d.imprime(linha, 1, "x");
    } catch (const std::logic_error&) {
        aceitou = false;
    }
    QCOMPARE(aceitou, aceita);
}

// Every character becomes exactly one byte, which keeps column positions true.
void TestEscP::translitera_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("ascii");

    QTest::newRow("plain ASCII as it is") << QStringLiteral("Peso Bruto (Kg): 1.234,50 #@~") << QByteArray("Peso Bruto (Kg): 1.234,50 #@~");
    QTest::newRow("lower-case accents") << QStringLiteral("áàâãäéêèíïóôõöúüç") << QByteArray("aaaaaeeeiioooouuc");
    QTest::newRow("upper-case accents") << QStringLiteral("ÁÀÂÃÉÊÍÓÔÕÚÜÇ") << QByteArray("AAAAEEIOOOUUC");
    QTest::newRow("Spanish") << QStringLiteral("ñÑ ¿Año?") << QByteArray("nN ?Ano?");
    QTest::newRow("ordinals") << QStringLiteral("Nº 1ª") << QByteArray("No 1a");
    // A precomposed "ã" and an "a" followed by a combining tilde both end up as a plain "a"; the
    // mark adds no cell.
    QTest::newRow("accent typed as a combining mark") << QStringLiteral("Jo\u00e3o Jo\u0061\u0303o") << QByteArray("Joao Joao");
    QTest::newRow("two accents on one letter") << QStringLiteral("\u01d6") << QByteArray("u");
    QTest::newRow("other symbols") << QStringLiteral("€ ° ß Æ ² ½") << QByteArray("? ? ? ? ? ?");
    // A ligature is a single character and stays a single "?", rather than expanding to "fi", so
    // that it does not take two cells.
    QTest::newRow("ligature stays one cell") << QStringLiteral("\ufb01m") << QByteArray("?m");
    // Tab, newline, CR, ESC, DEL and U+0085 each turn into a blank, so no control byte reaches the
    // printer from text.
    QTest::newRow("control characters become blanks") << QStringLiteral("a\tb\nc\rd\x1b" "e\x7f" "f\u0085g") << QByteArray("a b c d e f g");
    QTest::newRow("other blanks become blanks") << QStringLiteral("1\u00a0234\u202f5") << QByteArray("1 234 5");
    // A character made of two UTF-16 units gives one "?". A lone surrogate also gives one "?".
    QTest::newRow("character outside the basic plane counts once") << QStringLiteral("a\U0001F69Bb") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestEscP::translitera()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, ascii);
    QCOMPARE(escp::translitera(texto), ascii);
}

// No QApplication object is created; the tests need only plain functions.
QTEST_APPLESS_MAIN(TestEscP)
#include "tst_escp.moc"
