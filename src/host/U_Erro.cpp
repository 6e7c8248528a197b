#include "host/U_Erro.h"

#include "host/U_Datamodule_Library.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

TF_Erro* F_Erro = nullptr;

namespace {

QPixmap fundo(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(235, 241, 250));
    g.setColorAt(1, Qt::white);
    p.fillRect(pix.rect(), g);
    p.setPen(QColor(0, 0, 128));
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    return pix;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(fundo(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(12, 14, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(76, 16, 389, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: transparent; }"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(372, 166, 93, 30);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // the shortcut acts anywhere in the window, the memo included

    ui::onSignal(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::onSignal(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    ui::onSignal(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    ui::onSignal(Memo1, &QWidget::customContextMenuRequested, this,
                 [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });

    retranslateUi();
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

std::function<void()>& TF_Erro::listagemInconsistencias()
{
    static std::function<void()> f;
    return f;
}

// A database error the friendly texts do not know reaches the operator as one sentence, in the
// session's language where the module knows the text: its message line, without the SQLSTATE,
// the detail and the hint, which stay in the technical text ("Detalhes"). A transaction already
// aborted (the host's, by an earlier error) has a sentence of its own: the server's is English and
// the friendly texts cannot be asked inside it.
QString TF_Erro::mensagemDoBanco(const std::exception& e, const QString& texto, const QString& mensagem)
{
    const auto* db = dynamic_cast<const data::DbError*>(&e);
    if (!db)
        return mensagem;
    if (db->isConnectionLost()) {
        // the server's own text (English, technical) stays in the details
        if (db->sqlState() == QLatin1String("08007"))
            return tr("Não foi possível saber se a gravação interrompida pela queda da conexão foi concluída: "
                      "tente gravar de novo em instantes.");
        if (db->message() == QString::fromUtf8(data::kSemConexaoDoHost))
            return tr("Sem conexão com o banco de dados. A conexão é do sistema que abriu o módulo, e ele não permite refazê-la aqui: "
                      "feche a janela de pesagem e abra-a de novo depois que o sistema se reconectar.");
        return tr("Sem conexão com o banco de dados. O que foi digitado continua na janela: quando o banco voltar, repita a operação "
                  "(a conexão é refeita sozinha e nada é gravado em dobro).");
    }
    if (db->sqlState() == QLatin1String("25P02"))
        return tr("A transação em andamento já tinha falhado por um erro anterior: nada foi gravado. Tente novamente.");
    if (mensagem == texto && !db->message().isEmpty())
        return data::textoDaRegra(db->message());
    return mensagem;
}

QString TF_Erro::textoDoErro(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const data::DbError*>(&e))
        return db->fullText();
    return QString::fromUtf8(e.what());
}

void TF_Erro::Translate(QObject*, const std::exception& e)
{
    const QString texto = textoDoErro(e);
    QString tecnica = texto;
    if (texto.contains(QLatin1String("CTB_ONLINE"))) {
        try {
            tratarContabilizacao(e);
            return;
        } catch (const ui::Abort&) {
            return;
        } catch (const std::exception& falha) {
            // the inconsistencies could not be recorded or listed: the error itself is shown
            tecnica += QStringLiteral("\n\nFalha ao tratar as inconsistências contábeis: ") + textoDoErro(falha);
        } catch (...) {
            tecnica += QStringLiteral("\n\nFalha ao tratar as inconsistências contábeis");
        }
    }
    QString mensagem = texto;
    const auto* erroBanco = dynamic_cast<const data::DbError*>(&e);
    // a lost connection is not asked for its friendly text: that would try to reconnect here
    if (!erroBanco || !erroBanco->isConnectionLost()) {
        try {
            data::Query q(DataModule_Library->Database1->connection());
            q.setSql(QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem"));
            q.setParam(QStringLiteral("1"), texto);
            q.open();
            if (!q.value(QStringLiteral("mensagem")).isNull())
                mensagem = data::textoDaRegra(q.value(QStringLiteral("mensagem")).toString());
        } catch (const std::exception&) {
            // the database cannot give a text (aborted transaction, the session lost on the way):
            // the error's own text is shown rather than nothing
        }
    }
    mensagem = mensagemDoBanco(e, texto, mensagem);
    pendentes_.push_back({mensagem, tecnica});
    if (exibindo_)
        return;   // an error raised while the window shows: it follows, after the one shown now
    exibindo_ = true;
    struct Fim {
        bool& exibindo;
        ~Fim() { exibindo = false; }
    } fim{exibindo_};
    while (!pendentes_.empty()) {
        const Pendente p = pendentes_.front();
        pendentes_.pop_front();
        sMensagemTecnica = p.tecnica;
        Memo1->setPlainText(p.mensagem);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        exec();
    }
}

void TF_Erro::tratarContabilizacao(const std::exception& e)
{
    data::Connection& db = DataModule_Library->Database1->connection();
    data::Query grava(db);
    // the failed posting's transaction is rolled back: its inconsistencies come in the error's
    // detail (a database error); without one, the session's pending rows are recorded
    grava.setSql(QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia(CAST(:detalhe AS text))"));
    const auto* erroBanco = dynamic_cast<const data::DbError*>(&e);
    grava.setParam(QStringLiteral("detalhe"), erroBanco && !erroBanco->detail().isEmpty() ? QVariant(erroBanco->detail()) : QVariant());
    grava.exec();
    std::exception_ptr falha;
    try {
        if (listagemInconsistencias())
            listagemInconsistencias()();
    } catch (...) {
        falha = std::current_exception();
    }
    // cleared whatever the listing did
    db.execScript(QStringLiteral("SELECT pkg_inconsistencia_contabil.zera_inconsistencia();"
                                 "DELETE FROM valmo_fis.inconsistencia_contabilizacao;"));
    if (falha)
        std::rethrow_exception(falha);
}

void TF_Erro::SpeedButton1Click()
{
    accept();
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QGuiApplication::clipboard()->setText(linhas.join(QLatin1Char('\n')));
}
