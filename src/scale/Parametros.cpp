/*
 * Loads one weighing station's peripheral record from VALMO_PCP. sqlCarregaParametros builds a
 * single SELECT whose column lists decide which table's value is used: item over station, item
 * over scale model, item only, or station only. carregaParametrosBalancaItem binds station,
 * company and item, runs the query and hands the first row to preencheParametros. That fill reads
 * every column through Linha, which turns a null or unreadable value into 0, false or empty text,
 * clamps whole numbers, and maps parity and flow-control words to their enumerations. Each load
 * starts from parametrosIniciais, so a station without a row keeps the reset record.
 */
#include "scale/Parametros.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QVariant>

#include <cmath>
#include <limits>

namespace scale {

namespace {

// Columns that an item and its station both carry: the item's value wins.
const char* const kColunasItemEstacao[] = {
    "ARMAZENA_BUFFER", "BITS_DADOS", "BITS_PARADA", "BITS_SEGUNDOS", "CARACTER_ESTAB", "CARACTER_ZERADA",
    "CONTROLE_FLUXO", "FIM_STRING", "INICIO_STRING", "INTERVALO_PESO", "MASCARA_STRING_PESO", "NUMERO_DECIMAIS",
    "PARIDADE", "PORTA", "POSICOES_ESTAB", "POSICOES_PESO", "QUANTIDADE_VERIFICACAO_PESO", "SLEEP",
    "TAMANHO_STRING", "UTILIZA_ESTABILIZACAO_BALANCA", "VARIACAO_VERIFICACAO_PESO",
};

// Columns of the item, then of its scale model.
const char* const kColunasItemModelo[] = {"FORMA_ENVIO_PESO", "POSICAO_INICIO_SEQ_PESAGEM", "TAMANHO_SEQ_PESAGEM"};

// Columns of the item only.
const char* const kColunasItem[] = {
    "COMANDO_LEITURA_BALANCA", "PROTOCOLO_CAPTURA_PESO", "COMUNICACAO", "ID_PARAMETRO_BALANCA_ITEM",
    "DETECTAR_PORTA_SERIAL", "IP", "IP_PORTA",
};

// Columns of the station only (readers, pH meter, classification device, printers).
const char* const kColunasEstacao[] = {
    "UTILIZA_ESTABILIZACAO_BALANCAO", "PORTA_LEITOR", "TIPO_LEITOR", "STRING_INICIO_LEITOR", "STRING_FIM_LEITOR",
    "BITS_SEGUNDOS_LEITOR", "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR", "PARIDADE_LEITOR", "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL", "ATIVA_LEITOR_2", "PORTA_LEITOR_2", "TIPO_LEITOR_2", "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2", "BITS_DADOS_LEITOR_2", "BITS_PARADA_LEITOR_2",
    "PARIDADE_LEITOR_2", "CONTROLE_FLUXO_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2", "PORTA_LEITOR_PH",
    "TIPO_LEITOR_PH", "BITS_SEGUNDOS_LEITOR_PH", "BITS_DADOS_LEITOR_PH", "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH", "CONTROLE_FLUXO_LEITOR_PH", "UTILIZA_LEITOR_PH", "STRING_INICIO_LEITOR_PH",
    "STRING_FIM_LEITOR_PH", "TAMANHO_MEDICAO_PH", "POSICAO_INICIO_MEDICAO_PH", "NUMERO_DECIMAIS_MEDICAO_PH",
    "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL", "UTILIZA_RFID", "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR", "EQUIP_CLAS_CARC_FIM_STR", "EQUIP_CLAS_PORTA", "EQUIP_CLAS_BITS_SEGUNDOS",
    "EQUIP_CLAS_BITS_DADOS", "EQUIP_CLAS_BITS_PARADA", "EQUIP_CLAS_PARIDADE", "EQUIP_CLAS_CONTROLE_FLUXO",
    "EQUIP_CLAS_INICIO_TOUCINHO", "EQUIP_CLAS_TAMANHO_TOUCINHO", "EQUIP_CLAS_INICIO_LOMBO",
    "EQUIP_CLAS_TAMANHO_LOMBO", "EQUIP_CLAS_INICIO_PCM", "EQUIP_CLAS_TAMANHO_PCM", "TROCAR_PROD_BALANCA_ZERADA",
    "PORTA_IMPRESSORA_1", "PORTA_IMPRESSORA_2", "TERMINAL_DIF", "ID_PARAMETRO_BALANCA",
};

// Readers of one column of the current row. A null column reads as 0, false or empty.
class Linha {
public:
    // Keeps a reference to the query, so a Linha must not outlive it, and each read uses whatever
    // row the query is on at that moment.
    explicit Linha(const data::Query& q)
        : q_(q)
    {
    }

    double numero(const char* coluna) const
    {
        // Columns are looked up by name, which is why the SELECT gives every merged column an
        // alias equal to its bare name.
        const QVariant v = q_.value(QLatin1String(coluna));
        if (v.isNull())
            return 0;
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A value that does not convert, or converts to infinity or NaN, reads as 0 just like
        // null, so rounding and comparisons later never see a non-finite number.
        return ok && std::isfinite(d) ? d : 0;
    }
    // A whole number (rounded half away from zero), held within the 32-bit range.
    qint32 inteiro(const char* coluna) const
    {
        const double d = std::round(numero(coluna));
        // The bounds are checked before the cast because converting a double outside the qint32
        // range is undefined behaviour. Example: 3e10 gives 2147483647, -3e10 gives -2147483648,
        // and 2.5 rounds to 3.
        if (d >= double(std::numeric_limits<qint32>::max()))
            return std::numeric_limits<qint32>::max();
        if (d <= double(std::numeric_limits<qint32>::min()))
            return std::numeric_limits<qint32>::min();
        return qint32(d);
    }
    // A 16-bit field keeps the low 16 bits of the number, as the ERP's record did.
    qint32 inteiroOu(const char* coluna, qint32 seNulo) const
    {
        // Only a null column takes seNulo; text that is not a number still reads as 0 through
        // inteiro.
        return q_.value(QLatin1String(coluna)).isNull() ? seNulo : inteiro(coluna);
    }
    // Examples: 70000 keeps 70000 & 0xFFFF = 4464, 40000 becomes -25536, and -1 stays -1.
    qint16 inteiroCurto(const char* coluna) const { return qint16(quint16(quint32(inteiro(coluna)) & 0xFFFFu)); }
    // Only exactly 1 is true; 2, -1, a null column or non-numeric text all read false.
    bool logico(const char* coluna) const { return numero(coluna) == 1; }
    QString texto(const char* coluna) const
    {
        const QVariant v = q_.value(QLatin1String(coluna));
        // Any non-null value goes through QVariant's toString, so a numeric column reads as its
        // digits.
        return v.isNull() ? QString() : v.toString();
    }
    QString maiusculo(const char* coluna) const { return texto(coluna).toUpper(); }
    QString porta(const char* coluna) const { return nomePortaMaiusculo(texto(coluna)); }
    // An empty or null column gives empty text; longer text keeps only its first character.
    QString primeiroCaracter(const char* coluna) const { return texto(coluna).left(1); }

private:
    const data::Query& q_;
};

} // namespace

TParametrizacaoPeriferico parametrosIniciais()
{
    // All the values come from the member initializers, so a field added with an initializer is
    // reset here as well.
    return TParametrizacaoPeriferico{};
}

TParidadePeriferico paridadeDoTexto(const QString& texto)
{
    const QString t = texto.normalized(QString::NormalizationForm_C).toUpper();
    if (t == QLatin1String("NENHUM"))
        return ppNenhum;
    if (t == QLatin1String("PAR"))
        return ppPar;
    if (t == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (t == QLatin1String("MARCA"))
        return ppMarca;
    return ppEspaco;
}

TControleFluxo controleFluxoDoTexto(const QString& texto)
{
    const QString t = texto.normalized(QString::NormalizationForm_C).toUpper();
    if (t == QLatin1String("HARDWARE"))
        return cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

QString nomePortaMaiusculo(const QString& porta)
{
    return porta.startsWith(QLatin1Char('/')) ? porta : porta.toUpper();
}

QStringList sqlCarregaParametros(int itemBalanca)
{
    QStringList colunas;
    // Example: ARMAZENA_BUFFER becomes COALESCE(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER)
    // ARMAZENA_BUFFER. When the station has no item row, the LEFT JOIN leaves PBI null and the
    // station's value is used.
    for (const char* c : kColunasItemEstacao)
        colunas << QStringLiteral("COALESCE(PBI.%1, P.%1) %1").arg(QLatin1String(c));
    // The model's name is used when a model row is joined and non-null; otherwise the station's
    // BALANCA column is used.
    colunas << QStringLiteral("COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA");
    // ROTINA is 'G' when no model is joined or its value is null.
    colunas << QStringLiteral("COALESCE(B.ROTINA, 'G') ROTINA");
    for (const char* c : kColunasItemModelo)
        colunas << QStringLiteral("COALESCE(PBI.%1, B.%1) %1").arg(QLatin1String(c));
    // TAMANHO_BUFFER exists only on the item, so a missing item reads 0 here.
    colunas << QStringLiteral("COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER");
    // Item-only and station-only columns have no fallback; a null one reads as 0, false or empty
    // text through Linha.
    for (const char* c : kColunasItem)
        colunas << QStringLiteral("PBI.%1").arg(QLatin1String(c));
    for (const char* c : kColunasEstacao)
        colunas << QStringLiteral("P.%1").arg(QLatin1String(c));

    QStringList sql;
    sql << QStringLiteral("SELECT /*ROTINASBALANCA*/");
    // Every column but the last is followed by a comma, so the select list stays valid whatever
    // the arrays hold.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        sql << QStringLiteral("       ") + colunas.at(i) + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
    sql << QStringLiteral("  FROM VALMO_PCP.PARAMETRO_BALANCA P")
        << QStringLiteral("  LEFT JOIN VALMO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA")
        << QStringLiteral("  LEFT JOIN VALMO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA")
        << QStringLiteral(" WHERE P.ESTACAO = :NOME_ESTACAO")
        << QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // With an item id, the condition on PBI drops stations lacking that item, and the load finds
    // no row. With 0, the default item is taken: PADRAO 1, or a station without items, whose null
    // PADRAO counts as 1. The tautology keeps :ITEM_BALANCA in the text, because
    // carregaParametrosBalancaItem binds it in both cases.
    if (itemBalanca != 0)
        sql << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    else
        sql << QStringLiteral("   AND COALESCE(PBI.PADRAO, 1) = 1 AND :ITEM_BALANCA = :ITEM_BALANCA");
    return sql;
}

void preencheParametros(const data::Query& q, TParametrizacaoPeriferico& p)
{
    const Linha l(q);
    // The reset comes first so no field from an earlier load survives; Parametrizado then marks
    // that a row was read.
    p = parametrosIniciais();
    p.Parametrizado = true;
    p.ArmazenaBuffer = l.logico("ARMAZENA_BUFFER");
    p.Balanca = l.maiusculo("NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = l.maiusculo("ROTINA");
    p.PortaComunicacao = l.porta("PORTA");
    p.TempoEspera = l.inteiro("SLEEP");
    p.CaracterEstab = l.primeiroCaracter("CARACTER_ESTAB");
    p.CaracterOsc = l.primeiroCaracter("CARACTER_ZERADA");
    p.MascaraStringPeso = l.texto("MASCARA_STRING_PESO");
    // both default to 1 when the column is empty
    p.UtilizaEstabilizacaoBalanca = l.inteiroOu("UTILIZA_ESTABILIZACAO_BALANCA", 1);
    p.UtilizaEstabilizacaoBalancao = l.inteiroOu("UTILIZA_ESTABILIZACAO_BALANCAO", 1);
    p.TamanhoBuffer = l.inteiro("TAMANHO_BUFFER");
    p.TamanhoString = l.inteiro("TAMANHO_STRING");
    p.NumeroDecimais = l.inteiro("NUMERO_DECIMAIS");
    p.CaracterInicio = l.inteiro("INICIO_STRING");
    p.CaracterFim = l.inteiro("FIM_STRING");
    p.PosicoesInicioPeso = l.inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = l.inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = l.inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = l.inteiro("VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = l.inteiro("BITS_SEGUNDOS");
    p.BitsDados = l.inteiro("BITS_DADOS");
    // Stop bits are read with numero, not rounded, so 1.5 stays 1.5.
    p.BitsParada = l.numero("BITS_PARADA");
    p.Paridade = paridadeDoTexto(l.texto("PARIDADE"));
    p.ControleFluxo = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO"));
    p.IntervaloPeso = l.inteiro("INTERVALO_PESO");
    p.PortaComunicacaoLeitor = l.porta("PORTA_LEITOR");
    p.TipoLeitor = l.texto("TIPO_LEITOR");
    p.StringInicioLeitor = l.texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = l.texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = l.inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = l.inteiro("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = l.numero("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = paridadeDoTexto(l.texto("PARIDADE_LEITOR"));
    p.ControleFluxoLeitor = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR"));
    p.EnviarFeedBackLeitorSerial = l.inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    p.FormaEnvioPeso = l.inteiro("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = l.inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = l.inteiro("TAMANHO_SEQ_PESAGEM");
    p.AtivaLeitor2 = l.inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = l.porta("PORTA_LEITOR_2");
    p.TipoLeitor2 = l.texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = l.texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = l.texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = l.inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = l.inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = l.numero("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = paridadeDoTexto(l.texto("PARIDADE_LEITOR_2"));
    p.ControleFluxoLeitor2 = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR_2"));
    p.EnviarFeedBackLeitorSerial2 = l.inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = l.porta("PORTA_LEITOR_PH");
    p.TipoLeitorPH = l.texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = l.inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = l.inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = l.numero("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = paridadeDoTexto(l.texto("PARIDADE_LEITOR_PH"));
    p.ControleFluxoLeitorPH = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR_PH"));
    p.TerminalPossuiLeitorPH = l.inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = l.texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = l.texto("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = l.inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = l.inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = l.inteiro("NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = l.logico("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = l.inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = l.inteiro("UTILIZA_RFID");
    p.EquipClasConfirmacaoAuto = l.logico("EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = l.texto("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = l.texto("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = l.porta("EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = l.inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = l.inteiro("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = l.inteiro("EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = paridadeDoTexto(l.texto("EQUIP_CLAS_PARIDADE"));
    p.EquipClasControleFluxo = controleFluxoDoTexto(l.texto("EQUIP_CLAS_CONTROLE_FLUXO"));
    p.PosicaoInicialToucinho = l.inteiroCurto("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = l.inteiroCurto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = l.inteiroCurto("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = l.inteiroCurto("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = l.inteiroCurto("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = l.inteiroCurto("EQUIP_CLAS_TAMANHO_PCM");
    p.ComandoLeituraPrix = l.inteiroCurto("COMANDO_LEITURA_BALANCA");
    // The same column PROTOCOLO_CAPTURA_PESO fills both protocoloBalancaPrix and
    // protocoloCapturaPeso.
    p.protocoloBalancaPrix = l.inteiroCurto("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = l.inteiroCurto("TROCAR_PROD_BALANCA_ZERADA");
    p.protocoloCapturaPeso = l.inteiroCurto("PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = l.texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = l.texto("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = l.texto("COMUNICACAO");
    p.balancaIP = l.texto("IP");
    const qint32 portaIp = l.inteiro("IP_PORTA");
    // Example: 9100 is kept, while 0, -1 or 70000 all give 0.
    p.balancaIpPorta = portaIp >= 1 && portaIp <= 65535 ? portaIp : 0;
    p.terminalDIF = l.inteiroCurto("TERMINAL_DIF");
    p.detectar_porta_serial = l.inteiroCurto("DETECTAR_PORTA_SERIAL");
    // Both ids are kept as doubles without rounding.
    p.id_parametro_balanca_item = l.numero("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = l.numero("ID_PARAMETRO_BALANCA");
}

void carregaParametrosBalanca(data::Connection& db, int codigoEmpresa, const QString& nomeEstacao,
                              TParametrizacaoPeriferico& parametros)
{
    carregaParametrosBalancaItem(db, codigoEmpresa, nomeEstacao, 0, parametros);
}

void carregaParametrosBalancaItem(data::Connection& db, int codigoEmpresa, const QString& nomeEstacao, int itemBalanca,
                                  TParametrizacaoPeriferico& parametros)
{
    // The reset happens before the query runs, so if open throws or finds no row, parametros never
    // keeps values from an earlier load.
    parametros = parametrosIniciais();
    data::Query q(db);
    q.setLines(sqlCarregaParametros(itemBalanca));
    q.setParam(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.setParam(QStringLiteral("ITEM_BALANCA"), itemBalanca);
    q.open();
    if (q.isEmpty())
        return;
    // Only the first row is read; when several items are marked default, the database's row order
    // decides which one is used.
    q.first();
    preencheParametros(q, parametros);
}

} // namespace scale
