#include "framework/SqlMarcadores.h"

namespace framework {

QString identificador(const QString& campo)
{
    QString q = campo;
    q.remove(QChar(0)); // no statement can carry it
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int ultimaLinhaCom(const QStringList& linhas, const QString& marcador)
{
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(marcador))
            return i;
    return -1;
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
    const bool temWhere = linhas.join(QLatin1Char('\n')).contains(kMarcadorWhere);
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
