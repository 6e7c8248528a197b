#include "module/Module.h"

#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/U_VALMO.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "register/U_Balanca.h"

#include <QApplication>
#include <QPointer>

#include <vector>

namespace modulo {

namespace {

QApplication* proprioApp = nullptr;              // created here when the host had none
std::vector<QPointer<TF_Balanca>> janelasAbertas; // non-modal registers, freed at exit

} // namespace

void startup()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char nome[] = "balanca";
        static char* argv[] = {nome, nullptr};
        proprioApp = new QApplication(argc, argv);
    }
    if (!F_Erro)
        F_Erro = new TF_Erro();
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library();
}

void dbSync(PGconn* hostHandle)
{
    startup();
    ui::setErrorHandler([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
    });
    TDatabase* db = DataModule_Library->Database1;
    db->CloseDataSets();
    db->Close();
    db->attachHandle(hostHandle);
    const QString linhas = lerParametrosSessao();
    db->detachHandle();
    db->setParams(linhas.isEmpty() ? QStringList() : linhas.split(QLatin1Char('\n')));
    db->attachHandle(hostHandle);
    bool ok = false;
    int idioma = db->param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        idioma = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(idioma);
}

void exibeBalanca(bool modal)
{
    startup();
    auto* janela = new TF_Balanca();
    F_Balanca = janela;
    if (!modal) {
        janelasAbertas.emplace_back(janela);
        janela->show();
        return;
    }
    struct Libera {
        TF_Balanca* janela;
        ~Libera()
        {
            if (F_Balanca == janela)
                F_Balanca = nullptr;
            delete janela;
        }
    } libera{janela};
    // both clocks in whole seconds; a difference of exactly 3 hours passes
    const QDateTime servidor = retornaDataServidor();
    QDateTime local = dataHoraLocal();
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    const qint64 tresHoras = 3 * 3600;
    if (servidor.addSecs(-tresHoras) > local || servidor.addSecs(tresHoras) < local) {
        ui::message(QString::fromUtf8(kMensagemRelogio), ui::Icon::Warning);
        return;
    }
    janela->exec();
}

void libExit()
{
    for (const QPointer<TF_Balanca>& janela : janelasAbertas)
        delete janela.data();
    janelasAbertas.clear();
    F_Balanca = nullptr;
    ui::setErrorHandler(nullptr);
    if (TF_Erro* erro = F_Erro) {
        F_Erro = nullptr;
        delete erro;
    }
    if (TDataModule_Library* dm = DataModule_Library) {
        DataModule_Library = nullptr;
        delete dm;
    }
    if (proprioApp) {
        delete proprioApp;
        proprioApp = nullptr;
    }
}

} // namespace modulo
