#include "framework/SqlMarcadores.h"

#include <algorithm>
#include <vector>

namespace framework {

QString identificador(const QString& campo)
{
    QString q = campo;
    q.remove(QChar(0)); // no statement can carry it
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

bool ehInicioDeNome(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool ehDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the quoted text that opens at i (a doubled quote stands for one; with
// escapes, a backslash takes the next character along); the end of the text when it stays open.
qsizetype fimDasAspas(const QString& s, qsizetype i, QChar aspas, bool escapes)
{
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (escapes && s[j] == QLatin1Char('\\')) {
            ++j;
        } else if (s[j] == aspas) {
            if (j + 1 < n && s[j + 1] == aspas)
                ++j;
            else
                return j + 1;
        }
    }
    return n;
}

// Index just past the block comment that opens at i (comments nest); the end when it stays open.
qsizetype fimDoComentario(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    int nivel = 0;
    for (qsizetype j = i; j + 1 < n; ++j) {
        if (s[j] == QLatin1Char('/') && s[j + 1] == QLatin1Char('*')) {
            ++nivel;
            ++j;
        } else if (s[j] == QLatin1Char('*') && s[j + 1] == QLatin1Char('/')) {
            ++j;
            if (--nivel == 0)
                return j + 1;
        }
    }
    return n;
}

// The tag ("$$" or "$nome$") of a dollar-quoted body that opens at i; empty when none does.
QString marcaDeDolar(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && s[j] == QLatin1Char('$'))
        return QStringLiteral("$$");
    if (j >= n || !ehInicioDeNome(s[j]))
        return {};
    while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
        ++j;
    return j < n && s[j] == QLatin1Char('$') ? s.mid(i, j - i + 1) : QString();
}

} // namespace

QList<int> linhasComMarcador(const QStringList& linhas, const QString& marcador)
{
    const QString sql = linhas.join(QLatin1Char('\n'));
    // where each line starts in the joined text
    std::vector<qsizetype> inicios;
    inicios.reserve(size_t(linhas.size()));
    qsizetype inicio = 0;
    for (const QString& linha : linhas) {
        inicios.push_back(inicio);
        inicio += linha.size() + 1;
    }
    auto linhaDe = [&inicios](qsizetype posicao) {
        return int(std::upper_bound(inicios.begin(), inicios.end(), posicao) - inicios.begin()) - 1;
    };

    QList<int> achadas;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar anterior = i > 0 ? sql[i - 1] : QChar();
        const QChar proximo = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            const bool escapes = (anterior == QLatin1Char('E') || anterior == QLatin1Char('e'))
                && (i < 2 || !ehDeNome(sql[i - 2]));
            i = fimDasAspas(sql, i, c, escapes);
        } else if (c == QLatin1Char('"')) {
            i = fimDasAspas(sql, i, c, false);
        } else if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim;
        } else if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
            const qsizetype fim = fimDoComentario(sql, i);
            if (QStringView(sql).mid(i, fim - i) == marcador) {
                const int linha = linhaDe(i);
                if (achadas.isEmpty() || achadas.last() != linha)
                    achadas << linha;
            }
            i = fim;
        } else if (c == QLatin1Char('$') && !ehDeNome(anterior)) {
            const QString marca = marcaDeDolar(sql, i);
            if (marca.isEmpty()) {
                ++i;
            } else {
                const qsizetype fim = sql.indexOf(marca, i + marca.size());
                i = fim < 0 ? n : fim + marca.size();
            }
        } else {
            ++i;
        }
    }
    return achadas;
}

int ultimaLinhaCom(const QStringList& linhas, const QString& marcador)
{
    const QList<int> achadas = linhasComMarcador(linhas, marcador);
    return achadas.isEmpty() ? -1 : achadas.last();
}

bool temMarcador(const QStringList& linhas, const QString& marcador)
{
    return !linhasComMarcador(linhas, marcador).isEmpty();
}

namespace {
void acrescentaOrdem(QStringList& linhas, const QString& campo, const QString& direcao)
{
    linhas << kMarcadorOrderBy;
    linhas << QStringLiteral("ORDER BY ") + identificador(campo) + (direcao.isEmpty() ? QString() : QLatin1Char(' ') + direcao);
}
} // namespace

void ordenaLista(QStringList& linhas, const QString& campo, const QString& direcao)
{
    const bool temWhere = temMarcador(linhas, kMarcadorWhere);
    const int ordem = ultimaLinhaCom(linhas, kMarcadorOrderBy);
    if (ordem > 0)
        linhas.erase(linhas.begin() + ordem, linhas.end());
    if (!temWhere)
        linhas << kMarcadorWhere;
    acrescentaOrdem(linhas, campo, direcao);
}

void ordenaDetalhe(QStringList& linhas, const QString& campo)
{
    const int ordem = ultimaLinhaCom(linhas, kMarcadorOrderBy);
    if (ordem >= 0)
        linhas.erase(linhas.begin() + ordem, linhas.end());
    else
        linhas << kMarcadorWhere;
    acrescentaOrdem(linhas, campo, QString());
}

} // namespace framework
