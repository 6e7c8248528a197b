// balanca-scale parse: a captured byte stream, split and read as the station's serial link
// and weighing window would.

#include "Comum.h"

#include "platform/data/Connection.h"
#include "scale/PacketSplitter.h"
#include "scale/TextoPosicional.h"

#include <QFile>

#include <cstdio>

namespace balancascale {

namespace {

// Writes UTF-8 whatever the locale, one line per call, straight to stdout without Qt's message
// handling.
void escreve(const QString& linha)
{
    const QByteArray bytes = linha.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

// Options become parameters, the parameters configure a reader, and the input's bytes go through
// the splitter into frames. Each frame is read and printed as one line as soon as it is complete.
// Exit code 0 also covers empty input or input without a complete frame; those cases are only
// reported on stderr.
int comandoParse(const QStringList& argumentos)
{
    const QString comando = QStringLiteral("parse");
    QCommandLineParser parser;
    adicionaOpcoesEstacao(parser);
    parser.addPositionalArgument(Texto::tr("FILE"), Texto::tr("Raw byte stream (default: standard input)."),
                                 QStringLiteral("[%1]").arg(Texto::tr("FILE")));
    analisaArgumentos(
        parser, comando, argumentos,
        Texto::tr("[--station NAME --company N [--item N]] [--preset FORMAT] [--set FIELD=VALUE ...] [--locale NAME]\n"
                  "[--show-parameters] [FILE]"),
        Texto::tr(
            "Reads bytes captured from an indicator (a file, or standard input) as the weighing window would:\n"
            "cuts them into frames at CaracterInicio and CaracterFim, reads the weight of each frame and prints\n"
            "one line per frame, separated by tabs:\n"
            "  frame number, weight with a decimal point (\"-\" when the frame had none), the weight as the\n"
            "  window shows it, \"stable\" or \"unstable\" as the window judges it, and \"rejected\" when the\n"
            "  reader refused the frame (the window keeps the previous weight).\n"
            "Empty input, or input without one complete frame, is reported on standard error.\n"
            "Parameters: without --station, those of the simulator's generic format; then --preset, then each\n"
            "--set in order.\n"
            "Exit codes: 0 done, 1 the database failed or FILE could not be read, 2 bad arguments."));
    aplicaLocale(parser, comando);
    const QStringList posicionais = parser.positionalArguments();
    // More than one FILE ends the process through erroUso.
    if (posicionais.size() > 1)
        erroUso(comando, Texto::tr("one FILE at most"));

    // Declared here so that a station's database connection, opened inside parametrosDasOpcoes,
    // stays open for the whole run; without --station it stays null.
    std::unique_ptr<data::Connection> db;
    const scale::TParametrizacaoPeriferico p = parametrosDasOpcoes(parser, comando, db);

    QFile entrada;
    if (posicionais.isEmpty()) {
        if (!entrada.open(stdin, QIODevice::ReadOnly))
            falha(comando, Texto::tr("cannot read standard input"));
    } else {
        entrada.setFileName(posicionais.first());
        if (!entrada.open(QIODevice::ReadOnly))
            falha(comando, Texto::tr("cannot read %1: %2").arg(posicionais.first(), motivoArquivo(entrada)));
    }

    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::TPesagem pesagem;
    // The reader is bound to balanca and pesagem, so both must outlive it; all three are locals of
    // this function.
    const scale::Leitor leitor = scale::leitorSerial(p, balanca, pesagem);
    Tela tela;
    qint64 numero = 0;
    // numero is incremented before use, so frames are numbered from 1. Each reading also goes
    // through tela in arrival order, so the displayed weight and stability follow the earlier
    // frames.
    auto le = [&](const QString& pacote) {
        const scale::LeituraPeso l = leitor(pacote);
        escreve(linhaLeitura(++numero, l, tela.aplica(l)));
    };

    scale::PacketSplitter divisor;
    // Character code 0 means no marker, given to the splitter as an empty string.
    divisor.setStartString(p.CaracterInicio == 0 ? QString() : QString(scale::caracterDoCodigo(p.CaracterInicio)));
    divisor.setStopString(p.CaracterFim == 0 ? QString() : QString(scale::caracterDoCodigo(p.CaracterFim)));
    // With neither marker set, input is read one line at a time; otherwise it is read in blocks of
    // up to 4096 bytes.
    const bool porLinha = p.CaracterInicio == 0 && p.CaracterFim == 0;
    qint64 bytes = 0;
    for (;;) {
        const QByteArray bloco = porLinha ? entrada.readLine() : entrada.read(4096);
        if (bloco.isEmpty())
            break;
        bytes += bloco.size();
        // Latin-1 maps each byte to one character, so every byte value reaches the frame text
        // unchanged.
        for (const QString& pacote : divisor.push(QString::fromLatin1(bloco)))
            le(pacote);
    }
    // A read error ends with falha (exit 1) after the frames read so far have been printed.
    if (entrada.error() != QFileDevice::NoError)
        falha(comando, Texto::tr("reading %1: %2").arg(posicionais.value(0, Texto::tr("standard input")), motivoArquivo(entrada)));
    std::fflush(stdout);
    // Example: 20 bytes with start 2 and end 3 but no end character give "no complete frame in 20
    // bytes (start character 2, end character 3)", still with exit code 0.
    if (bytes == 0)
        escreveErro(QStringLiteral("balanca-scale parse: ") + Texto::tr("the input is empty"));
    else if (numero == 0)
        escreveErro(QStringLiteral("balanca-scale parse: ")
                    + Texto::tr("no complete frame in %1 bytes (start character %2, end character %3)")
                          .arg(bytes)
                          .arg(p.CaracterInicio)
                          .arg(p.CaracterFim));
    return 0;
}

} // namespace balancascale
