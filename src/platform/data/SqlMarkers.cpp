#include "platform/data/SqlMarkers.h"

#include "platform/data/SqlLexer.h"

#include <algorithm>
#include <vector>

namespace data::sql {

QString identificador(const QString& campo)
{
    QString q = campo;
    q.remove(QChar(0)); // no statement can carry it
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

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
        // a marker is a comment of its own; the same text inside a literal or another comment is none
        const Span peca = pieceAt(sql, i, true);
        if (peca.piece == Piece::BlockComment && QStringView(sql).mid(i, peca.end - i) == marcador) {
            const int linha = linhaDe(i);
            if (achadas.isEmpty() || achadas.last() != linha)
                achadas << linha;
        }
        i = peca.end;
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

} // namespace data::sql
