#pragma once

// What the sub-commands of balanca-scale share: argument errors, the station parameters from
// the database and --set, and the reading lines they print.

#include "scale/LeituraBalanca.h"
#include "scale/Parametros.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace data {
class Connection;
}

namespace balancascale {

// The tool's own texts: English in the source, Portuguese from
// translations/balanca-scale_pt_BR.ts when the locale is Portuguese (main installs it). Written
// as Texto::tr("...") so that lupdate finds them:
//   lupdate -no-obsolete -locations none -source-language en -target-language pt_BR apps/balanca-scale -ts translations/balanca-scale_pt_BR.ts
// What programs read stays as it is in every language: the reading lines on standard output,
// option names, --set keys and values, format names, "Field=value" of --show-parameters.
class Texto {
    Q_DECLARE_TR_FUNCTIONS(balancascale::Texto)
};

constexpr int kSaidaUso = 2;    // bad arguments
constexpr int kSaidaFalha = 1;  // the database, the link or a file failed

// A bad argument: the message, a hint at --help, exit code 2.
[[noreturn]] void erroUso(const QString& comando, const QString& mensagem);
// A failure at run time (the database, the link, a file): the message, exit code 1.
[[noreturn]] void falha(const QString& comando, const QString& mensagem);

void escreveErro(const QString& texto);

// Why a file could not be opened or read, in the run's language (Qt words the commonest reasons,
// a missing file among them, in English only).
QString motivoArquivo(const QFile& arquivo);

// A message box of the link as the tool prints it: "[caption] text" on one line. The link's
// warnings that the module words in Portuguese only (and the failed TCP open, whose quote the
// module leaves open) are found by the module's own words and said in the run's language.
QString textoMensagem(const QString& titulo, const QString& texto);

// Parses the sub-command's arguments; --help prints the help and exits 0, an error exits 2.
// sinopse: what follows "balanca-scale COMMAND" in the usage line, its lines separated by "\n"
// (the help indents them under the first).
void analisaArgumentos(QCommandLineParser& parser, const QString& comando, const QStringList& argumentos,
                       const QString& sinopse, const QString& descricao);

// The station options of parse and monitor.
void adicionaOpcoesEstacao(QCommandLineParser& parser);

// Station parameters: the database row of --station/--company (--item), else the reset
// record; then --preset; then each --set. db receives the connection when one was opened.
scale::TParametrizacaoPeriferico parametrosDasOpcoes(const QCommandLineParser& parser, const QString& comando,
                                                     std::unique_ptr<data::Connection>& db);

// --locale NAME pins the regional settings (the workstation's otherwise).
void aplicaLocale(const QCommandLineParser& parser, const QString& comando);

// The weight display as the window keeps it: a reading without a text leaves it as it was.
class Tela {
public:
    const QString& aplica(const scale::LeituraPeso& l)
    {
        if (!l.texto.isEmpty())
            texto_ = l.texto;
        return texto_;
    }
    // The link was lost: the last reading is gone from the display.
    void limpa() { texto_.clear(); }

private:
    QString texto_;
};

// "N<TAB>weight<TAB>display<TAB>stable|unstable[<TAB>rejected]": the weight in C notation, "-"
// when the reader took none; "rejected" when the reader refused the frame (the display keeps
// the previous weight).
QString linhaLeitura(qint64 numero, const scale::LeituraPeso& l, const QString& tela);

// The help's list of the parameters that decide how the weight is read and the link opened:
// each --set key with a line on what it means.
QString ajudaParametros();

// The parameters, one "Field=value" a line (for --show-parameters).
QString textoParametros(const scale::TParametrizacaoPeriferico& p);

int comandoParse(const QStringList& argumentos);
int comandoSimulate(const QStringList& argumentos);
int comandoMonitor(const QStringList& argumentos);

} // namespace balancascale
