#pragma once

// TBalanca, the generic weight reader: the weight from fixed positions of the received text,
// stability from the indicator's character or from repeated identical readings, and the
// further modes of other indicator protocols (length filter, weighing-sequence indicator,
// bracketed protocol 2, fixed-length frame assembler). No widget code; never throws.
//
// A text the reader does not take (a length that does not fit, a weight field that is not a
// number, a protocol-2 value not yet confirmed) leaves the previous weight in Peso but never
// reads as stable, and is no repetition of the previous weight: line noise or a wrong baud rate
// whose stability position happens to hold the stable character cannot confirm a stale weight.

#include <QDateTime>
#include <QString>

#include <optional>

namespace scale {

class TBalanca {
public:
    TBalanca();

    // The text of one received reading. Afterwards read Peso, PesoEstavel and StringProcessada.
    void processarString(const QString& stringBalanca);
    // Forgets what earlier readings left (weight, stability, counters, sequence number, the
    // frame assembler's text), as after construction; the properties stay. For a link that was
    // lost: what comes after it owes nothing to what came before.
    void reiniciaLeitura();

    // Frame assembler: collects chunks and returns the next frame of TamanhoBuffer characters
    // (25 when 0) that follows a CaracterInicioString character, or empty.
    QString geraStringLeitura(const QString& str);
    // What the frame assembler holds now (for inspection).
    const QString& bufferLeitura() const { return FStringSerial; }

    // Properties.
    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& v) { FCaracterPesoEstavel = v; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 v) { FPosicaoInicioPeso = v; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 v) { FTamanhoPeso = v; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 v) { FCasasDecimaisPeso = v; }
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 v) { FUtilizaEstabilizacaoBalanca = v; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 v) { FQuantidadeVerificacoesPeso = v; }
    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    // The last text was refused (not a weight this reader takes): Peso is the previous weight.
    bool TextoRejeitado() const { return FTextoRejeitado; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 v) { FProtocoloCapturaPeso = v; }
    qint32 CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(qint32 v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& v) { FUltimaLeituraBalanca = v; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 v) { FTamanhoBuffer = v; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 v) { FFormaEnvioPeso = v; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 v) { FPosicaoInicioIndicadorPesagem = v; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(qint16 v) { FTamanhoIndicadorPesagem = v; }

    // Public fields.
    qint32 QuantidadeVezesPesoVerificado = 0;   // consecutive identical readings
    qint32 QuantidadeChecagemPeso = 0;          // consecutive identical readings under protocol 2
    double vSeqPesagemAnterior = 0;             // last weighing-sequence number

private:
    QString lerCaracterEstabilizacao(const QString& s) const;
    double fatorDecimais() const;
    // The weight field as a number; none when it is not one.
    std::optional<double> extrairPeso(const QString& s) const;
    double extrairSequenciaPesagem(const QString& s);
    double extrairPesoProtocolo2(const QString& s);

    // Fields in the declaration order of the original class.
    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FTextoRejeitado = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    qint32 FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
};

} // namespace scale
