#include "platform/widgets/NumEdit.h"

#include "platform/text/NumEditRegras.h"
#include "platform/widgets/Guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {

// The numeric edit taking the focus back after a failed range check, while it does.
QPointer<TNumEdit> retornando;

// The focus came or went because the window did (activation, a pop-up), not another control.
bool pelaJanela(const QFocusEvent* e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumEdit::Value() const
{
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return numedit::textoParaValor(text());
}

void TNumEdit::setValue(double v)
{
    setText(numedit::valorParaTexto(v, decimals_, false));
    selecionaSeFocado();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, 18);
    const double v = Value();
    decimals_ = decimals;
    setValue(v);
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == separator_)
        return;
    separator_ = show;
    update();
}

QString TNumEdit::textoExibido() const
{
    return numedit::valorParaTexto(Value(), decimals_, separator_);
}

void TNumEdit::selecionaSeFocado()
{
    if (hasFocus())
        selectAll();
}

bool TNumEdit::dentroDaFaixa() const
{
    if (min_ == 0 && max_ == 0)
        return true;
    const double v = Value();
    return min_ <= v && v <= max_;
}

void TNumEdit::avisaForaDaFaixa()
{
    if (OnOutOfRange)
        ui::guarded([this] { OnOutOfRange(this); });
    else
        bip();
}

bool TNumEdit::CheckRange()
{
    if (dentroDaFaixa())
        return true;
    avisaForaDaFaixa();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::bip()
{
    QApplication::beep();
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    if (pelaJanela(e)) {
        // back from a message box or another window: the text and the caret as they were
        QLineEdit::focusInEvent(e);
        return;
    }
    const QString fixo = numedit::valorParaTexto(Value(), decimals_, false);
    if (text() != fixo)
        setText(fixo);
    QLineEdit::focusInEvent(e);
    selectAll();
    // the click that gave the focus selects all as well, once the line edit has placed its caret
    selecionaNoClique_ = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    selecionaNoClique_ = false;
    QLineEdit::focusOutEvent(e);
    update();
    // the window going away, or the control hidden or disabled, checks nothing; nor does a control
    // the focus only passes through while another numeric edit takes it back
    if (pelaJanela(e) || !isVisible() || !isEnabled() || (retornando && retornando != this))
        return;
    if (dentroDaFaixa())
        return;
    // The focus is on its way to another control: it comes back on the next turn of the event
    // loop (as with a data-aware edit's refused text), the text selected.
    avisaForaDaFaixa();
    retornando = this;
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        if (retornando == this)
            retornando = nullptr;
    });
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (selecionaNoClique_ && e->button() == Qt::LeftButton)
        selectAll();
    selecionaNoClique_ = false;
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly())
        return QLineEdit::keyPressEvent(e);
    ui::guarded([&] {
        if (e->matches(QKeySequence::Copy))
            return digita(QChar(numedit::kCopiar), e);
        if (e->matches(QKeySequence::Paste))
            return digita(QChar(numedit::kColar), e);
        if (e->matches(QKeySequence::Cut))
            return digita(QChar(numedit::kRecortar), e);
        if (e->key() == Qt::Key_Backspace && !(e->modifiers() & Qt::ControlModifier))
            return digita(QChar(numedit::kBackspace), e);
        // keys that type no character: moving, Delete, Enter, Tab, Escape
        if (e->key() >= Qt::Key_Escape && e->key() <= Qt::Key_unknown)
            return QLineEdit::keyPressEvent(e);
        if (e->modifiers() & Qt::AltModifier) {
            e->ignore();
            return;
        }
        // other control characters (Ctrl+A, Ctrl+Z ...) are refused like any key not listed
        if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            bip();
            e->accept();
            return;
        }
        const QString t = e->text();
        if (t.isEmpty())
            return QLineEdit::keyPressEvent(e);
        for (const QChar k : t)
            digita(k, nullptr);
        e->accept();
    });
}

// One typed character through the rules; a key the rules pass on goes to the line edit (e).
void TNumEdit::digita(QChar k, QKeyEvent* e)
{
    numedit::Edicao antes;
    antes.texto = text();
    antes.cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    antes.selecao = hasSelectedText() ? int(selectedText().size()) : 0;
    const numedit::Tecla t = numedit::aplicaTecla(antes, k, decimals_);
    if (t.bip) {
        bip();
        if (e)
            e->accept();
        return;
    }
    if (t.repassa) {
        if (e)
            QLineEdit::keyPressEvent(e);
        return;
    }
    aplica(t.edicao.texto, t.edicao.cursor);
}

// Makes the text `texto` through the line edit's own editing (so it counts as typed: undo,
// textEdited), by replacing the part that changed, then puts the caret.
void TNumEdit::aplica(const QString& texto, int cursor)
{
    const QString velho = text();
    if (texto != velho) {
        qsizetype inicio = 0;
        while (inicio < velho.size() && inicio < texto.size() && velho.at(inicio) == texto.at(inicio))
            ++inicio;
        qsizetype fim = 0;
        while (fim < velho.size() - inicio && fim < texto.size() - inicio
               && velho.at(velho.size() - 1 - fim) == texto.at(texto.size() - 1 - fim))
            ++fim;
        const QString novo = texto.mid(inicio, texto.size() - inicio - fim);
        const qsizetype removidos = velho.size() - inicio - fim;
        if (removidos > 0)
            setSelection(int(inicio), int(removidos));
        else
            setCursorPosition(int(inicio));
        if (novo.isEmpty())
            del();
        else
            insert(novo);
    }
    setCursorPosition(cursor);
}

// Unfocused, the control paints the display text where the line edit would put the same text:
// its contents rectangle less the text margins, 2 pixels in on each side, the line centred
// vertically, the text ending 1 pixel short of the right (room for the caret), or centred.
void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    constexpr int margemHorizontal = 2;
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    p.setClipRect(r);

    const QString texto = textoExibido();
    QTextLayout layout(texto, font());
    QTextOption opcao = layout.textOption();
    opcao.setTextDirection(layoutDirection());
    opcao.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opcao);
    layout.beginLayout();
    QTextLine linha = layout.createLine();
    layout.endLayout();

    const QFontMetrics fm = fontMetrics();
    const int altura = std::max(fm.boundingRect(texto).height(), fm.height());
    const QRect r2(r.x() + margemHorizontal, r.y() + (r.height() - altura + 1) / 2, r.width() - 2 * margemHorizontal, altura);
    const int usado = qRound(linha.naturalTextWidth()) + 1;
    int recuo = 0;
    if (usado <= r2.width()) {
        const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignRight)
            recuo = usado - r2.width() + 1;
        else if (h & Qt::AlignHCenter)
            recuo = (usado - r2.width()) / 2;
    }
    const QPoint origem = r2.topLeft() - QPoint(recuo, qRound(linha.ascent()) - fm.ascent());
    p.setPen(palette().text().color());
    layout.draw(&p, origem, {}, r);
}
