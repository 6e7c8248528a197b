#pragma once

#include <QLineEdit>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A one-line edit for decimal numbers, in the regional settings (QLocale's default).
//
// The value lives only in the text: Value reads the text (numedit::textoParaValor) and writing
// Value writes the text in fixed notation with Decimals decimals. While the control has the focus
// it is a plain line edit on that text, filtered by the key rules of numedit::aplicaTecla
// (Backspace, copy, paste and cut go to the line edit; arrows, Home, End and Delete too). Without
// the focus it paints the value itself, with thousands separators when ShowSeparator, in its
// alignment, exactly where the line edit would draw that text; text() stays what was typed or
// written (textoExibido() is what is painted), so Value never depends on the focus.
//
// Focus in: the text is rewritten as the value in fixed notation and all of it is selected (a
// click that gives the focus selects all too; a click while focused places the caret). Focus out
// to another control: the range check; a value out of range calls OnOutOfRange (or beeps), and
// the focus comes back here with the text selected as soon as the event loop turns (the other
// control sees its focus come and go, as with a refused text in a data-aware edit; another
// numeric edit it passes through checks nothing). The range is off while MinValue and MaxValue
// are both 0. The window itself losing the focus (a message box, another window) checks nothing.
//
// Callers name the control for assistive technology with setAccessibleName().
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // Left, right (the default) or centred, in the edit and in the unfocused painting.
    Qt::Alignment Alignment() const { return alignment(); }
    int Decimals() const { return decimals_; }
    double MaxValue() const { return max_; }
    double MinValue() const { return min_; }
    bool ShowSeparator() const { return separator_; }
    // 0 while the text is the control's object name (the text a new control gets on a form).
    double Value() const;

    // Rewrites the value with the new count of decimals (0 to 18).
    void setDecimals(int decimals);
    void setMaxValue(double v) { max_ = v; }
    void setMinValue(double v) { min_ = v; }
    void setShowSeparator(bool show);
    // The text becomes v with Decimals decimals, fixed notation; selected when focused.
    void setValue(double v);

    // The text the control paints while it has no focus.
    QString textoExibido() const;

    // True when the value is in range (or there is no range). Otherwise OnOutOfRange runs (a beep
    // without it; what it throws is reported, not passed on), the text is selected, the control
    // takes the focus back and false is returned.
    bool CheckRange();

    // Runs when the range check fails, with the control.
    std::function<void(TNumEdit*)> OnOutOfRange;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // The refusal sound (the default beep); tests count it.
    virtual void bip();

private:
    bool dentroDaFaixa() const;
    void avisaForaDaFaixa();
    void digita(QChar k, QKeyEvent* e);
    void aplica(const QString& texto, int cursor);
    void selecionaSeFocado();

    int decimals_ = 2;
    double max_ = 0;
    double min_ = 0;
    bool separator_ = true;
    bool selecionaNoClique_ = false;
};
