#pragma once

// One weighing station's peripheral parameters, loaded from VALMO_PCP per workstation and
// company. Part of the scale routines unit (include "scale/Rotinas.h" for all of it).

#include <QString>
#include <QStringList>

namespace data {
class Connection;
class Query;
} // namespace data

namespace scale {

enum TParidadePeriferico { ppNenhum = 0, ppPar = 1, ppImpar = 2, ppMarca = 3, ppEspaco = 4 };

enum TControleFluxo { cfNenhum = 0, cfHardware = 1, cfSoftware = 2 };

// Fields in the ERP's declaration order. Texts are QString, Integer qint32, SmallInt qint16,
// Double double; the two Variant fields hold the number as a double.
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    qint32 TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    qint32 UtilizaEstabilizacaoBalanca = 1;
    qint32 UtilizaEstabilizacaoBalancao = 1;
    qint32 TamanhoBuffer = 0;
    qint32 TamanhoString = 0;
    qint32 NumeroDecimais = 0;
    qint32 CaracterInicio = 0;
    qint32 CaracterFim = 0;
    qint32 PosicoesInicioPeso = 0;
    qint32 PosicoesInicioEstab = 0;
    qint32 QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    qint32 BitsSegundos = 0;
    qint32 BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    qint32 IntervaloPeso = 0;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    qint32 BitsSegundosLeitor = 0;
    qint32 BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    qint32 EnviarFeedBackLeitorSerial = 0;
    qint32 FormaEnvioPeso = 0;
    qint32 PosicaoInicioIndicadorPesagem = 0;
    qint32 TamanhoIndicadorPesagem = 0;
    qint32 AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    qint32 BitsSegundosLeitor2 = 0;
    qint32 BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    qint32 EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    qint32 BitsSegundosLeitorPH = 0;
    qint32 BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    qint32 TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    qint32 TamanhoMedicaoPH = 0;
    qint32 PosicaoInicioMedicaoPH = 0;
    qint32 NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;
    qint32 TerminalSemPortaSerial = 0;
    qint32 utilizaRFID = 0;
    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    qint32 EquipClasBitsSegundos = 0;
    qint32 EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    qint16 PosicaoInicialToucinho = 0;
    qint16 TamanhoToucinho = 0;
    qint16 PosicaoInicialLombo = 0;
    qint16 TamanhoLombo = 0;
    qint16 PosicaoCarneMagra = 0;
    qint16 TamanhoCarneMagra = 0;
    qint16 ComandoLeituraPrix = 0;
    qint16 protocoloBalancaPrix = 0;
    qint16 trocarProdBalancaZerada = 0;
    qint16 protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    // A TCP port, 1 to 65535 (0 when the column is empty or out of range). The ERP's record
    // held it in 16 bits, which turned ports above 32767 into negative numbers.
    qint32 balancaIpPorta = 0;
    qint16 terminalDIF = 0;
    qint16 detectar_porta_serial = 0;
    double id_parametro_balanca_item = 0;
    double id_parametro_balanca = 0;
};

// The record as a load leaves it before reading a row: every flag false, every number 0, every
// text empty, except UtilizaEstabilizacaoBalanca and UtilizaEstabilizacaoBalancao = 1.
TParametrizacaoPeriferico parametrosIniciais();

// Parity text of a column: upper-cased (accents too) and compared with "NENHUM", "PAR",
// "ÍMPAR" and "MARCA"; anything else (the word without its accent, empty, null) is ppEspaco.
TParidadePeriferico paridadeDoTexto(const QString& texto);
// Flow-control text: "NENHUM", "HARDWARE", "SOFTWARE"; anything else cfNenhum.
TControleFluxo controleFluxoDoTexto(const QString& texto);

// A port name as the record keeps it: upper-cased ("com3" -> "COM3"), except a device path
// (starting with "/"), which keeps its case because Linux paths are case-sensitive.
QString nomePortaMaiusculo(const QString& porta);

// The load statement, line by line (its first line carries the audit tag). itemBalanca 0
// selects the station's default item, any other value that item.
QStringList sqlCarregaParametros(int itemBalanca);

// Fills parametros from the current row of an open load query (the reset values first).
void preencheParametros(const data::Query& linha, TParametrizacaoPeriferico& parametros);

// Loads the station's default item (item 0).
void carregaParametrosBalanca(data::Connection& db, int codigoEmpresa, const QString& nomeEstacao,
                              TParametrizacaoPeriferico& parametros);
// Loads one item of the station (0 = its default item). No row: the reset record, with
// Parametrizado false. Database errors propagate (data::DbError).
void carregaParametrosBalancaItem(data::Connection& db, int codigoEmpresa, const QString& nomeEstacao, int itemBalanca,
                                  TParametrizacaoPeriferico& parametros);

} // namespace scale

namespace scale {

// The record's fields by name (their TParametrizacaoPeriferico names, in declaration order).
QStringList camposParametros();
// Sets one field from text: numbers in C notation, Booleans as 1/0/true/false, the enumerations
// by their value names (ppImpar, cfHardware) or their numbers; texts as given. False (with a
// reason in erro) for an unknown field or a value of the wrong kind.
bool defineCampoParametro(TParametrizacaoPeriferico& parametros, const QString& campo, const QString& valor,
                          QString* erro = nullptr);
// A field's value as text (as defineCampoParametro reads it); empty for an unknown field.
QString valorCampoParametro(const TParametrizacaoPeriferico& parametros, const QString& campo);

} // namespace scale
