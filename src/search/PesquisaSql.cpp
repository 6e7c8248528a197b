/*
 * Builds the SQL text and bound values of the search dialogs as lists of lines around two marker
 * lines, kMarcadorWhere and kMarcadorOrderBy. montaComando and montaComandoRelatorio wrap the
 * caller's statement as subquery T, and montaFiltro builds a WHERE line whose word travels as the
 * kParametroPalavra parameter. aplicaFiltro and ordenaPor replace the lines at a marker. The other
 * helpers rework plain SQL text, change case for ASCII letters only, detect the activity column,
 * read tick values and turn result rows into text.
 */
#include "search/PesquisaSql.h"

#include "platform/widgets/FieldText.h"

namespace pesquisa {

QStringList montaComando(const QString& sql, const QString& campoOrdem)
{
    // Example: montaComando("SELECT A FROM X", " NOME ") gives "SELECT * FROM (", "SELECT A FROM
    // X", ") T", the two markers, and ORDER BY with identificador("NOME"). A blank campoOrdem
    // leaves the sort marker as the last line.
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") T"), kMarcadorWhere, kMarcadorOrderBy};
    const QString campo = campoOrdem.trimmed();
    if (!campo.isEmpty())
        linhas << QStringLiteral("ORDER BY ") + identificador(campo);
    return linhas;
}

QStringList montaComandoRelatorio(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kMarcadorWhere, kMarcadorOrderBy};
}

// The list's order fixes the meaning of the 1-based DefaultOperator: 3 is "Contendo" here, and 1
// is "Contendo" in operadores2.
QStringList operadores5()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"), QStringLiteral("="),
            QStringLiteral("<"),        QStringLiteral("<="),         QStringLiteral(">"),        QStringLiteral(">="),
            QStringLiteral("<>")};
}

QStringList operadores2()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("="),
            QStringLiteral("<"),        QStringLiteral("<="),       QStringLiteral(">"),          QStringLiteral(">="),
            QStringLiteral("<>")};
}

bool comparaTexto(const QString& operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado");
}

Comparacao predicado(const QString& operador, const QString& valor)
{
    // The trimmed word is returned as the value to bind. The LIKE operators add the % wildcards,
    // so Contendo with "  ab " gives "%ab%". An operator in neither list throws
    // std::invalid_argument.
    const QString v = valor.trimmed();
    const QString parametro = QLatin1Char(':') + kParametroPalavra;
    const QString like = QStringLiteral("LIKE ") + parametro;
    if (operador == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + v + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {like, v + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + v};
    static const QStringList comparacoes{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                         QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (comparacoes.contains(operador))
        return {operador + QLatin1Char(' ') + parametro, v};
    throw std::invalid_argument(QStringLiteral("Operador de pesquisa desconhecido: '%1'").arg(operador).toStdString());
}

QString maiusculasAZ(const QString& texto)
{
    QString r = texto;
    // Only ASCII letters change, so "ação" becomes "AçãO"; minusculasAZ does the same in the other
    // direction.
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString minusculasAZ(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    return r;
}

QString palavraNoModo(const QString& palavra, ModoCaixa modo)
{
    switch (modo) {
    case ModoCaixa::Maiusculas:
        return maiusculasAZ(palavra);
    case ModoCaixa::Minusculas:
        return minusculasAZ(palavra);
    case ModoCaixa::Identico:
        break;
    }
    return palavra;
}

QString expressaoColuna(const QString& coluna, ModoCaixa modo, bool colunaTexto, const QString& operador)
{
    QString e = identificador(coluna);
    // The column is cast to text when a case function will wrap it or the operator is a LIKE one,
    // unless it is already text. Example: a numeric column with Identico and "=" stays bare, but
    // with Identico and "Contendo" it becomes CAST(col AS text).
    const bool comoTexto = modo != ModoCaixa::Identico || comparaTexto(operador);
    if (comoTexto && !colunaTexto)
        e = QStringLiteral("CAST(") + e + QStringLiteral(" AS text)");
    switch (modo) {
    case ModoCaixa::Maiusculas:
        return QStringLiteral("Upper(") + e + QLatin1Char(')');
    case ModoCaixa::Minusculas:
        return QStringLiteral("Lower(") + e + QLatin1Char(')');
    case ModoCaixa::Identico:
        break;
    }
    return e;
}

Filtro montaFiltro(const QString& coluna, bool colunaTexto, const QString& operador, const QString& palavra,
                   ModoCaixa modo)
{
    // The word is changed by the same mode as the column. For example, Maiusculas with "Contendo"
    // and "ab" gives WHERE Upper(col) LIKE, bound to "%AB%".
    const Comparacao c = predicado(operador, palavraNoModo(palavra, modo));
    return {QStringLiteral("WHERE ") + expressaoColuna(coluna, modo, colunaTexto, operador) + QLatin1Char(' ') + c.texto,
            c.valor};
}

void aplicaFiltro(QStringList& linhas, const QString& linhaFiltro)
{
    const int where = data::sql::ultimaLinhaCom(linhas, kMarcadorWhere);
    const int ordem = data::sql::ultimaLinhaCom(linhas, kMarcadorOrderBy);
    // Without a WHERE marker, the filter goes before the sort marker, or at the end when neither
    // marker exists.
    int posicao = where >= 0 ? where : (ordem >= 0 ? ordem : int(linhas.size()));
    if (where >= 0) {
        // the marker and the previous filter, up to the sort marker (or the end without one)
        const int fim = ordem > where ? ordem : int(linhas.size());
        linhas.erase(linhas.begin() + where, linhas.begin() + fim);
    }
    // Inserting the filter and then the marker at the same position leaves the marker first.
    // Example: lines S, W, old, O, ord become S, O, ord after the erase, then S, W, new, O, ord
    // after the inserts.
    linhas.insert(posicao, linhaFiltro);
    linhas.insert(posicao, kMarcadorWhere);
}

void ordenaPor(QStringList& linhas, const QString& campo)
{
    const int ordem = data::sql::ultimaLinhaCom(linhas, kMarcadorOrderBy);
    if (ordem >= 0)
        linhas.erase(linhas.begin() + ordem, linhas.end());
    linhas << kMarcadorOrderBy << QStringLiteral("ORDER BY ") + identificador(campo);
}

QString ordenaPelaColuna(const QString& sql, const QString& campo)
{
    const QString coluna = identificador(campo);
    QString texto = sql;
    // the final line break is no part of the clauses
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    else if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);

    const qsizetype where = texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype ordem = texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    qsizetype corte = texto.size();
    if (where >= 0)
        corte = where;
    if (ordem >= 0 && ordem < corte)
        corte = ordem;

    QString filtro;
    if (where >= 0) {
        // from the second character after "where" up to "order by"
        const qsizetype inicio = where + 6;
        const qsizetype fim = ordem >= 0 ? ordem : texto.size();
        if (fim > inicio)
            filtro = texto.mid(inicio, fim - inicio);
    }
    const QString parteOrdem = ordem >= 0 ? texto.mid(ordem + 9) : QString();

    QString novo = texto.left(corte);
    if (!filtro.trimmed().isEmpty())
        novo += QStringLiteral(" where ") + filtro.trimmed();
    const bool ascendente = sql.contains(QStringLiteral(" order by ") + coluna + QStringLiteral(" ASC /* ORDER ASC */"));
    const QString direcao = ascendente ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */");
    if (parteOrdem != coluna)
        novo += QStringLiteral(" order by ") + coluna + direcao;
    return novo;
}

QString valorWordSearch(const QString& palavra, ModoPesquisa modo)
{
    const QString p = maiusculasAZ(palavra).trimmed();
    switch (modo) {
    case ModoPesquisa::Conteudo:
        return QLatin1Char('%') + p + QLatin1Char('%');
    case ModoPesquisa::IniciadoPor:
        return p + QLatin1Char('%');
    case ModoPesquisa::FinalizadoPor:
        return QLatin1Char('%') + p;
    }
    return p;
}

QString campoAtivo(const QString& sql, const QString& nomeCampoAtivo)
{
    // The test is a plain substring of the upper-cased statement, so a statement naming only
    // INATIVO or DATA_ATIVO also selects ATIVO. A given name always wins.
    if (nomeCampoAtivo.isEmpty() && sql.toUpper().contains(QLatin1String("ATIVO")))
        return QStringLiteral("ATIVO");
    return nomeCampoAtivo;
}

QString linhaAtivo(const QString& coluna, bool ativos, bool inativos)
{
    // Equal flags give an empty string and so no restriction. Otherwise the line starts with AND,
    // so it needs a condition before it.
    if (ativos == inativos)
        return {};
    return QStringLiteral(" AND ") + identificador(coluna) + (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

bool marcado(const QVariant& valor)
{
    bool ok = false;
    // True only for a value that converts to the number 1. So 1, 1.0 and "1" tick, while null, 2
    // and text do not.
    const double v = valor.toDouble(&ok);
    return ok && v == 1;
}

QStringList listaResultado(const data::Dataset& ds, bool multipla, int resultField)
{
    // In multi-select mode SEL is field 0, so resultField is used as the field index; otherwise it
    // is 1-based. An index outside the fields throws std::out_of_range.
    const int coluna = multipla ? resultField : resultField - 1;
    if (coluna < 0 || coluna >= ds.fieldCount())
        throw std::out_of_range("coluna de resultado inexistente");
    auto texto = [&](int linha) {
        return ui::textoDoValor(ds.value(linha, coluna), ds.fieldType(coluna), QString(), true);
    };
    QStringList lista;
    // Single mode returns the current record. Multi-select mode returns the only row of a one-row
    // result, ticked or not; otherwise it returns every ticked row in order, or an empty list.
    if (!multipla) {
        lista << texto(ds.recNo());
        return lista;
    }
    if (ds.recordCount() == 1) {
        lista << texto(0);
        return lista;
    }
    for (int linha = 0; linha < ds.recordCount(); ++linha)
        if (marcado(ds.value(linha, 0)))
            lista << texto(linha);
    return lista;
}

} // namespace pesquisa
