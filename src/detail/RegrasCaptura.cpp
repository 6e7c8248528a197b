/*
 * Implements the capture rules as free functions that compute each answer from their arguments
 * alone. lePesoArquivo is the only one that touches the file system, and it deletes the weight
 * file after reading it. Texts come from QCoreApplication::translate at call time, so they follow
 * the translator installed when a handler asks. The private helpers posterior and quatroDecimais
 * feed the capture-order checks and the tare check.
 */
#include "detail/RegrasCaptura.h"

#include "platform/text/FormatFloat.h"
#include "platform/text/ParseNumber.h"
#include "scale/Texto.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace captura {
namespace {

// a is later than b; an empty editor is earlier than any date (and not later than another empty one)
bool posterior(const QDateTime& a, const QDateTime& b)
{
    // An invalid a is never later, so with both editors empty neither date blocks the other.
    if (!a.isValid())
        return false;
    // A valid a is later than an empty b, whatever its value.
    if (!b.isValid())
        return true;
    return a > b;
}

// the difference as a currency value: four decimals, half away from zero
double quatroDecimais(double valor)
{
    // Rounds half away from zero at the fourth decimal: a difference of 0.00004 becomes 0, and
    // 0.00006 becomes 0.0001.
    return std::round(valor * 10000.0) / 10000.0;
}

// The first line of the weight file is a few characters; more than this is not read.
constexpr qint64 kMaximoLinha = 64 * 1024;

} // namespace

std::optional<double> pesoDaLinha(const QString& linha, const QLocale& locale)
{
    const QString texto = scale::retiraEspacos(linha);
    // Example: a trimmed line "AB 001234 X" has 11 characters, so the 6 characters from index 3,
    // "001234", are parsed. A trimmed "12,5" has 4 characters, so left(6) takes all of it.
    return text::parseNumber(texto.size() > 8 ? texto.mid(3, 6) : texto.left(6), locale);
}

PesoArquivo lePesoArquivo(const QString& caminho, const QLocale& locale)
{
    // Returns the default PesoArquivo, NaoEncontrado, without opening or removing anything.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return {};
    // Starts as Falhou, so an open failure or a line without a number keeps that answer.
    PesoArquivo resultado{Arquivo::Falhou, 0};
    {
        // The QFile lives in its own block so that it is closed when the block ends, before the
        // removal below.
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::ReadOnly)) {
            // Reads at most kMaximoLinha bytes; a file with no newline gives its content up to
            // that limit.
            QByteArray linha = arquivo.readLine(kMaximoLinha);
            // Strips any run of trailing CR and LF characters, so a line ending in CRLF yields the
            // bare text.
            while (linha.endsWith('\n') || linha.endsWith('\r'))
                linha.chop(1);
            if (const auto peso = pesoDaLinha(QString::fromUtf8(linha), locale))
                resultado = {Arquivo::Lido, *peso};
        }
    }
    // Runs for both Lido and Falhou, so the file is consumed once whether or not a number came out
    // of it. The result of remove is not checked.
    QFile::remove(caminho);
    return resultado;
}

QString mensagemArquivoNaoEncontrado(const QString& caminho)
{
    return QCoreApplication::translate(
               "captura",
               "Arquivo %1 não encontrado! Verifique se o nome do arquivo está correto nas Configurações do Sistema! ")
        .arg(caminho);
}

bool podeCapturarBruto(const QDateTime& dataTara, const QDateTime& dataBruto)
{
    // Example: a tare at 10:05 and a gross at 10:00 make the tare later, so the gross is refused.
    // With both editors empty, posterior is false and the gross goes on.
    return !posterior(dataTara, dataBruto);
}

bool podeCapturarTara(const QDateTime& dataTara, const QDateTime& dataBruto)
{
    // A valid gross date against an empty tare editor counts as later, so the tare is refused
    // until its editor holds a date not earlier than the gross one.
    return !posterior(dataBruto, dataTara);
}

QString mensagemEstornarTaraAntes()
{
    return QCoreApplication::translate("captura", "Atenção! Antes de estornar o Peso Bruto é necessário estornar a Tara");
}

QString mensagemEstornarBrutoAntes()
{
    return QCoreApplication::translate("captura", "Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto");
}

QString mensagemSemPermissaoEstorno(const QVariant& idCategoria, const QString& categoria)
{
    // the id as a number when the row holds one (numeric columns arrive as double)
    bool numero = false;
    const double id = idCategoria.toDouble(&numero);
    // A string-typed id keeps its stored text, so "007" stays "007" rather than being read as 7.
    // Other ids that convert to a number go through the general number format.
    const QString textoId = numero && idCategoria.typeId() != QMetaType::QString ? text::formatGeneral(id)
                                                                                    : idCategoria.toString();
    return QCoreApplication::translate("captura", "Atenção! Operação não permitida, usuário sem permissão de estorno na Categoria de Pesagem %1-%2")
        .arg(textoId, categoria);
}

std::optional<QString> recusaConferenciaBruto(double pesoBruto)
{
    // Compared exactly with 0, so any nonzero gross, even a negative one, lets the conference go
    // on.
    if (pesoBruto == 0)
        return QCoreApplication::translate("captura", "Não é possível conferir o Peso Bruto, pois o mesmo ainda não foi capturado! Verifique! ");
    return std::nullopt;
}

std::optional<QString> recusaConferenciaTara(double pesoBruto, double tara)
{
    // The gross is checked first, so a gross of 500 with a tare of 0 gets the
    // gross-already-captured text, not the missing-tare one.
    if (pesoBruto > 0)
        return QCoreApplication::translate("captura", "Não é possível conferir a Tara pois o Peso Bruto já foi capturado! Verifique! ");
    if (tara == 0)
        return QCoreApplication::translate("captura", "Não é possível conferir a Tara pois a mesma ainda não foi capturada! Verifique! ");
    return std::nullopt;
}

DiferencaCarga diferencaCarga(double liquido, double pesoExpedido, const Limites& empresa,
                              const std::optional<Limites>& frota)
{
    // The fleet limits replace maximo and minimo together; there is no fallback to the company's
    // value for one field.
    const Limites& limites = frota ? *frota : empresa;
    DiferencaCarga r;
    r.esperado = pesoExpedido;
    r.diferenca = liquido - pesoExpedido;
    // minimo is a magnitude below zero. Example: a net of 10000 against 10050 shipped gives -50,
    // which is below -30 when minimo is 30, so the load is out of limits. A net of 10020 gives
    // +20, inside a maximo of 30.
    r.foraDosLimites = r.diferenca > limites.maximo || r.diferenca < -limites.minimo;
    return r;
}

ChecagemTara checaTara(double taraVeiculo, double tara, double percentual, const QLocale& locale)
{
    // Example: V 10000 with P 2 gives a tolerance of 200.
    const double tolerancia = taraVeiculo * percentual / 100;
    ChecagemTara r;
    r.diferenca = quatroDecimais(std::fabs(tara - taraVeiculo));
    // With V 10000 and a tolerance of 200, T 9700 is below 9800 and 300 away from V, so the result
    // is Menor with a limit of 9800. T 9850 matches neither branch and stays Dentro with diferenca
    // 150.
    if (taraVeiculo - tolerancia > tara && r.diferenca > tolerancia) {
        r.resultado = ChecagemTara::Resultado::Menor;
        r.limite = taraVeiculo - tolerancia;
        r.mensagem = QCoreApplication::translate("captura", "A tara pesada está menor do que a permitida(%1), deve-se justificar!")
                         .arg(text::formatGeneral(r.limite, locale));
    } else if (taraVeiculo + tolerancia < tara && r.diferenca > tolerancia) {
        r.resultado = ChecagemTara::Resultado::Maior;
        r.limite = taraVeiculo + tolerancia;
        r.mensagem = QCoreApplication::translate("captura", "A tara pesada está maior do que a permitida(%1), deve-se justificar!")
                         .arg(text::formatGeneral(r.limite, locale));
    }
    return r;
}

BotaoPeso botaoPeso(bool tara, double valor, bool editHabilitado, bool consultaEdit)
{
    // Example: a weight of 500 with consultaEdit true and the edit currently disabled falls to the
    // read branch, which enables the edit again.
    if (valor != 0 && (editHabilitado || !consultaEdit)) {
        return {tara ? QCoreApplication::translate("captura", "Estornar Tara")
                     : QCoreApplication::translate("captura", "Estornar Peso Bruto"),
                2, false};
    }
    // Glyph 1 for the tare and 0 for the gross, with the edit enabled.
    return {tara ? QCoreApplication::translate("captura", "Ler a tara")
                 : QCoreApplication::translate("captura", "Ler o peso bruto"),
            tara ? 1 : 0, true};
}

QString mensagemPesoInstavel()
{
    return QCoreApplication::translate("captura", "Atenção! O peso da balança não está estável. Aguarde a estabilização (visor verde) e capture novamente.");
}

bool pesoDigitavel(bool digita, bool bloqueada, double valor, bool estorna)
{
    // Example: digita true, not blocked, a weight of 500 and estorna false gives false.
    return digita && !bloqueada && (valor == 0 || estorna);
}

Paineis paineisDoLayout(const QString& layout, int graos, int docControle, int confereFaturamento)
{
    // Layout names are compared exactly, case included; any other name matches no branch.
    const bool a = layout == QLatin1String("LAYOUT_A");
    const bool bc = layout == QLatin1String("LAYOUT_B") || layout == QLatin1String("LAYOUT_C");
    const bool d = layout == QLatin1String("LAYOUT_D");
    const bool cf = confereFaturamento == 1;
    Paineis p;
    // Flags must be exactly 0 or 1; a value such as 2 reaches the final else and changes nothing.
    // LAYOUT_D matches only with both flags off.
    if (graos == 0 && docControle == 0 && (bc || d)) {
        p.detalhes = true;
        p.adicionais = true;
    } else if (graos == 0 && docControle == 0 && a) {
        p.adicionais = false;
        p.detalhes = cf;
    } else if (graos == 1 && docControle == 0 && (a || bc)) {
        p.detalhes = true;
        p.adicionais = bc;
        p.graos = true;
    } else if (graos == 0 && docControle == 1 && (a || bc)) {
        p.detalhes = true;
        p.adicionais = bc;
        p.documento = true;
    } else if (graos == 1 && docControle == 1 && (a || bc)) {
        p.detalhes = true;
        p.adicionais = true;
        p.graos = true;
        p.documento = true;
    } else {
        // Unmatched combinations return before taraVeiculo is set, so that panel also keeps its
        // visibility.
        return p;
    }
    // Every matched combination shows the tare panel exactly when CONFERE_FATURAMENTO is 1.
    p.taraVeiculo = cf;
    return p;
}

} // namespace captura
