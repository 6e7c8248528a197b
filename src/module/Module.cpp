#include "module/Module.h"

#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/U_VALMO.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "detail/U_BalancaDetalhe.h"
#include "dialogs/U_ProcessarContabilizacaoInconsistencia.h"
#include "detail/U_BalancaDetalheLocalEmbarque.h"
#include "register/U_Balanca.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QPointer>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace modulo {

namespace {

QApplication* proprioApp = nullptr;              // created here when the host had none
std::vector<QPointer<TF_Balanca>> janelasAbertas; // non-modal registers, freed at exit

// The host's C locale, as it was before ours. A function's static: the library's load-time
// constructor may run before this file's static objects are built.
std::string& localeDoHospedeiro()
{
    static std::string locale;
    return locale;
}

// Whether the X server of a display name accepts us, asked the way Qt's xcb platform will ask
// (libxcb, with the same authority file): a port that merely answers is not enough.
bool servidorXResponde(const QByteArray& display)
{
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return false;   // without libxcb Qt's xcb platform cannot load either
    using Conecta = void* (*)(const char*, int*);
    using TemErro = int (*)(void*);
    using Desconecta = void (*)(void*);
    const auto conecta = reinterpret_cast<Conecta>(::dlsym(xcb, "xcb_connect"));
    const auto temErro = reinterpret_cast<TemErro>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto desconecta = reinterpret_cast<Desconecta>(::dlsym(xcb, "xcb_disconnect"));
    bool sim = false;
    if (conecta && temErro && desconecta) {
        void* ligacao = conecta(display.constData(), nullptr);
        sim = ligacao && temErro(ligacao) == 0;
        if (ligacao)
            desconecta(ligacao);
    }
    ::dlclose(xcb);
    return sim;
}

// The multi-select search belongs to the application object: it goes when the application goes
// (whichever made it), or when the library is unloaded while the host's application lives on.
// LibExit leaves it alone.
bool liberacaoRegistrada = false;

void liberaPesquisaRelatorio()
{
    liberacaoRegistrada = false;
    if (TF_PesquisaGlobal5Report* pesquisa = F_PesquisaGlobal5Report) {
        F_PesquisaGlobal5Report = nullptr;
        delete pesquisa;
    }
}

struct NaDescarga {
    ~NaDescarga()
    {
        // the application must not call into a library that is gone
        if (liberacaoRegistrada && QCoreApplication::instance()) {
            qRemovePostRoutine(liberaPesquisaRelatorio);
            liberaPesquisaRelatorio();
        }
    }
} naDescarga;

template <typename T>
void libera(T*& instancia)
{
    if (T* objeto = instancia) {
        instancia = nullptr;
        delete objeto;
    }
}

} // namespace

QString motivoSemTela()
{
    if (QApplication::instance())
        return {};
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM").split(';').value(0).split(':').value(0).trimmed();
    // these draw without any display server
    static const QByteArrayList semServidor{"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"};
    if (semServidor.contains(plataforma))
        return {};
    if (plataforma.startsWith("wayland"))
        return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("WAYLAND_DISPLAY não está definida") : QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("não há tela gráfica (DISPLAY não está definida)");
    if (!servidorXResponde(display))
        return QStringLiteral("a tela gráfica %1 não responde").arg(QString::fromLocal8Bit(display));
    return {};
}

bool startup()
{
    // A host with a Qt application object of its own that is not a QApplication (a console
    // program): no window can be made in it, and a second application object is not allowed.
    if (QCoreApplication::instance() && !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "libbalanca: o módulo de balança não pode abrir janelas: o programa hospedeiro tem uma "
                             "aplicação Qt sem janelas (QCoreApplication)\n");
        return false;
    }
    if (!QApplication::instance()) {
        const QString motivo = motivoSemTela();
        if (!motivo.isEmpty()) {
            // without a display Qt would abort the host's process: the module stays unloaded
            std::fprintf(stderr, "libbalanca: o módulo de balança não pode abrir janelas: %s\n", motivo.toLocal8Bit().constData());
            return false;
        }
        static int argc = 1;
        static char nome[] = "balanca";
        static char* argv[] = {nome, nullptr};
        // QApplication sets the process's C locale from the environment: the host's printf and
        // strtod keep theirs (our own numbers go through QLocale)
        localeDoHospedeiro() = std::setlocale(LC_ALL, nullptr);
        proprioApp = new QApplication(argc, argv);
        std::setlocale(LC_ALL, localeDoHospedeiro().c_str());
    }
    // the accounting inconsistencies the error window records are listed in their window
    TF_Erro::listagemInconsistencias() = [] { TF_ProcessarContabilizacaoInconsistencia::listaInconsistencias(); };
    // the register makes its detail window with itself
    TF_Balanca::setFabricaDetalhe([](TF_Balanca& registro) -> JanelaDetalhePesagem* { return new TF_BalancaDetalhe(registro); });
    TF_Balanca::setFabricaDetalheLocalEmbarque(
        [](TF_Balanca& registro) -> JanelaDetalhePesagem* { return new TF_BalancaDetalheLocalEmbarque(registro); });
    // the search dialogs and the error window, hidden, then the data module
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = new TF_PesquisaGlobal();
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    if (!F_PesquisaGlobal5Report) {
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
        if (!liberacaoRegistrada) {
            qAddPostRoutine(liberaPesquisaRelatorio);
            liberacaoRegistrada = true;
        }
    }
    if (!F_Erro)
        F_Erro = new TF_Erro();
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library();
    return true;
}

void dbSync(PGconn* hostHandle)
{
    if (!startup())
        return;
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
    if (!startup())
        return;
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
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_Erro);
    libera(DataModule_Library);
    if (proprioApp) {
        // the multi-select search goes with it (before it)
        delete proprioApp;
        proprioApp = nullptr;
        std::setlocale(LC_ALL, localeDoHospedeiro().c_str());
    }
}

} // namespace modulo
