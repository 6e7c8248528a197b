/*
 * Turns criteria rows into SQL text. montaFiltro cuts the list statement at its last ORDER BY and
 * WHERE markers, then resolves each row's connector, operator (kOperadores) and field (through the
 * caller's BuscaCampo). It converts the values through literal, which picks literalTexto,
 * literalNumero or literalData by the field's Classe, and appends one WHERE line per row. Failures
 * travel as FiltroInvalido: a bad date or an ambiguous list aborts at once, and any other fault is
 * noted and thrown after the loop with the first bad row's index.
 */
#include "framework/FiltroSql.h"

#include "platform/text/ParseNumber.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace filtro {

namespace {

// The name the user picks and the SQL operator it becomes; the three LIKE names differ only in
// where montaFiltro adds '%'.
struct Operador {
    const char* nome;
    const char* sql;
};

// In the order of the operator list (sorted).
constexpr Operador kOperadores[] = {
    {"CONTENDO", "LIKE"},  {"DENTRO", "IN"},      {"DIFERENTE", "<>"}, {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="},       {"INICIADO", "LIKE"}, {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="}, {"MENOR", "<"},        {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"},
};

// Exact match on the already trimmed name, so a lower-case "igual" is not found.
const Operador* achaOperador(const QString& nome)
{
    for (const Operador& o : kOperadores)
        if (nome == QLatin1String(o.nome))
            return &o;
    return nullptr;
}

bool ehDigito(QChar c)
{
    // ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A text that is not one number but numbers separated by commas.
bool virgulasEntreNumeros(const QString& texto, const QLocale& locale)
{
    // A text with no comma cannot be a list. A text that reads as one number, with a single
    // decimal comma, is not treated as one either.
    if (!texto.contains(QLatin1Char(',')) || text::parseNumber(texto, locale))
        return false;
    const QStringList partes = texto.split(QLatin1Char(','));
    return std::all_of(partes.begin(), partes.end(),
                       [&locale](const QString& p) { return text::parseNumber(p, locale).has_value(); });
}

} // namespace

QStringList conectores()
{
    return {QStringLiteral("E"), QStringLiteral("OU")};
}

QStringList operadores()
{
    // Names in kOperadores order, which is already sorted, so the list needs no sort of its own.
    QStringList lista;
    for (const Operador& o : kOperadores)
        lista << QLatin1String(o.nome);
    return lista;
}

Classe classeDoTipo(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Classe::Numero;
    case QMetaType::QDate:
        return Classe::Data;
    case QMetaType::QDateTime:
        return Classe::DataHora;
    default:
        // texts, and types whose quoted literal the server converts (times, booleans)
        return Classe::Texto;
    }
}

// The message is picked from motivo, so what() always matches the reason; the row index is kept
// apart for the caller.
FiltroInvalido::FiltroInvalido(Motivo motivo, int criterio)
    : std::runtime_error((motivo == Motivo::DataInvalida     ? mensagemDataInvalida()
                          : motivo == Motivo::ListaAmbigua ? mensagemListaAmbigua()
                                                           : mensagemCriterioInvalido())
                             .toStdString())
    , motivo_(motivo)
    , criterio_(criterio)
{
}

QString mensagemDataInvalida()
{
    return QStringLiteral("Data Inválida!") + QStringLiteral("\n\r") + QStringLiteral("Formato válido : DD/MM/AAAA");
}

QString mensagemCriterioInvalido()
{
    return QStringLiteral("Erro no Critério de Seleção!");
}

QString mensagemListaAmbigua()
{
    return QStringLiteral("Lista de números ambígua! Separe os números com ponto e vírgula (;), por exemplo: 1,5; 2,5");
}

QString separadorLista(Classe classe, const QLocale& locale)
{
    // where the comma is the decimal separator it cannot also separate numbers
    return classe == Classe::Numero && locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(";")
                                                                                  : QStringLiteral(",");
}

int ultimaLinhaCom(const QStringList& linhas, const QString& marca)
{
    const int i = framework::ultimaLinhaCom(linhas, marca);
    return i > 0 ? i : -1;
}

QString literalTexto(const QString& texto)
{
    QString t = texto;
    t.remove(QChar(0));
    // Only a text with a backslash takes the E'' form: O'Brien gives 'O''Brien', and a\b gives
    // E'a\\b'.
    const bool barra = t.contains(QLatin1Char('\\'));
    if (barra)
        t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return (barra ? QLatin1String("E'") : QLatin1String("'")) + t + QLatin1Char('\'');
}

QString literalNumero(const QString& texto, const QLocale& locale)
{
    const QString t = texto.trimmed();
    // parseNumber decides whether the text is a number at all; the loop below only rewrites its
    // characters.
    if (!text::parseNumber(t, locale))
        throw FiltroInvalido(FiltroInvalido::Motivo::CriterioInvalido, -1);
    // the text read as a number: the same digits, sign and exponent, with a dot for the
    // regional decimal character (no rounding through a double)
    const QString decimal = locale.decimalPoint();
    QString sql;
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        // The regional decimal is matched as a string and skipped whole, since it may be longer
        // than one character. With a comma decimal, -1,5 becomes -1.5.
        if (!decimal.isEmpty() && t.mid(i).startsWith(decimal)) {
            sql += QLatin1Char('.');
            i += decimal.size();
            continue;
        }
        if (ehDigito(c) || c == QLatin1Char('+') || c == QLatin1Char('-'))
            sql += c;
        else if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            sql += QLatin1Char('E');
        else
            throw FiltroInvalido(FiltroInvalido::Motivo::CriterioInvalido, -1);
        ++i;
    }
    return sql;
}

QString literalData(const QString& texto)
{
    // day and month of one or two digits, a year of four
    static const QRegularExpression formato(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = formato.match(texto.trimmed());
    // QDate rejects impossible days, so a day 31 in month 02 matches the pattern and still throws;
    // one-digit day and month are written back zero-padded in the DATE literal.
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    if (!d.isValid())
        throw FiltroInvalido(FiltroInvalido::Motivo::DataInvalida, -1);
    return QStringLiteral("DATE '%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
}

QString literal(Classe classe, const QString& texto, const QLocale& locale)
{
    switch (classe) {
    case Classe::Numero:
        return literalNumero(texto, locale);
    case Classe::Data:
    // A date-and-time field takes the same date literal; montaFiltro casts the field itself to a
    // date to match.
    case Classe::DataHora:
        return literalData(texto);
    case Classe::Texto:
        break;
    }
    return literalTexto(texto);
}

QString nomeCampo(const QString& nome)
{
    return framework::identificador(nome);
}

QStringList ComandoFiltrado::sqlTeste() const
{
    // The extra condition returns no rows, so the server can check the statement without fetching.
    // It is joined with AND when rows have already opened a WHERE, and starts the WHERE otherwise.
    return linhas + QStringList{criterios > 0 ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")};
}

ComandoFiltrado montaFiltro(const QStringList& sql, const std::vector<Criterio>& criterios, const BuscaCampo& busca,
                            const QLocale& locale)
{
    ComandoFiltrado r;
    r.linhas = sql;

    // Example: with [SELECT, FROM, where marker, WHERE, a = 1, sort marker, ORDER BY x], o is 5
    // and the last two lines go to cauda. w is 2, so linhas keeps only SELECT and FROM.
    const int w = ultimaLinhaCom(r.linhas, kMarcaWhere);
    const int o = ultimaLinhaCom(r.linhas, kMarcaOrderBy);
    if (o >= 0) {
        r.cauda = r.linhas.mid(o);
        r.linhas = r.linhas.mid(0, o);
    }
    // the previous filter goes (a WHERE marker among the sort lines has already left)
    if (w >= 0 && w < r.linhas.size())
        r.linhas = r.linhas.mid(0, w);

    // Only the first bad row is recorded and the loop goes on, so a bad date or ambiguous list in
    // a later row still wins with its own message.
    int invalido = -1;   // the first criterion that would not run
    for (size_t i = 0; i < criterios.size(); ++i) {
        const Criterio& c = criterios[i];
        const int n = int(i);
        auto marca = [&] {
            if (invalido < 0)
                invalido = n;
        };

        QString conector;
        // The first row's connector is never read, so whatever it holds is ignored.
        if (i > 0) {
            const QString t = c.conector.trimmed();
            if (t == QLatin1String("E"))
                conector = QStringLiteral("AND");
            else if (t == QLatin1String("OU"))
                conector = QStringLiteral("OR");
            else
                marca();
        }

        const QString nomeOperador = c.operador.trimmed();
        const Operador* op = achaOperador(nomeOperador);
        if (!op)
            marca();

        // Without a busca function every field is unknown, and the whole filter fails.
        const std::optional<Campo> campo = busca ? busca(c.campo.trimmed()) : std::nullopt;
        if (!campo)
            marca();
        // An unknown field falls back to Texto so the row is still built and later rows are still
        // checked.
        const Classe classe = campo ? campo->classe : Classe::Texto;

        // one value; a bad date stops here, any other bad value marks the criterion
        auto valor = [&](const QString& texto) -> QString {
            try {
                return literal(classe, texto, locale);
            } catch (const FiltroInvalido& e) {
                if (e.motivo() == FiltroInvalido::Motivo::DataInvalida)
                    throw FiltroInvalido(FiltroInvalido::Motivo::DataInvalida, n);
                // The empty value lets the row be written anyway; the throw after the loop
                // discards the result.
                marca();
                return {};
            }
        };

        QString valorSql;
        if (op && campo) {
            if (nomeOperador == QLatin1String("NULO")) {
                // no value
            } else if (nomeOperador == QLatin1String("DENTRO")) {
                // In a comma-decimal locale a number field splits at ";": "1,5; 2,5" gives the
                // items 1,5 and 2,5, written (1.5, 2.5).
                const QString separador = separadorLista(classe, locale);
                QStringList itens;
                // Each item is trimmed before both the ambiguity check and the conversion. The
                // item "1,5, 2,5" reads as numbers separated by commas and throws ListaAmbigua.
                for (const QString& item : c.valor1.trimmed().split(separador)) {
                    // numbers separated by commas where the comma is also the decimal separator
                    // ("1,5, 2,5") read two ways: refused rather than guessed
                    if (separador != QLatin1String(",") && virgulasEntreNumeros(item.trimmed(), locale))
                        throw FiltroInvalido(FiltroInvalido::Motivo::ListaAmbigua, n);
                    itens << valor(item.trimmed());
                }
                valorSql = QLatin1Char('(') + itens.join(QLatin1String(", ")) + QLatin1Char(')');
            } else {
                QString v1 = c.valor1.trimmed();
                // The wildcards are added before conversion, so they end up inside the quotes:
                // INICIADO abc gives 'abc%'. On a number field the '%' makes literalNumero fail
                // and the row is marked.
                if (nomeOperador == QLatin1String("INICIADO"))
                    v1 = v1 + QLatin1Char('%');
                else if (nomeOperador == QLatin1String("FINALIZADO"))
                    v1 = QLatin1Char('%') + v1;
                else if (nomeOperador == QLatin1String("CONTENDO"))
                    v1 = QLatin1Char('%') + v1 + QLatin1Char('%');
                valorSql = valor(v1);
                // ENTRE writes both values: valor1 AND valor2.
                if (nomeOperador == QLatin1String("ENTRE"))
                    valorSql += QLatin1String(" AND ") + valor(c.valor2.trimmed());
            }
        }

        // a date and time field is compared by its date: "IGUAL 31/01/2024" is the whole day
        QString lado = nomeCampo(campo ? campo->nome : c.campo.trimmed());
        // NULO keeps the bare field; the cast is only for comparisons with a typed date.
        if (classe == Classe::DataHora && nomeOperador != QLatin1String("NULO"))
            lado = QStringLiteral("CAST(%1 AS DATE)").arg(lado);

        // The marker and the "WHERE " line come only before the first row; later rows join through
        // their connectors.
        if (i == 0)
            r.linhas << kMarcaWhere << QStringLiteral("WHERE ");
        // A second row with OU, field Nome, IGUAL and value x gives OR  "Nome" = 'x'. A first
        // row's line starts with the two blanks, and a NULO row ends in a blank after IS NULL.
        r.linhas << conector + QLatin1String("  ") + lado + QLatin1Char(' ') + QLatin1String(op ? op->sql : "")
                + QLatin1Char(' ') + valorSql;
        ++r.criterios;
    }
    // Thrown only after the loop, so every row was examined first.
    if (invalido >= 0)
        throw FiltroInvalido(FiltroInvalido::Motivo::CriterioInvalido, invalido);
    return r;
}

} // namespace filtro
