/*
 * Rewrites the sort lines of a statement. Each function drops the old sort from its last marker on
 * and makes sure a WHERE marker comes before the new sort. It then appends the sort marker and an
 * ORDER BY line with the field passed through identificador.
 */
#include "framework/SqlMarcadores.h"

namespace framework {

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
