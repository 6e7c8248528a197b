/*
 * Maps each TParametrizacaoPeriferico field to a text name, so that a field can be set from text
 * or read back as text by its name. A static table of Campo entries pairs each name with a setter
 * that parses and checks the text and a getter that formats the field. Builder helpers make these
 * lambdas for each field kind (integer, real, boolean, free text, enumeration) through pointers to
 * members. The public functions list the names in table order, or look a name up before calling
 * the entry's setter or getter.
 */
#include "scale/Parametros.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace scale {

namespace {

using P = TParametrizacaoPeriferico;

// define returns false and leaves the field untouched when it refuses the text; valor formats the
// current field as text.
struct Campo {
    const char* nome;
    std::function<bool(P&, const QString&)> define;
    std::function<QString(const P&)> valor;
};

// Parses through a double in the C locale, so "12", " 12 ", "12.0" and "1e3" are accepted but
// "12.5" is not. The bounds are compared as doubles: for a qint16 field, "40000" fails because it
// exceeds 32767.
bool leInteiro(const QString& t, qint64 minimo, qint64 maximo, qint64& out)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(t.trimmed(), &ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d) || d < double(minimo) || d > double(maximo))
        return false;
    out = qint64(d);
    return true;
}

// The range comes from the field's own type T, so one builder serves integer fields of every
// width, and the value is already bounded when it is cast to T.
template <typename T>
Campo inteiro(const char* nome, T P::*campo)
{
    return {nome,
            [campo](P& p, const QString& t) {
                qint64 v = 0;
                if (!leInteiro(t, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
                    return false;
                p.*campo = T(v);
                return true;
            },
            [campo](const P& p) { return QString::number(p.*campo); }};
}

// Accepts any finite number in C-locale notation (dot as the decimal mark) and refuses NaN and
// infinities. The getter writes up to 15 significant digits in 'g' form, so 9600.5 reads back as
// "9600.5".
Campo real(const char* nome, double P::*campo)
{
    return {nome,
            [campo](P& p, const QString& t) {
                bool ok = false;
                const double d = QLocale::c().toDouble(t.trimmed(), &ok);
                if (!ok || !std::isfinite(d))
                    return false;
                p.*campo = d;
                return true;
            },
            [campo](const P& p) { return QString::number(p.*campo, 'g', 15); }};
}

// Matching is case-insensitive after trimming: "TRUE" and " 1 " set true, while "yes" or an empty
// text is refused. The field reads back as "1" or "0".
Campo logico(const char* nome, bool P::*campo)
{
    return {nome,
            [campo](P& p, const QString& t) {
                const QString v = t.trimmed().toLower();
                if (v == QLatin1String("1") || v == QLatin1String("true"))
                    p.*campo = true;
                else if (v == QLatin1String("0") || v == QLatin1String("false"))
                    p.*campo = false;
                else
                    return false;
                return true;
            },
            [campo](const P& p) { return p.*campo ? QStringLiteral("1") : QStringLiteral("0"); }};
}

// Free text is stored exactly as given, without trimming, and is never refused.
Campo texto(const char* nome, QString P::*campo)
{
    return {nome,
            [campo](P& p, const QString& t) {
                p.*campo = t;
                return true;
            },
            [campo](const P& p) { return p.*campo; }};
}

// The names are in enumerator order: position i in the table is taken as the enumerator with value
// i, both in E(i) and in the getter's index.
const char* const kParidades[] = {"ppNenhum", "ppPar", "ppImpar", "ppMarca", "ppEspaco"};
const char* const kFluxos[] = {"cfNenhum", "cfHardware", "cfSoftware"};

// Accepts a name in any case or its index as digits, so "ppimpar" and "2" both give E(2). The
// getter writes the name, or the bare number when the stored value lies past the table. Both
// lambdas keep a reference to the table, so only arrays with static lifetime may be passed in.
template <typename E, size_t N>
Campo enumeracao(const char* nome, E P::*campo, const char* const (&nomes)[N])
{
    return {nome,
            [campo, &nomes](P& p, const QString& t) {
                const QString v = t.trimmed();
                for (size_t i = 0; i < N; ++i)
                    if (v.compare(QLatin1String(nomes[i]), Qt::CaseInsensitive) == 0 || v == QString::number(i)) {
                        p.*campo = E(i);
                        return true;
                    }
                return false;
            },
            [campo, &nomes](const P& p) {
                const size_t i = size_t(p.*campo);
                return i < N ? QString::fromLatin1(nomes[i]) : QString::number(i);
            }};
}

// Built once on the first call and returned by reference. The pointers that procura hands out
// point into this vector and stay valid for the rest of the program. The order here is the order
// camposParametros reports.
const std::vector<Campo>& campos()
{
    static const std::vector<Campo> todos = {
        logico("Parametrizado", &P::Parametrizado),
        logico("ArmazenaBuffer", &P::ArmazenaBuffer),
        texto("Balanca", &P::Balanca),
        texto("TipoRotinaBalanca", &P::TipoRotinaBalanca),
        texto("PortaComunicacao", &P::PortaComunicacao),
        inteiro("TempoEspera", &P::TempoEspera),
        texto("CaracterEstab", &P::CaracterEstab),
        texto("CaracterOsc", &P::CaracterOsc),
        texto("MascaraStringPeso", &P::MascaraStringPeso),
        inteiro("UtilizaEstabilizacaoBalanca", &P::UtilizaEstabilizacaoBalanca),
        inteiro("UtilizaEstabilizacaoBalancao", &P::UtilizaEstabilizacaoBalancao),
        inteiro("TamanhoBuffer", &P::TamanhoBuffer),
        inteiro("TamanhoString", &P::TamanhoString),
        inteiro("NumeroDecimais", &P::NumeroDecimais),
        inteiro("CaracterInicio", &P::CaracterInicio),
        inteiro("CaracterFim", &P::CaracterFim),
        inteiro("PosicoesInicioPeso", &P::PosicoesInicioPeso),
        inteiro("PosicoesInicioEstab", &P::PosicoesInicioEstab),
        inteiro("QuantidadeVerificacaoPeso", &P::QuantidadeVerificacaoPeso),
        real("VariacaoVerificacaoPeso", &P::VariacaoVerificacaoPeso),
        inteiro("BitsSegundos", &P::BitsSegundos),
        inteiro("BitsDados", &P::BitsDados),
        real("BitsParada", &P::BitsParada),
        enumeracao("Paridade", &P::Paridade, kParidades),
        enumeracao("ControleFluxo", &P::ControleFluxo, kFluxos),
        inteiro("IntervaloPeso", &P::IntervaloPeso),
        texto("PortaComunicacaoLeitor", &P::PortaComunicacaoLeitor),
        texto("TipoLeitor", &P::TipoLeitor),
        texto("StringInicioLeitor", &P::StringInicioLeitor),
        texto("StringFimLeitor", &P::StringFimLeitor),
        inteiro("BitsSegundosLeitor", &P::BitsSegundosLeitor),
        inteiro("BitsDadosLeitor", &P::BitsDadosLeitor),
        real("BitsParadaLeitor", &P::BitsParadaLeitor),
        enumeracao("ParidadeLeitor", &P::ParidadeLeitor, kParidades),
        enumeracao("ControleFluxoLeitor", &P::ControleFluxoLeitor, kFluxos),
        inteiro("EnviarFeedBackLeitorSerial", &P::EnviarFeedBackLeitorSerial),
        inteiro("FormaEnvioPeso", &P::FormaEnvioPeso),
        inteiro("PosicaoInicioIndicadorPesagem", &P::PosicaoInicioIndicadorPesagem),
        inteiro("TamanhoIndicadorPesagem", &P::TamanhoIndicadorPesagem),
        inteiro("AtivaLeitor2", &P::AtivaLeitor2),
        texto("PortaComunicacaoLeitor2", &P::PortaComunicacaoLeitor2),
        texto("TipoLeitor2", &P::TipoLeitor2),
        texto("StringInicioLeitor2", &P::StringInicioLeitor2),
        texto("StringFimLeitor2", &P::StringFimLeitor2),
        inteiro("BitsSegundosLeitor2", &P::BitsSegundosLeitor2),
        inteiro("BitsDadosLeitor2", &P::BitsDadosLeitor2),
        real("BitsParadaLeitor2", &P::BitsParadaLeitor2),
        enumeracao("ParidadeLeitor2", &P::ParidadeLeitor2, kParidades),
        enumeracao("ControleFluxoLeitor2", &P::ControleFluxoLeitor2, kFluxos),
        inteiro("EnviarFeedBackLeitorSerial2", &P::EnviarFeedBackLeitorSerial2),
        texto("PortaComunicacaoLeitorPH", &P::PortaComunicacaoLeitorPH),
        texto("TipoLeitorPH", &P::TipoLeitorPH),
        inteiro("BitsSegundosLeitorPH", &P::BitsSegundosLeitorPH),
        inteiro("BitsDadosLeitorPH", &P::BitsDadosLeitorPH),
        real("BitsParadaLeitorPH", &P::BitsParadaLeitorPH),
        enumeracao("ParidadeLeitorPH", &P::ParidadeLeitorPH, kParidades),
        enumeracao("ControleFluxoLeitorPH", &P::ControleFluxoLeitorPH, kFluxos),
        inteiro("TerminalPossuiLeitorPH", &P::TerminalPossuiLeitorPH),
        texto("StringInicioLeitorPH", &P::StringInicioLeitorPH),
        texto("StringFimLeitorPH", &P::StringFimLeitorPH),
        inteiro("TamanhoMedicaoPH", &P::TamanhoMedicaoPH),
        inteiro("PosicaoInicioMedicaoPH", &P::PosicaoInicioMedicaoPH),
        inteiro("NumeroDecimaisMedicaoPH", &P::NumeroDecimaisMedicaoPH),
        logico("UsaSpoolImpressaoEtiqueta", &P::UsaSpoolImpressaoEtiqueta),
        inteiro("TerminalSemPortaSerial", &P::TerminalSemPortaSerial),
        inteiro("utilizaRFID", &P::utilizaRFID),
        logico("EquipClasConfirmacaoAuto", &P::EquipClasConfirmacaoAuto),
        texto("EquipClasCarcIniStr", &P::EquipClasCarcIniStr),
        texto("EquipClasCarcFimStr", &P::EquipClasCarcFimStr),
        texto("EquipClasPortaComunicacao", &P::EquipClasPortaComunicacao),
        inteiro("EquipClasBitsSegundos", &P::EquipClasBitsSegundos),
        inteiro("EquipClasBitsDados", &P::EquipClasBitsDados),
        real("EquipClasBitsParada", &P::EquipClasBitsParada),
        enumeracao("EquipClasParidade", &P::EquipClasParidade, kParidades),
        enumeracao("EquipClasControleFluxo", &P::EquipClasControleFluxo, kFluxos),
        inteiro("PosicaoInicialToucinho", &P::PosicaoInicialToucinho),
        inteiro("TamanhoToucinho", &P::TamanhoToucinho),
        inteiro("PosicaoInicialLombo", &P::PosicaoInicialLombo),
        inteiro("TamanhoLombo", &P::TamanhoLombo),
        inteiro("PosicaoCarneMagra", &P::PosicaoCarneMagra),
        inteiro("TamanhoCarneMagra", &P::TamanhoCarneMagra),
        inteiro("ComandoLeituraPrix", &P::ComandoLeituraPrix),
        inteiro("protocoloBalancaPrix", &P::protocoloBalancaPrix),
        inteiro("trocarProdBalancaZerada", &P::trocarProdBalancaZerada),
        inteiro("protocoloCapturaPeso", &P::protocoloCapturaPeso),
        texto("portaImpressora1", &P::portaImpressora1),
        texto("portaImpressora2", &P::portaImpressora2),
        texto("balancaComunicacao", &P::balancaComunicacao),
        texto("balancaIP", &P::balancaIP),
        inteiro("balancaIpPorta", &P::balancaIpPorta),
        inteiro("terminalDIF", &P::terminalDIF),
        inteiro("detectar_porta_serial", &P::detectar_porta_serial),
        real("id_parametro_balanca_item", &P::id_parametro_balanca_item),
        real("id_parametro_balanca", &P::id_parametro_balanca),
    };
    return todos;
}

// The exact pass runs first, so an exact spelling always wins. Without an exact match, the first
// case-insensitive hit in table order is used. Unknown names give nullptr.
const Campo* procura(const QString& nome)
{
    for (const Campo& c : campos())
        if (nome == QLatin1String(c.nome))
            return &c;
    for (const Campo& c : campos())
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

// The names come out in table order, e.g. "Parametrizado" first and then "ArmazenaBuffer".
QStringList camposParametros()
{
    QStringList nomes;
    for (const Campo& c : campos())
        nomes << QString::fromLatin1(c.nome);
    return nomes;
}

// erro may be null. On failure, parametros is left as it was and erro gets an English message: it
// names the caller's spelling for an unknown field, or the table's spelling for a bad value.
bool defineCampoParametro(TParametrizacaoPeriferico& parametros, const QString& campo, const QString& valor, QString* erro)
{
    const Campo* c = procura(campo);
    if (!c) {
        if (erro)
            *erro = QStringLiteral("unknown field %1").arg(campo);
        return false;
    }
    if (!c->define(parametros, valor)) {
        if (erro)
            *erro = QStringLiteral("invalid value for %1: %2").arg(QLatin1String(c->nome), valor);
        return false;
    }
    return true;
}

// An unknown name gives a null QString rather than an error.
QString valorCampoParametro(const TParametrizacaoPeriferico& parametros, const QString& campo)
{
    const Campo* c = procura(campo);
    return c ? c->valor(parametros) : QString();
}

} // namespace scale
