/*
 * Tests translateNamedParameters, which turns :name markers in SQL into $n positional markers and
 * returns the new text together with the list of names in order. Each translates row pairs an
 * input with its expected text and upper-cased names. A name used again, in any case, plain or
 * quoted, keeps one number. Markers inside literals, quoted identifiers, comments, dollar bodies,
 * casts, slices and named arguments stay as they are. The refusal rows check that text left open
 * at the end throws data::DataError instead of returning output.
 */
#include "platform/data/DbError.h"
#include "platform/data/NamedParams.h"

#include <QtTest>

using data::translateNamedParameters;

class TestNamedParams : public QObject {
    Q_OBJECT
private slots:
    void translates_data();
    void translates();
    void unterminatedTextIsRefused_data();
    void unterminatedTextIsRefused();
};

void TestNamedParams::translates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "select * from t where a = :A and b=:b"
                           << "select * from t where a = $1 and b=$2" << QStringList{"A", "B"};
    // A name's number comes from its first use, so SITUACAO and situacao both become $1 and Outro,
    // the next new name, becomes $2.
    QTest::newRow("repeated name, any case, one value") << ":SITUACAO = 'P' or :situacao = 'F' and x = :Outro"
                                                        << "$1 = 'P' or $1 = 'F' and x = $2" << QStringList{"SITUACAO", "OUTRO"};
    QTest::newRow("digits as a name") << "select valmo.pkg_erro.mensagem_erro(:1) mensagem"
                                      << "select valmo.pkg_erro.mensagem_erro($1) mensagem" << QStringList{"1"};
    QTest::newRow("string literal") << "select ':a', 'it''s :b', :c" << "select ':a', 'it''s :b', $1" << QStringList{"C"};
    // In a plain literal a backslash is ordinary text, so the quote after it closes the literal
    // and :a that follows is a parameter.
    QTest::newRow("backslash in plain literal ends it") << R"(select '\' , :a)" << R"(select '\' , $1)" << QStringList{"A"};
    // With an E prefix a backslash escapes the quote, so the literal runs on to the second quote
    // and :a stays inside it.
    QTest::newRow("E literal with escaped quote") << R"(select E'\' :a', :b)" << R"(select E'\' :a', $1)" << QStringList{"B"};
    QTest::newRow("lower e literal") << R"(select e'x\'y:a', :b)" << R"(select e'x\'y:a', $1)" << QStringList{"B"};
    // The e must start a token: in nome the e ends an identifier, so the literal is plain and the
    // backslash does not escape.
    QTest::newRow("identifier ending in e is no E literal") << R"(select nome||'\' , :a)" << R"(select nome||'\' , $1)" << QStringList{"A"};
    QTest::newRow("quoted identifier") << R"(select "Peso:Bruto" "x"":y", :z from t)" << R"(select "Peso:Bruto" "x"":y", $1 from t)" << QStringList{"Z"};
    QTest::newRow("accented alias and value") << "select 'Número :x' \"Número Pesagem\" where p = :ID_PESAGEM"
                                              << "select 'Número :x' \"Número Pesagem\" where p = $1" << QStringList{"ID_PESAGEM"};
    QTest::newRow("line comment") << "select 1 -- :a\nwhere b = :b" << "select 1 -- :a\nwhere b = $1" << QStringList{"B"};
    QTest::newRow("audit tag comment") << "SELECT /*PRG# 3284*/ :x" << "SELECT /*PRG# 3284*/ $1" << QStringList{"X"};
    QTest::newRow("nested block comment") << "/* :a /* :b */ :c */ select :d" << "/* :a /* :b */ :c */ select $1" << QStringList{"D"};
    QTest::newRow("dollar body") << "do $$ begin x := :a; end $$; select :b" << "do $$ begin x := :a; end $$; select $1" << QStringList{"B"};
    // A tagged dollar body ends only at its own tag, so the $$ inside it is ordinary text.
    QTest::newRow("tagged dollar body") << "select $fn$ :a $$ :b $fn$, :c" << "select $fn$ :a $$ :b $fn$, $1" << QStringList{"C"};
    // The double colon of a cast is never a marker, but a name right before it, as in :a::numeric,
    // is still translated.
    QTest::newRow("casts") << "select :a::numeric, x::text, :b ::int" << "select $1::numeric, x::text, $2 ::int" << QStringList{"A", "B"};
    QTest::newRow("named argument") << "select f(p := 1, q => :q)" << "select f(p := 1, q => $1)" << QStringList{"Q"};
    // A colon inside brackets or right after ] is a slice bound, so nothing is translated and the
    // names list stays empty.
    QTest::newRow("array slices") << "select a[1:2], a[i:j], a[f(x)]:k" << "select a[1:2], a[i:j], a[f(x)]:k" << QStringList{};
    // An existing $1 and a dollar inside an identifier are kept as they are and add no names.
    QTest::newRow("positional and identifier dollars") << "select a$b, $1 from t" << "select a$b, $1 from t" << QStringList{};
    QTest::newRow("lone colon") << "select ': ' || :" << "select ': ' || :" << QStringList{};
    QTest::newRow("quoted name with blanks and parentheses") << "update t set peso = :\"Peso Bruto (Kg)\" where id = :ID"
                                                            << "update t set peso = $1 where id = $2" << QStringList{"PESO BRUTO (KG)", "ID"};
    QTest::newRow("quoted accented name, OLD_ prefix inside the quotes")
        << "set id = :\"Número Pesagem\" where id = :\"OLD_Número Pesagem\""
        << "set id = $1 where id = $2" << QStringList{"NÚMERO PESAGEM", "OLD_NÚMERO PESAGEM"};
    // Quoted and plain spellings fold to one upper-cased name, so all three markers share $1.
    QTest::newRow("quoted and plain spellings of one name, any case") << ":\"tara\" + :TARA + :\"Tara\""
                                                                     << "$1 + $1 + $1" << QStringList{"TARA"};
    // A doubled quote inside a quoted name stands for one quote, giving the name A"B, while the
    // quote inside the literal starts nothing.
    QTest::newRow("doubled quote inside a quoted name") << "select :\"a\"\"b\", '\"x' , :\"c:d\""
                                                       << "select $1, '\"x' , $2" << QStringList{"A\"B", "C:D"};
    QTest::newRow("cast to a quoted type is no name") << "select x::\"Tipo\", :y" << "select x::\"Tipo\", $1" << QStringList{"Y"};
    QTest::newRow("quote after a slice colon is no name") << "select a[1:\"n\"], b[i:\"j\"]" << "select a[1:\"n\"], b[i:\"j\"]" << QStringList{};
    // Empty quotes give no name, so the text is left unchanged.
    QTest::newRow("empty quotes are no name") << "select :\"\" x" << "select :\"\" x" << QStringList{};
    QTest::newRow("multi-line marker lines") << "SELECT * FROM (\nselect :E\n) T\n/* Clausula WHERE */\n/* Clausula ORDER BY */"
                                             << "SELECT * FROM (\nselect $1\n) T\n/* Clausula WHERE */\n/* Clausula ORDER BY */" << QStringList{"E"};
}

void TestNamedParams::translates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    const data::NamedSql out = translateNamedParameters(sql);
    QCOMPARE(out.text, expected);
    QCOMPARE(out.names, names);
}

void TestNamedParams::unterminatedTextIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("literal") << "select 'abc, :a";
    QTest::newRow("identifier") << "select \"abc from t where x = :a";
    QTest::newRow("comment") << "select 1 /* :a";
    // Two comments are opened and only one is closed, so the outer one is still open at the end.
    QTest::newRow("nested comment") << "select 1 /* /* */ :a";
    QTest::newRow("dollar body") << "do $$ begin :a";
    QTest::newRow("quoted name") << "select * from t where id = :\"Número Pesagem";
}

void TestNamedParams::unterminatedTextIsRefused()
{
    QFETCH(QString, sql);
    // Any other exception type, or no exception at all, fails the row.
    QVERIFY_THROWS_EXCEPTION(data::DataError, translateNamedParameters(sql));
}

QTEST_APPLESS_MAIN(TestNamedParams)
#include "tst_namedparams.moc"
