#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// The capture rules of the weighing detail window that need neither a widget nor the database:
// the weight text file, the order of gross and tare captures by their date editors, the
// conference refusals, the load difference against the load lists, the vehicle tare check, the
// weight buttons' state and the panels a layout shows. The window's handlers call these, show
// the texts they return (message boxes, hints) and apply the answers to the row and the
// controls; nothing here changes anything but the weight file, which lePesoArquivo consumes.
// Texts are in the translation context "captura"; numbers in them use the general number format
// of the locale given (the workstation's by default).
namespace captura {

// Weight text file: the first line, trimmed at both ends (scale::retiraEspacos); longer than 8
// characters: the 6 characters from position 4 (1-based), else the first 6; converted with the
// locale's number format (text::parseNumber). Empty optional when not a number.
std::optional<double> pesoDaLinha(const QString& linha, const QLocale& locale = QLocale());

enum class Arquivo { NaoEncontrado, Lido, Falhou };
struct PesoArquivo {
    Arquivo situacao = Arquivo::NaoEncontrado;
    double peso = 0;   // the weight read (Lido only)
};
// Reads the weight from the file's first line. A path that is not an existing file gives
// NaoEncontrado and is left alone; otherwise the file is deleted whatever happens: Lido with the
// weight, or Falhou when it could not be read or holds no number. Never throws.
PesoArquivo lePesoArquivo(const QString& caminho, const QLocale& locale = QLocale());
// "Arquivo <caminho> não encontrado! Verifique se o nome do arquivo está correto nas
// Configurações do Sistema! "
QString mensagemArquivoNaoEncontrado(const QString& caminho);

// A capture from the indicator while its last reading is not stable (the truck still moving, someone
// on the platform): refused with this text; the weight is taken once the display is stable again.
QString mensagemPesoInstavel();

// Order of captures by the date editors. An empty editor (a null or invalid QDateTime) counts
// as the date -700000, earlier than any real date, so with both empty both captures go on.
// Gross: refused when the tare date is later than the gross date.
bool podeCapturarBruto(const QDateTime& dataTara, const QDateTime& dataBruto);
// Tare: goes on only when the tare date is later than or equal to the gross date.
bool podeCapturarTara(const QDateTime& dataTara, const QDateTime& dataBruto);
QString mensagemEstornarTaraAntes();   // the gross refusal
QString mensagemEstornarBrutoAntes();  // the tare refusal
// The reversal refusal: "... na Categoria de Pesagem " + id + "-" + categoria.
QString mensagemSemPermissaoEstorno(const QVariant& idCategoria, const QString& categoria);

// Conference refusals, checked in this order; an empty optional lets the conference go on.
// Gross: the gross weight is 0. Tare: the gross weight is above 0, or the tare is 0.
std::optional<QString> recusaConferenciaBruto(double pesoBruto);
std::optional<QString> recusaConferenciaTara(double pesoBruto, double tara);

// Load difference (diferenca_peso) of a weighing with load lists: the net weight against the
// shipped weight. The fleet type's limits replace the company's when given.
struct Limites {
    double maximo = 0;
    double minimo = 0;
};
struct DiferencaCarga {
    double esperado = 0;        // the shipped weight (PESO_TOTAL_EXPEDIDO)
    double diferenca = 0;       // net weight - shipped weight
    bool foraDosLimites = false;// diferenca > maximo or diferenca < -minimo
};
DiferencaCarga diferencaCarga(double liquido, double pesoExpedido, const Limites& empresa,
                              const std::optional<Limites>& frota);

// Vehicle tare check (validaTaraVeiculo): taraVeiculo V is the vehicle register's tare, tara T
// the weighed one, percentual P the tolerance in percent (tolerance = V * P / 100). Below
// V - tolerance or above V + tolerance, and further from V than the tolerance, the tare asks
// for a justification.
struct ChecagemTara {
    enum class Resultado { Menor, Maior, Dentro } resultado = Resultado::Dentro;
    double limite = 0;      // V - tolerance (Menor) or V + tolerance (Maior); 0 for Dentro
    double diferenca = 0;   // |T - V| at 4 decimals (DIFERENCA_TARA), for every result
    QString mensagem;       // the information text with the limit; empty for Dentro
};
ChecagemTara checaTara(double taraVeiculo, double tara, double percentual, const QLocale& locale = QLocale());

// Weight buttons (atualizaBotoesPeso) for one weight: a weight present reverses, none reads.
// dica is the button's hint, glifo the image (0 read gross, 1 read tare, 2 reverse) and
// editHabilitado whether the weight edit is enabled afterwards. consultaEdit: refreshing one
// button (0 or 1) reverses only when the edit is enabled now (otherwise it reads and enables
// the edit); refreshing both (2) does not look at the edits.
struct BotaoPeso {
    QString dica;
    int glifo = 0;
    bool editHabilitado = true;
};
BotaoPeso botaoPeso(bool tara, double valor, bool editHabilitado, bool consultaEdit);

// Whether a weight edit takes typing. Only a user with the typing right (digita:
// PERMITE_ALTERAR_PESO_BALANCAO = 1) types a weight, and only on a weighing open to changes
// (bloqueada: cancelled, or its vehicle already left the gate). A weight already there is replaced
// by typing only by a user who may also reverse it (estorna), as a capture would replace it. The
// reversal right alone never opens an edit.
bool pesoDigitavel(bool digita, bool bloqueada, double valor, bool estorna);

// The panels a layout (LAYOUT_TICKET_BALANCAO) shows with the category's grain (graos) and
// control document (docControle) flags and the row's CONFERE_FATURAMENTO: PnlDetalhes,
// pnlDadosAdicionais, pnlDadosClassificacaoGraos, pnlDocumentoControle, PnlTaraVeiculo. A panel
// left unset keeps the visibility it has; a combination outside the table changes none.
struct Paineis {
    std::optional<bool> detalhes, adicionais, graos, documento, taraVeiculo;
};
Paineis paineisDoLayout(const QString& layout, int graos, int docControle, int confereFaturamento);

} // namespace captura
