#pragma once

// The rules of the numeric edit control (TNumEdit, platform/widgets/NumEdit.h) that need no
// widget: reading its text as a number, writing a number as its text, and what a typed
// character does to the text, the caret and the selection.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace numedit {

// The text as a number: "0" followed by every digit 0-9 of the text and its first regional
// decimal separator (everything else skipped: thousands separators, signs, letters, blanks), read
// with the regional settings; negated when the text starts with "-" and some digit or separator
// was kept. "1.234,5" reads 1234.5, "abc" and "-" read 0, "-0,00" reads (minus) 0 (pt_BR).
double textoParaValor(QStringView texto, const QLocale& locale = QLocale());

// The number as the control shows it: `decimais` decimals (0 to 18), rounded half away from
// zero, with thousands separators when `separadorMilhar` (the unfocused display) or without
// (fixed notation, the focused text). The number keeps 15 significant digits, the precision a
// double carries; a number with more integer digits than that is written in the general format.
QString valorParaTexto(double valor, int decimais, bool separadorMilhar, const QLocale& locale = QLocale());

// The edit's state: its text, the caret (the start of the selection when there is one) and the
// length of the selection.
struct Edicao {
    QString texto;
    int cursor = 0;
    int selecao = 0;

    bool operator==(const Edicao&) const = default;
};

// What a typed character did.
struct Tecla {
    // Refused: sound the beep and discard the character (the edit is as it was).
    bool bip = false;
    // An editing key the control passes to its own handling (Backspace, copy, paste, cut).
    bool repassa = false;
    // The edit afterwards (the character inserted, or the rules' own change, or as it was).
    Edicao edicao;
};

// Control characters of the keys the rules let through.
inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kCopiar = 3;
inline constexpr char16_t kColar = 22;
inline constexpr char16_t kRecortar = 24;

// The key rules, in order, on the typed character k (the null character passes untouched):
// 1. A comma or full stop becomes the regional decimal separator. Refused (beep): anything but
//    0-9, "-", the separator and the control characters above; any character but "-" typed at
//    position 0 of a negative value with nothing selected; the separator when decimais is 0.
// 2. "-" replaces the text when all of it is selected; otherwise it toggles the sign (a positive
//    value gets "-" in front, a negative one loses its first character, a zero stays) keeping the
//    caret on the same digit, and is not typed.
// 3. The separator, when the text has one already and not all of it is selected, moves the caret
//    just after the existing one and is not typed. Otherwise, unless all is selected, the text is
//    cut to `decimais` characters after the caret, and the separator goes in at the caret.
// 4. A digit typed after the separator, nothing selected, when `decimais` or more characters
//    follow the separator: the text's last character is dropped so the digit takes its place,
//    or, with the caret at the end, the digit is refused (beep).
// Otherwise the character replaces the selection (or goes in at the caret).
// "All selected" includes an empty text.
Tecla aplicaTecla(const Edicao& antes, QChar k, int decimais, const QLocale& locale = QLocale());

} // namespace numedit
