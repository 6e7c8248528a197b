#pragma once

// The model-specific weight reader ("TOLEDO", "LIDER") and its text helpers. No widget code:
// pure functions over the received text.

#include "scale/Parametros.h"

#include <QString>

namespace scale {

// Reading state of the model-specific reader, one per weighing window.
struct TPesagem {
    double Peso = 0;                 // last weight read (kg); before a new reading, the previous one
    QString PesoTela;                // Peso formatted with MascaraStringPeso, for display
    QString StringLida;              // received text not yet consumed (bounded, see kMaximoStringLida)
    bool LeuString = false;          // a weight was taken from the last reading
    qint32 LeiturasIdenticas = 0;    // consecutive readings within the tolerance of the one before
    bool EstabilizadoModulo = false; // the indicator's stability character says stable
    bool EstabilizadoSistema = false;// LeiturasIdenticas reached QuantidadeVerificacaoPeso
};

// StringLida keeps at most this many characters (the newest): a link that never completes a
// frame cannot make it grow without end.
inline constexpr qsizetype kMaximoStringLida = 4096;

// Reads one received text into pesagem with the station's parameters (models "TOLEDO" and
// "LIDER"; any other model reads nothing). Never throws.
void lerPesoBalanca(TPesagem& pesagem, const TParametrizacaoPeriferico& parametros, const QString& texto);

// The characters "0" to "9" of texto, in order.
QString somenteNumeros(const QString& texto);

// The last complete frame of texto that starts with caracterInicio and ends with caracterFim
// (both included); empty when there is none.
QString extraiStringDelimitada(const QString& caracterInicio, const QString& caracterFim, const QString& texto);

} // namespace scale
