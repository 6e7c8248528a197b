/*
 * Shared pieces of the balanca-scale commands: error output and process exit, argument parsing
 * with the command's own help text, the chain that builds the reading parameters, output line
 * formatting, and rewording of module messages in the run's language. erroUso and falha never
 * return: they write to stderr, flush stdout and end the process with std::_Exit, so callers treat
 * them as the end of a branch. parametrosDasOpcoes applies its sources in a fixed order: the
 * generic preset, then the station's database parameters, then --preset, then each --set. Each
 * later source overrides the earlier ones.
 */
#include "Comum.h"

#include "Indicador.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace balancascale {

void escreveErro(const QString& texto)
{
    // Local 8-bit encoding suits the terminal; the flush puts the text out before any exit that
    // follows.
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// std::_Exit skips atexit handlers and static destructors, so stdout is flushed by hand first;
// stderr was already flushed by escreveErro.
void erroUso(const QString& comando, const QString& mensagem)
{
    escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, mensagem));
    escreveErro(Texto::tr("Try 'balanca-scale %1 --help'.").arg(comando));
    std::fflush(stdout);
    std::_Exit(kSaidaUso);
}

void falha(const QString& comando, const QString& mensagem)
{
    escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, mensagem));
    std::fflush(stdout);
    std::_Exit(kSaidaFalha);
}

// File-specific reasons come before Qt's generic errorString; a QFile opened on stdin has no name
// and goes straight to errorString.
QString motivoArquivo(const QFile& arquivo)
{
    if (!arquivo.fileName().isEmpty()) {
        const QFileInfo info(arquivo.fileName());
        if (!info.exists())
            return Texto::tr("no such file");
        if (info.isDir())
            return Texto::tr("it is a folder");
        if (!info.isReadable())
            return Texto::tr("permission denied");
    }
    return arquivo.errorString();
}

namespace {

// The text of a module message around the place where a value goes: what comes before and after it.
struct Moldura {
    QString antes, depois;
    // Splits at the first occurrence of the mark: antes is the text before it, depois everything
    // after it.
    explicit Moldura(const QString& texto, const QString& marca)
        : antes(texto.section(marca, 0, 0))
        , depois(texto.section(marca, 1))
    {
    }
    // The value of a text of this frame, or a null string when the text is another.
    QString valor(const QString& texto) const
    {
        // The text must be strictly longer than both parts together, so an empty value also gives
        // null. With antes "A " and depois " B", "A COM3 B" gives "COM3", while "A  B" (4
        // characters) gives null.
        if (texto.size() <= antes.size() + depois.size() || !texto.startsWith(antes) || !texto.endsWith(depois))
            return QString();
        return texto.mid(antes.size(), texto.size() - antes.size() - depois.size());
    }
};

} // namespace

QString textoMensagem(const QString& titulo, const QString& texto)
{
    // The module's message builders are called with this marker as the value, so where it lands in
    // their result separates the fixed wording from the value.
    const QString marca = QStringLiteral("\x01");
    // "Porta de Comunicação parametrizada "NAME" ..." (serial) and "... "HOST:PORT" ..." (TCP)
    static const Moldura indisponivel(scale::mensagemPortaIndisponivel(marca), marca);
    // "Não foi possível abrir a porta de comunicação "HOST:PORT" and the reason on the next line
    static const QString abertura = scale::mensagemFalhaAbertura(marca, 0, QString()).section(marca, 0, 0);
    // Position of the newline that ends the address; -1 when the text does not start with the
    // opening-failure prefix, and the check below requires a positive position.
    const qsizetype fimEndereco = texto.startsWith(abertura) ? texto.indexOf(QLatin1Char('\n'), abertura.size()) : -1;
    QString t = texto;
    // Checked in order: unavailable port, failure to open, scale not found; any other text passes
    // through unchanged.
    if (const QString porta = indisponivel.valor(texto); !porta.isNull()) {
        t = Texto::tr("Configured communication port \"%1\" does not exist or is unavailable.").arg(porta);
    } else if (fimEndereco > 0) {
        t = Texto::tr("Could not open the communication port \"%1\": %2")
                .arg(texto.mid(abertura.size(), fimEndereco - abertura.size()), texto.mid(fimEndereco + 1));
    } else if (texto == scale::mensagemBalancaNaoLocalizada()) {
        t = Texto::tr("Attention! Scale not found! Check that the scale is switched on and connected to the workstation!!");
    }
    // Only captions equal to one of the known module or dialog captions are reworded; others stay
    // as given.
    QString c = titulo;
    if (titulo == scale::captionAdvertencia())
        c = Texto::tr(".:: Warning ::.");
    else if (titulo == ui::defaultCaption(ui::Icon::Warning))
        c = Texto::tr("Warning");
    else if (titulo == ui::defaultCaption(ui::Icon::Error))
        c = Texto::tr("Error");
    else if (titulo == ui::defaultCaption(ui::Icon::Information))
        c = Texto::tr("Information");
    // Newlines become spaces, so each message fits on one output line, e.g. "[Error] Could not
    // open the communication port "host:4001": reason".
    return QStringLiteral("[%1] %2").arg(c, t.replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Adds -h/--help, prefixes the program name that parse expects as the first argument, and on a
// parse error ends through erroUso; --help prints and exits 0.
void analisaArgumentos(QCommandLineParser& parser, const QString& comando, const QStringList& argumentos,
                       const QString& sinopse, const QString& descricao)
{
    parser.setApplicationDescription(descricao);
    const QCommandLineOption ajuda({QStringLiteral("h"), QStringLiteral("help")}, Texto::tr("Show this help."));
    parser.addOption(ajuda);
    QStringList args = argumentos;
    args.prepend(QStringLiteral("balanca-scale"));
    if (!parser.parse(args))
        erroUso(comando, parser.errorText());
    if (parser.isSet(ajuda)) {
        // Qt's usage line ("balanca-scale [options]") gives way to the command's own, its lines
        // under the first; Qt's headings ("Options:", "Arguments:") come in the language of Qt's
        // translation that main installs
        QString texto = parser.helpText();
        const QString uso = Texto::tr("Usage:");
        // Continuation lines of the synopsis are indented by the width of the translated "Usage:"
        // plus one space; for "Usage:" that is 7 spaces.
        const QString recuo = QLatin1Char('\n') + QString(uso.size() + 1, QLatin1Char(' '));
        texto = QStringLiteral("%1 balanca-scale %2 %3\n").arg(uso, comando, QString(sinopse).replace(QLatin1Char('\n'), recuo))
            + texto.mid(texto.indexOf(QLatin1Char('\n')) + 1);
        // The parameter key list is added only for commands whose help shows the --set option.
        if (texto.contains(QLatin1String("--set <")))
            texto += QLatin1Char('\n') + ajudaParametros() + QLatin1Char('\n');
        std::fputs(texto.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        // Unlike erroUso and falha, std::exit runs normal cleanup.
        std::exit(0);
    }
}

// Options shared by commands that read a station's parameters; parametrosDasOpcoes reads them and
// aplicaLocale reads --locale.
void adicionaOpcoesEstacao(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("station"),
                      Texto::tr("Use the scale parameters of workstation NAME, as registered in the ERP (the database is the "
                                "one the PG* environment variables point at)."),
                      Texto::tr("NAME")});
    parser.addOption({QStringLiteral("company"), Texto::tr("Company code the station's parameters belong to (with --station)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("item"), Texto::tr("The station's scale item N (default: its default item)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("preset"),
                      Texto::tr("Read the frames of one of the simulator's formats (generic, toledo, lider); it replaces the "
                                "station's frame settings."),
                      Texto::tr("FORMAT")});
    parser.addOption({QStringLiteral("set"),
                      Texto::tr("Change one parameter, e.g. TipoRotinaBalanca=G (repeatable; the keys are listed below)."),
                      Texto::tr("FIELD=VALUE")});
    parser.addOption({QStringLiteral("locale"), Texto::tr("Show the weight with the number format of locale NAME (e.g. pt_BR; default: this computer's)."),
                      Texto::tr("NAME")});
    parser.addOption({QStringLiteral("show-parameters"), Texto::tr("Print every parameter in use to standard error.")});
}

void aplicaLocale(const QCommandLineParser& parser, const QString& comando)
{
    if (!parser.isSet(QStringLiteral("locale")))
        return;
    const QString nome = parser.value(QStringLiteral("locale"));
    const QLocale locale(nome);
    // QLocale gives the C locale for a name it does not know, so C is accepted only when asked for
    // literally as "C".
    if (locale == QLocale::c() && nome != QLatin1String("C"))
        erroUso(comando, Texto::tr("unknown locale \"%1\"").arg(nome));
    QLocale::setDefault(locale);
}

// (lupdate takes a function whose return type is qualified for a member of that type, and would
// file the texts below under it: an alias keeps their context)
using Parametros = scale::TParametrizacaoPeriferico;

// Builds the reading parameters from the options; any argument mistake ends through erroUso, and a
// database problem or a station without parameters ends through falha. db receives the connection
// when --station is given, for the caller to keep.
Parametros parametrosDasOpcoes(const QCommandLineParser& parser, const QString& comando, std::unique_ptr<data::Connection>& db)
{
    // without a station: the layout simulate sends by default, so that a bare
    // 'monitor --tcp HOST:PORT' reads the demo's indicator
    scale::TParametrizacaoPeriferico p = scale::parametrosIniciais();
    aplicaPreset(Formato::Generico, p);
    const bool estacao = parser.isSet(QStringLiteral("station"));
    const bool empresa = parser.isSet(QStringLiteral("company"));
    // --station and --company must be given together or not at all.
    if (estacao != empresa)
        erroUso(comando, Texto::tr("--station and --company go together"));
    if (parser.isSet(QStringLiteral("item")) && !estacao)
        erroUso(comando, Texto::tr("--item needs --station"));
    if (estacao) {
        bool ok = false;
        const int codigo = parser.value(QStringLiteral("company")).toInt(&ok);
        if (!ok)
            erroUso(comando, Texto::tr("--company needs a number"));
        int item = 0;
        if (parser.isSet(QStringLiteral("item"))) {
            item = parser.value(QStringLiteral("item")).toInt(&ok);
            if (!ok)
                erroUso(comando, Texto::tr("--item needs a number"));
        }
        const QString nome = parser.value(QStringLiteral("station"));
        bool temParametros = false;
        try {
            db = data::Connection::open(QString());
            scale::carregaParametrosBalancaItem(*db, codigo, nome, item, p);
            // Parametrizado tells whether the station's parameters were found; item 0 stands for
            // the station's default item.
            temParametros = p.Parametrizado;
            // When a named item was not found, the default parameters are loaded only to tell an
            // unknown item apart from a station without parameters.
            if (!temParametros && item != 0) {
                // is it the item that is missing, or the station's parameters altogether?
                scale::TParametrizacaoPeriferico padrao;
                scale::carregaParametrosBalanca(*db, codigo, nome, padrao);
                if (padrao.Parametrizado)
                    falha(comando, Texto::tr("workstation %1 has no parameter item %2 for company %3").arg(nome).arg(item).arg(codigo));
            }
        } catch (const data::DbError& e) {
            falha(comando, Texto::tr("database: %1").arg(e.fullText()));
        } catch (const std::exception& e) {
            falha(comando, Texto::tr("database: %1").arg(QString::fromUtf8(e.what())));
        }
        if (!temParametros)
            falha(comando, Texto::tr("workstation %1 has no scale parameters for company %2").arg(nome).arg(codigo));
    }
    if (parser.isSet(QStringLiteral("preset"))) {
        // An unknown name gives an empty result, which ends through erroUso.
        const auto f = formatoDoNome(parser.value(QStringLiteral("preset")));
        if (!f)
            erroUso(comando, Texto::tr("unknown preset \"%1\" (generic, toledo, lider)").arg(parser.value(QStringLiteral("preset"))));
        aplicaPreset(*f, p);
    }
    for (const QString& par : parser.values(QStringLiteral("set"))) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        // igual is -1 without '=' and 0 for an empty field name; both are refused.
        if (igual <= 0)
            erroUso(comando, Texto::tr("--set needs FIELD=VALUE, got \"%1\"").arg(par));
        const QString campo = par.left(igual).trimmed();
        // The value is not trimmed, may be empty, and keeps any later '='.
        const QString valor = par.mid(igual + 1);
        if (!scale::defineCampoParametro(p, campo, valor)) {
            // the module's reason is worded in English only: the tool says it in the run's language
            const QStringList campos = scale::camposParametros();
            // A case-insensitive match against the known fields chooses the message: a known field
            // reports an invalid value using the field's own spelling, anything else an unknown
            // field.
            const auto conhecido = std::find_if(campos.begin(), campos.end(),
                                                [&](const QString& c) { return c.compare(campo, Qt::CaseInsensitive) == 0; });
            erroUso(comando, QStringLiteral("--set %1: %2")
                                 .arg(par, conhecido == campos.end() ? Texto::tr("unknown field %1").arg(campo)
                                                                      : Texto::tr("invalid value for %1: %2").arg(*conhecido, valor)));
        }
    }
    // Printed to stderr, so stdout carries only the readings.
    if (parser.isSet(QStringLiteral("show-parameters")))
        escreveErro(textoParametros(p));
    return p;
}

QString linhaLeitura(qint64 numero, const scale::LeituraPeso& l, const QString& tela)
{
    QString peso = QStringLiteral("-");
    if (l.leu) {
        char buf[64];
        // A negative zero is folded into 0.0, so "-0" is never printed. to_chars does not depend
        // on the locale, so the decimal point is always '.', and a weight of 12.5 prints as
        // "12.5".
        const double v = l.peso == 0 ? 0.0 : l.peso;
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        peso = QString::fromLatin1(buf, qsizetype(r.ptr - buf));
    }
    // For example, frame 3 that the reader refused gives "3", "12.5", the window's text and
    // "unstable" separated by tabs, followed by a tab and "rejected".
    QString linha = QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(numero)
                        .arg(peso, tela, l.estavel ? QStringLiteral("stable") : QStringLiteral("unstable"));
    if (l.rejeitada)
        linha += QStringLiteral("\trejected");
    return linha;
}

QString ajudaParametros()
{
    // the keys are no text; each description's lines (separated by "\n") go under each other
    const std::pair<const char*, QString> chaves[] = {
        {"Balanca", Texto::tr("indicator model (TOLEDO, LIDER, ...), for the model reader")},
        {"TipoRotinaBalanca", Texto::tr("G: the station's generic reading; any other letter: the model reader\n"
                                        "(the TCP link always uses the generic reading)")},
        {"CaracterInicio, CaracterFim", Texto::tr("code of the character that starts and ends a frame (2 STX, 3 ETX,\n"
                                                  "13 CR; both 0: each line is a frame)")},
        {"PosicoesInicioPeso", Texto::tr("where the weight starts in the frame (1 = first character)")},
        {"TamanhoString", Texto::tr("how many digits the weight has")},
        {"NumeroDecimais", Texto::tr("decimals of the weight")},
        {"PosicoesInicioEstab", Texto::tr("where the stability character is in the frame")},
        {"CaracterEstab", Texto::tr("the character the indicator sends when the weight is stable")},
        {"CaracterOsc", Texto::tr("the character it sends while the weight moves")},
        {"UtilizaEstabilizacaoBalanca", Texto::tr("1: stable by the indicator's character (generic reading);\n"
                                                  "0: stable when the same weight repeats")},
        {"UtilizaEstabilizacaoBalancao", Texto::tr("the same choice for the model reader")},
        {"QuantidadeVerificacaoPeso", Texto::tr("how many repeats make a weight stable")},
        {"VariacaoVerificacaoPeso", Texto::tr("how far (kg) a repeat may differ, for the model reader")},
        {"MascaraStringPeso", Texto::tr("display mask of the weight, for the model reader")},
        {"TempoEspera", Texto::tr("ms between a frame's arrival and its reading")},
        {"balancaComunicacao", Texto::tr("S serial port, I TCP")},
        {"PortaComunicacao", Texto::tr("serial port (COM3 or a device path)")},
        {"BitsSegundos, BitsDados, BitsParada, Paridade, ControleFluxo", Texto::tr("serial line settings")},
        {"detectar_porta_serial", Texto::tr("1: look for the indicator on every serial port (needs --station)")},
        {"balancaIP, balancaIpPorta", Texto::tr("the indicator's address on TCP")},
    };
    // Keys shorter than 32 columns are padded to 32; longer ones get three spaces and the
    // description follows on the same line. Description continuation lines always start at column
    // 32.
    constexpr qsizetype kColuna = 32;   // where the descriptions start
    QString texto = Texto::tr("Parameters that decide the reading (the keys of --set; --show-parameters lists them all):");
    for (const auto& [chave, descricao] : chaves) {
        const QString inicio = QStringLiteral("  ") + QLatin1String(chave);
        texto += QLatin1Char('\n') + (inicio.size() < kColuna ? inicio.leftJustified(kColuna) : inicio + QStringLiteral("   "))
            + QString(descricao).replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(kColuna, QLatin1Char(' ')));
    }
    return texto;
}

QString textoParametros(const scale::TParametrizacaoPeriferico& p)
{
    QStringList linhas;
    // One "FIELD=value" line per field, in the order camposParametros gives.
    for (const QString& campo : scale::camposParametros())
        linhas << campo + QLatin1Char('=') + scale::valorCampoParametro(p, campo);
    return linhas.join(QLatin1Char('\n'));
}

} // namespace balancascale
