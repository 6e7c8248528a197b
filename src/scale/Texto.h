#pragma once

// Small text helpers of the scale routines unit, used by the windows and the tickets. Blanks
// are the space character only.

#include <QChar>
#include <QString>

namespace scale {

// n copies of c; empty for n <= 0.
QString replicaCaracter(QChar c, int n);
// t without trailing blanks / without leading blanks / without both.
QString retiraEspacosDireita(const QString& t);
QString retiraEspacosEsquerda(const QString& t);
QString retiraEspacos(const QString& t);
// Blanks for (tamanho - length of t as given) followed by t without its blanks around: a text
// of 4 characters to width 10 gets 6 blanks; a longer text comes back trimmed and unpadded.
QString alinhaDireita(const QString& t, int tamanho);

// The plate's edit mask: "lll 9a99" (with its blank) when uf is one of the 27 state codes
// (compared case-sensitively) or, with no uf, when the plate's fifth character is a digit;
// "lll9a99" otherwise. Letters: l optional letter, 9 optional digit, a optional letter or
// digit, the blank a literal.
QString mascaraPlaca(const QString& uf, const QString& placa);

// The same mask in Qt's inputMask letters ("aaa 0n00" / "aaa0n00").
QString mascaraPlacaQt(const QString& uf, const QString& placa);

} // namespace scale
