// The search dialogs' SQL text without a database: the wrapped statement, the filter line and
// its bound value, the case modes, the two kinds of title-click sort and the activity line.
#include "search/PesquisaSql.h"

#include <QtTest>

using namespace pesquisa;

// Each slot calls one function from the pesquisa namespace and compares its text or bound value as
// exact strings, so any change to the generated SQL, even in spacing, fails here; each *_data slot
// supplies rows, and QtTest runs the matching slot once per row.
class TestPesquisaSql : public QObject {
    Q_OBJECT
private slots:
    void statementAroundTheCallers();
    void comparison_data();
    void comparison();
    void unknownOperatorIsRefused();
    void caseChangesOnlyAToZ_data();
    void caseChangesOnlyAToZ();
    void filterLine_data();
    void filterLine();
    void searchReplacesTheFilterAndKeepsTheSort();
    void titleClickSort();
    void ownStatementSort_data();
    void ownStatementSort();
    void wordSearchValue_data();
    void wordSearchValue();
    void activityColumn_data();
    void activityColumn();
    void activityLine_data();
    void activityLine();
};

// montaComando wraps the caller's statement as the derived table T and adds the WHERE and ORDER BY
// marker lines that aplicaFiltro and ordenaPor work against. Its optional sort name is trimmed,
// has its inner quote doubled and is quoted, so '  Nome "X  ' gives "Nome ""X". The report form
// differs only in selecting T.* and in its trailing spaces.
void TestPesquisaSql::statementAroundTheCallers()
{
    const QString sql = QStringLiteral("SELECT a \"A\"\n  FROM t\n ORDER BY a");
    QCOMPARE(montaComando(sql), (QStringList{"SELECT * FROM (", sql, ") T", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    QCOMPARE(montaComando(sql, QStringLiteral("  Nome \"X  ")),
             (QStringList{"SELECT * FROM (", sql, ") T", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                          "ORDER BY \"Nome \"\"X\""}));
    QCOMPARE(montaComandoRelatorio(sql),
             (QStringList{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

// The value is never part of the text: the comparison names the parameter.
void TestPesquisaSql::comparison_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("parametro");
    // Every operator names the same parameter. The three LIKE forms put % around, before or after
    // the trimmed word, so an empty word under Contendo gives "%%".
    const QString like = QStringLiteral("LIKE :PESQUISA_PALAVRA");
    QTest::newRow("Contendo, trimmed") << "Contendo" << "  ab c " << like << "%ab c%";
    QTest::newRow("Iniciado") << "Iniciado" << "ab" << like << "ab%";
    QTest::newRow("Finalizado") << "Finalizado" << "ab" << like << "%ab";
    QTest::newRow("Contendo empty") << "Contendo" << "" << like << "%%";
    // The word with quotes and OR 1=1 reaches only the bound value unchanged, while the text holds
    // just the operator and the parameter name.
    QTest::newRow("a quote stays in the value") << "=" << "D'AV' OR 1=1 --" << "= :PESQUISA_PALAVRA" << "D'AV' OR 1=1 --";
    // Each relational operator keeps its own symbol, and the value " 5 " is trimmed to "5".
    for (const char* op : {"<", "<=", ">", ">=", "<>"})
        QTest::newRow(op) << op << " 5 " << QString::fromLatin1(op) + " :PESQUISA_PALAVRA" << "5";
}

void TestPesquisaSql::comparison()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QFETCH(QString, parametro);
    const Comparacao c = predicado(operador, valor);
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.valor, parametro);
}

void TestPesquisaSql::unknownOperatorIsRefused()
{
    // An operator outside the known set, whether a fragment like "1=1 OR" or an empty string, must
    // throw std::invalid_argument instead of returning text.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, predicado(QStringLiteral("1=1 OR"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, predicado(QString(), QStringLiteral("x")));
}

void TestPesquisaSql::caseChangesOnlyAToZ_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("maiusculas");
    QTest::addColumn<QString>("minusculas");
    QTest::newRow("plain") << "abc XYZ 12" << "ABC XYZ 12" << "abc xyz 12";
    // Only ASCII letters change case: "álvaro ÉDSON ç" upper-cases to "áLVARO ÉDSON ç", leaving á
    // and ç as they are, and lower-cases to "álvaro Édson ç", keeping É.
    QTest::newRow("accented letters keep their case") << "álvaro ÉDSON ç" << "áLVARO ÉDSON ç" << "álvaro Édson ç";
    QTest::newRow("quote and percent") << "d'av %x" << "D'AV %X" << "d'av %x";
}

void TestPesquisaSql::caseChangesOnlyAToZ()
{
    QFETCH(QString, texto);
    QFETCH(QString, maiusculas);
    QFETCH(QString, minusculas);
    QCOMPARE(maiusculasAZ(texto), maiusculas);
    QCOMPARE(minusculasAZ(texto), minusculas);
    // palavraNoModo must agree with the two helpers in its Maiusculas and Minusculas modes and
    // must leave the text untouched in Identico.
    QCOMPARE(palavraNoModo(texto, ModoCaixa::Maiusculas), maiusculas);
    QCOMPARE(palavraNoModo(texto, ModoCaixa::Minusculas), minusculas);
    QCOMPARE(palavraNoModo(texto, ModoCaixa::Identico), texto);
}

void TestPesquisaSql::filterLine_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<bool>("texto");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("valor");
    // ModoCaixa travels through the data table as an int and is cast back in filterLine.
    const int mai = int(ModoCaixa::Maiusculas), mi = int(ModoCaixa::Minusculas), id = int(ModoCaixa::Identico);
    // Here " josé " is trimmed and upper-cased A–Z only, giving JOSé, and is wrapped as "%JOSé%".
    // The column is wrapped in Upper() to match.
    QTest::newRow("Maiúsculas") << "Motorista" << true << "Contendo" << " josé " << mai
                                << "WHERE Upper(\"Motorista\") LIKE :PESQUISA_PALAVRA" << "%JOSé%";
    QTest::newRow("Minúsculas") << "Motorista" << true << "Iniciado" << "MAR" << mi
                                << "WHERE Lower(\"Motorista\") LIKE :PESQUISA_PALAVRA" << "mar%";
    QTest::newRow("Idêntico") << "Motorista" << true << "=" << "Maria" << id << "WHERE \"Motorista\" = :PESQUISA_PALAVRA"
                              << "Maria";
    // A double quote inside a column name is doubled inside the identifier quotes.
    QTest::newRow("quoted name") << "Peso \"bruto\"" << true << "Finalizado" << "x" << id
                                 << "WHERE \"Peso \"\"bruto\"\"\" LIKE :PESQUISA_PALAVRA" << "%x";
    // a number compared as text where the comparison is one of text; as itself otherwise
    QTest::newRow("number in Maiúsculas") << "Peso" << false << ">" << "5" << mai
                                          << "WHERE Upper(CAST(\"Peso\" AS text)) > :PESQUISA_PALAVRA" << "5";
    QTest::newRow("number, LIKE, Idêntico") << "Peso" << false << "Contendo" << "5" << id
                                            << "WHERE CAST(\"Peso\" AS text) LIKE :PESQUISA_PALAVRA" << "%5%";
    QTest::newRow("number, =, Idêntico") << "Peso" << false << "=" << "5" << id << "WHERE \"Peso\" = :PESQUISA_PALAVRA"
                                         << "5";
}

void TestPesquisaSql::filterLine()
{
    QFETCH(QString, coluna);
    QFETCH(bool, texto);
    QFETCH(QString, operador);
    QFETCH(QString, palavra);
    QFETCH(int, modo);
    QFETCH(QString, linha);
    QFETCH(QString, valor);
    const Filtro f = montaFiltro(coluna, texto, operador, palavra, ModoCaixa(modo));
    QCOMPARE(f.linha, linha);
    QCOMPARE(f.valor, valor);
}

// A second filter takes the first one's place; the sort after the ORDER BY marker stays.
void TestPesquisaSql::searchReplacesTheFilterAndKeepsTheSort()
{
    // The sort column "a" is given up front, so the ORDER BY line exists before any filter. Each
    // aplicaFiltro call puts its line straight after the WHERE marker in place of the earlier
    // filter.
    QStringList linhas = montaComando(QStringLiteral("SELECT 1 a"), QStringLiteral("a"));
    aplicaFiltro(linhas, QStringLiteral("WHERE x = :P"));
    aplicaFiltro(linhas, QStringLiteral("WHERE y = :P"));
    QCOMPARE(linhas, (QStringList{"SELECT * FROM (", "SELECT 1 a", ") T", "/* Clausula WHERE */", "WHERE y = :P",
                                  "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
    // a marker text inside the caller's statement is no marker
    QStringList comLiteral = montaComando(QStringLiteral("SELECT '/* Clausula ORDER BY */' a"));
    // The line holding the literal is left unchanged. The filter goes after the separate WHERE
    // marker line, and nothing follows the ORDER BY marker, because no sort was given.
    aplicaFiltro(comLiteral, QStringLiteral("WHERE z = :P"));
    QCOMPARE(comLiteral, (QStringList{"SELECT * FROM (", "SELECT '/* Clausula ORDER BY */' a", ") T", "/* Clausula WHERE */",
                                      "WHERE z = :P", "/* Clausula ORDER BY */"}));
}

// The sort of variants 2 and 5: one ORDER BY, always ascending, the filter kept.
void TestPesquisaSql::titleClickSort()
{
    QStringList linhas = montaComando(QStringLiteral("SELECT 1 a"));
    aplicaFiltro(linhas, QStringLiteral("WHERE x = :P"));
    // A second click on the same title still leaves one ascending line, unlike ordenaPelaColuna,
    // which toggles the direction.
    ordenaPor(linhas, QStringLiteral("Nome"));
    ordenaPor(linhas, QStringLiteral("Nome"));
    QCOMPARE(linhas, (QStringList{"SELECT * FROM (", "SELECT 1 a", ") T", "/* Clausula WHERE */", "WHERE x = :P",
                                  "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    // A new title replaces the sort line, and the filter at index 4 is untouched; from index 5 on,
    // only the marker and the one ORDER BY remain.
    ordenaPor(linhas, QStringLiteral("Placa"));
    QCOMPARE(linhas.mid(5), (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Placa\""}));
}

void TestPesquisaSql::ownStatementSort_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("novo");
    const QString base = QStringLiteral("select nome \"Nome\", placa \"Placa\" from t ");
    QTest::newRow("first click ascends") << base << "Nome" << base + " order by \"Nome\" ASC /* ORDER ASC */";
    QTest::newRow("second click descends") << base + " order by \"Nome\" ASC /* ORDER ASC */" << "Nome"
                                           << base + "  order by \"Nome\" DESC /* ORDER DESC */";
    QTest::newRow("third click ascends again") << base + "  order by \"Nome\" DESC /* ORDER DESC */" << "Nome"
                                               << base + "   order by \"Nome\" ASC /* ORDER ASC */";
    QTest::newRow("another title starts ascending") << base + " order by \"Nome\" ASC /* ORDER ASC */" << "Placa"
                                                    << base + "  order by \"Placa\" ASC /* ORDER ASC */";
    // Here "\nWHERE" becomes "\n where" with the condition kept, while "\nORDER BY nome\n" is
    // dropped entirely before the new ascending order is appended.
    QTest::newRow("the filter stays, final line break dropped")
        << "select nome \"Nome\" from t\nWHERE upper(nome) LIKE :WordSearch\nORDER BY nome\n" << "Nome"
        << "select nome \"Nome\" from t\n where upper(nome) LIKE :WordSearch order by \"Nome\" ASC /* ORDER ASC */";
    // When the statement's own order names exactly the clicked column, that clause is removed and
    // none is added, so the result is base alone.
    QTest::newRow("own order equal to the column: no order")
        << base + "order by \"Nome\"" << "Nome" << base;
    QTest::newRow("quote in the column") << base << "A\"B" << base + " order by \"A\"\"B\" ASC /* ORDER ASC */";
}

void TestPesquisaSql::ownStatementSort()
{
    QFETCH(QString, sql);
    QFETCH(QString, campo);
    QFETCH(QString, novo);
    QCOMPARE(ordenaPelaColuna(sql, campo), novo);
}

void TestPesquisaSql::wordSearchValue_data()
{
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("valor");
    // valorWordSearch upper-cases A–Z only and trims, so "  maría " gives "%MARíA%".
    QTest::newRow("Conteúdo, upper-cased then trimmed") << "  maría " << int(ModoPesquisa::Conteudo) << "%MARíA%";
    QTest::newRow("Iniciado por") << "abc" << int(ModoPesquisa::IniciadoPor) << "ABC%";
    QTest::newRow("Finalizado por") << "abc" << int(ModoPesquisa::FinalizadoPor) << "%ABC";
    QTest::newRow("empty word matches every value") << "" << int(ModoPesquisa::Conteudo) << "%%";
}

void TestPesquisaSql::wordSearchValue()
{
    QFETCH(QString, palavra);
    QFETCH(int, modo);
    QFETCH(QString, valor);
    QCOMPARE(valorWordSearch(palavra, ModoPesquisa(modo)), valor);
}

void TestPesquisaSql::activityColumn_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("dado");
    QTest::addColumn<QString>("campo");
    // In these rows, a lower-case ativo anywhere in the text, even inside 'inativos', yields
    // "ATIVO". A non-empty second argument is returned instead of anything found in the statement.
    QTest::newRow("a column ativo") << "select id, ativo from t" << "" << "ATIVO";
    QTest::newRow("inside another word") << "select id, 'inativos' x from t" << "" << "ATIVO";
    QTest::newRow("none") << "select id from t" << "" << "";
    QTest::newRow("given by the caller") << "select id, ativo, situacao from t" << "SITUACAO" << "SITUACAO";
}

void TestPesquisaSql::activityColumn()
{
    QFETCH(QString, sql);
    QFETCH(QString, dado);
    QFETCH(QString, campo);
    QCOMPARE(campoAtivo(sql, dado), campo);
}

void TestPesquisaSql::activityLine_data()
{
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<QString>("linha");
    // linhaAtivo quotes the column it is given and returns an AND fragment padded with spaces: "=
    // 1" for active only and "= 0" for inactive only. With both ticked, it returns an empty string
    // and adds no condition.
    QTest::newRow("only active") << true << false << " AND \"ativo\" = 1 ";
    QTest::newRow("only inactive") << false << true << " AND \"ativo\" = 0 ";
    QTest::newRow("both: no condition") << true << true << "";
}

void TestPesquisaSql::activityLine()
{
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(QString, linha);
    QCOMPARE(linhaAtivo(QStringLiteral("ativo"), ativos, inativos), linha);
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication, which is enough, since these slots create no
// widgets.
QTEST_GUILESS_MAIN(TestPesquisaSql)
#include "tst_pesquisasql.moc"
