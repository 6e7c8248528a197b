#include "Comum.h"

#include "Indicador.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <QLocale>
#include <QTextStream>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace balancascale {

void escreveErro(const QString& texto)
{
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void erroUso(const QString& comando, const QString& mensagem)
{
    escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, mensagem));
    escreveErro(QStringLiteral("Try 'balanca-scale %1 --help'.").arg(comando));
    std::fflush(stdout);
    std::_Exit(kSaidaUso);
}

void falha(const QString& comando, const QString& mensagem)
{
    escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, mensagem));
    std::fflush(stdout);
    std::_Exit(kSaidaFalha);
}

void analisaArgumentos(QCommandLineParser& parser, const QString& comando, const QStringList& argumentos,
                       const QString& sinopse, const QString& descricao)
{
    parser.setApplicationDescription(descricao);
    const QCommandLineOption ajuda({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(ajuda);
    QStringList args = argumentos;
    args.prepend(QStringLiteral("balanca-scale"));
    if (!parser.parse(args))
        erroUso(comando, parser.errorText());
    if (parser.isSet(ajuda)) {
        QString texto = parser.helpText();
        texto = QStringLiteral("Usage: balanca-scale %1 %2\n").arg(comando, sinopse) + texto.mid(texto.indexOf(QLatin1Char('\n')) + 1);
        if (texto.contains(QLatin1String("--set <FIELD=VALUE>")))
            texto += QLatin1Char('\n') + ajudaParametros() + QLatin1Char('\n');
        std::fputs(texto.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
}

void adicionaOpcoesEstacao(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("station"),
                      QStringLiteral("Use the scale parameters of workstation NAME, as registered in the ERP (the database is the "
                                     "one the PG* environment variables point at)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Company code the station's parameters belong to (with --station)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("item"), QStringLiteral("The station's scale item N (default: its default item)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("preset"),
                      QStringLiteral("Read the frames of one of the simulator's formats (generic, toledo, lider); it replaces the "
                                     "station's frame settings."),
                      QStringLiteral("FORMAT")});
    parser.addOption({QStringLiteral("set"),
                      QStringLiteral("Change one parameter, e.g. TipoRotinaBalanca=G (repeatable; the keys are listed below)."),
                      QStringLiteral("FIELD=VALUE")});
    parser.addOption({QStringLiteral("locale"), QStringLiteral("Show the weight with the number format of locale NAME (e.g. pt_BR; default: this computer's)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("show-parameters"), QStringLiteral("Print every parameter in use to standard error.")});
}

void aplicaLocale(const QCommandLineParser& parser, const QString& comando)
{
    if (!parser.isSet(QStringLiteral("locale")))
        return;
    const QString nome = parser.value(QStringLiteral("locale"));
    const QLocale locale(nome);
    if (locale == QLocale::c() && nome != QLatin1String("C"))
        erroUso(comando, QStringLiteral("unknown locale \"%1\"").arg(nome));
    QLocale::setDefault(locale);
}

scale::TParametrizacaoPeriferico parametrosDasOpcoes(const QCommandLineParser& parser, const QString& comando,
                                                     std::unique_ptr<data::Connection>& db)
{
    // without a station: the layout simulate sends by default, so that a bare
    // 'monitor --tcp HOST:PORT' reads the demo's indicator
    scale::TParametrizacaoPeriferico p = scale::parametrosIniciais();
    aplicaPreset(Formato::Generico, p);
    const bool estacao = parser.isSet(QStringLiteral("station"));
    const bool empresa = parser.isSet(QStringLiteral("company"));
    if (estacao != empresa)
        erroUso(comando, QStringLiteral("--station and --company go together"));
    if (parser.isSet(QStringLiteral("item")) && !estacao)
        erroUso(comando, QStringLiteral("--item needs --station"));
    if (estacao) {
        bool ok = false;
        const int codigo = parser.value(QStringLiteral("company")).toInt(&ok);
        if (!ok)
            erroUso(comando, QStringLiteral("--company needs a number"));
        int item = 0;
        if (parser.isSet(QStringLiteral("item"))) {
            item = parser.value(QStringLiteral("item")).toInt(&ok);
            if (!ok)
                erroUso(comando, QStringLiteral("--item needs a number"));
        }
        const QString nome = parser.value(QStringLiteral("station"));
        bool temParametros = false;
        try {
            db = data::Connection::open(QString());
            scale::carregaParametrosBalancaItem(*db, codigo, nome, item, p);
            temParametros = p.Parametrizado;
            if (!temParametros && item != 0) {
                // is it the item that is missing, or the station's parameters altogether?
                scale::TParametrizacaoPeriferico padrao;
                scale::carregaParametrosBalanca(*db, codigo, nome, padrao);
                if (padrao.Parametrizado)
                    falha(comando, QStringLiteral("workstation %1 has no parameter item %2 for company %3").arg(nome).arg(item).arg(codigo));
            }
        } catch (const data::DbError& e) {
            falha(comando, QStringLiteral("database: %1").arg(e.fullText()));
        } catch (const std::exception& e) {
            falha(comando, QStringLiteral("database: %1").arg(QString::fromUtf8(e.what())));
        }
        if (!temParametros)
            falha(comando, QStringLiteral("workstation %1 has no scale parameters for company %2").arg(nome).arg(codigo));
    }
    if (parser.isSet(QStringLiteral("preset"))) {
        const auto f = formatoDoNome(parser.value(QStringLiteral("preset")));
        if (!f)
            erroUso(comando, QStringLiteral("unknown preset \"%1\" (generic, toledo, lider)").arg(parser.value(QStringLiteral("preset"))));
        aplicaPreset(*f, p);
    }
    for (const QString& par : parser.values(QStringLiteral("set"))) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual <= 0)
            erroUso(comando, QStringLiteral("--set needs FIELD=VALUE, got \"%1\"").arg(par));
        QString erro;
        if (!scale::defineCampoParametro(p, par.left(igual).trimmed(), par.mid(igual + 1), &erro))
            erroUso(comando, QStringLiteral("--set %1: %2").arg(par, erro));
    }
    if (parser.isSet(QStringLiteral("show-parameters")))
        escreveErro(textoParametros(p));
    return p;
}

QString linhaLeitura(qint64 numero, const scale::LeituraPeso& l, const QString& tela)
{
    QString peso = QStringLiteral("-");
    if (l.leu) {
        char buf[64];
        const double v = l.peso == 0 ? 0.0 : l.peso;
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        peso = QString::fromLatin1(buf, qsizetype(r.ptr - buf));
    }
    QString linha = QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(numero)
                        .arg(peso, tela, l.estavel ? QStringLiteral("stable") : QStringLiteral("unstable"));
    if (l.rejeitada)
        linha += QStringLiteral("\trejected");
    return linha;
}

QString ajudaParametros()
{
    return QStringLiteral(
        "Parameters that decide the reading (the keys of --set; --show-parameters lists them all):\n"
        "  Balanca                       indicator model (TOLEDO, LIDER, ...), for the model reader\n"
        "  TipoRotinaBalanca             G: the station's generic reading; any other letter: the model reader\n"
        "                                (the TCP link always uses the generic reading)\n"
        "  CaracterInicio, CaracterFim   code of the character that starts and ends a frame (2 STX, 3 ETX,\n"
        "                                13 CR; both 0: each line is a frame)\n"
        "  PosicoesInicioPeso            where the weight starts in the frame (1 = first character)\n"
        "  TamanhoString                 how many digits the weight has\n"
        "  NumeroDecimais                decimals of the weight\n"
        "  PosicoesInicioEstab           where the stability character is in the frame\n"
        "  CaracterEstab                 the character the indicator sends when the weight is stable\n"
        "  CaracterOsc                   the character it sends while the weight moves\n"
        "  UtilizaEstabilizacaoBalanca   1: stable by the indicator's character (generic reading);\n"
        "                                0: stable when the same weight repeats\n"
        "  UtilizaEstabilizacaoBalancao  the same choice for the model reader\n"
        "  QuantidadeVerificacaoPeso     how many repeats make a weight stable\n"
        "  VariacaoVerificacaoPeso       how far (kg) a repeat may differ, for the model reader\n"
        "  MascaraStringPeso             display mask of the weight, for the model reader\n"
        "  TempoEspera                   ms between a frame's arrival and its reading\n"
        "  balancaComunicacao            S serial port, I TCP\n"
        "  PortaComunicacao              serial port (COM3 or a device path)\n"
        "  BitsSegundos, BitsDados, BitsParada, Paridade, ControleFluxo   serial line settings\n"
        "  detectar_porta_serial         1: look for the indicator on every serial port (needs --station)\n"
        "  balancaIP, balancaIpPorta     the indicator's address on TCP");
}

QString textoParametros(const scale::TParametrizacaoPeriferico& p)
{
    QStringList linhas;
    for (const QString& campo : scale::camposParametros())
        linhas << campo + QLatin1Char('=') + scale::valorCampoParametro(p, campo);
    return linhas.join(QLatin1Char('\n'));
}

} // namespace balancascale
