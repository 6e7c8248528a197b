// How long the weighing register takes to list one week of one company and category, on each tab,
// on databases of different sizes (bench/run.sh registro makes them with gera_pesagens.sql).
//
//   bench_registro --base LABEL=DATABASE [--base ...] [--runs N] [--warmup N] [--empresa N]
//                  [--categoria N] [--dias N] [--plano | --planos] [--largo DIAS]
//   bench_registro --sql      the list query's text (psql fills its :NAME markers from its own
//                             variables: \set SITUACAO '''F''' and so on)
//
// Each database is driven through the register window itself (TF_Balanca, offscreen): the filter
// bar is set to the company, the category and the last --dias days up to the server's date (the
// range the window opens with), and every run is one search (B_LocalizaClick: the list query, its
// rows fetched into MainTable, the company's parameter queries, the grid of the tab reset on the
// new rows, and the window painted). The list query alone (data::Dataset open on the same text
// and parameters) is timed too, to tell the database's share from the window's.
//
// Medians and 90th percentiles over --runs runs after --warmup runs; the runs go round the
// databases, so a machine that gets busier or quieter meanwhile weighs on every database alike.
// Wall-clock times count the waits for a processor on a busy machine; the CPU column does not:
// it is the processor time the search took in the database server's process (read from
// /proc/PID/schedstat of the session's backend, so the server must run on this machine) and in
// this program, what a search costs on an idle machine; a yardstick query's server CPU tells how
// fast this machine is. Then, per tab, the ratio of each
// database's medians to the first one's. With --plano, the EXPLAIN (ANALYZE, BUFFERS) of the
// busiest tab (most rows) on the last database follows; with --planos, every tab's.
//
// With --largo, a wide search follows on the last database: the closed tab over that many days.
// It prints the rows, the search's time, this program's resident memory before, with the rows
// listed (kB per row), and after the range is narrowed again to the week (how much came back).
//
// The databases are found through the PG environment (PGHOST, PGPORT, PGUSER, PGPASSFILE); the
// user must be allowed the companies (valmo.usuario_empresa), as gera_pesagens.sql does for its own.

#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "register/ConsultasBalanca.h"
#include "register/U_Balanca.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

struct Base {
    QString rotulo, banco;
};

// Figures of one tab on one database.
struct Medida {
    int linhas = 0;
    std::vector<double> consulta, janela, cpu;   // ms per run
};

const char* const kSituacoes[] = {"P", "F", "C"};
const char* const kAbas[] = {"Pendentes", "Fechadas", "Canceladas"};

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(double(v.size() - 1) * p + 0.5));
    return v[i];
}

double mediana(const std::vector<double>& v)
{
    return percentil(v, 0.5);
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Processor time of this program, ms.
double cpuCliente()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Processor time of a process of this machine, ms (the first field of its schedstat, in ns).
double cpuProcesso(int pid)
{
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the database server's processor time: it must run on this machine");
    return f.readLine().split(' ').value(0).toDouble() / 1e6;
}

// Resident memory of this program, kB.
double residenteKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Filtro {
    int empresa = 1, categoria = 1;
    QDate inicio, fim;
};

template <typename Q>
void parametros(Q& q, const Filtro& f, const char* situacao)
{
    q.setParam(QStringLiteral("SITUACAO"), QString::fromLatin1(situacao));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), f.empresa);
    q.setParam(QStringLiteral("DATA_INICIAL"), f.inicio);
    q.setParam(QStringLiteral("DATA_FINAL"), f.fim);
    q.setParam(QStringLiteral("CATEGORIA_PESAGEM"), f.categoria);
}

// One database: its session, its backend's process and a register window on it.
struct Sessao {
    std::unique_ptr<data::Connection> db;
    int pid = 0;
    std::unique_ptr<TF_Balanca> janela;
};

// The search of the window as the user sees it: rows listed and the window painted with them.
// Wall-clock ms; *cpu gets the processor ms of the server and of this program.
double busca(Sessao& s, double* cpu)
{
    const double servidor0 = cpuProcesso(s.pid), cliente0 = cpuCliente();
    QElapsedTimer t;
    t.start();
    s.janela->B_LocalizaClick();
    QCoreApplication::processEvents();
    s.janela->repaint();
    const double parede = ms(t);
    *cpu = cpuProcesso(s.pid) - servidor0 + cpuCliente() - cliente0;
    return parede;
}

// The list query alone: sent, its rows fetched into a dataset.
double consulta(data::Connection& db, const Filtro& f, const char* situacao, int* linhas)
{
    data::Dataset ds(db);
    ds.setLines(consultas::mainTable());
    parametros(ds, f, situacao);
    QElapsedTimer t;
    t.start();
    ds.open();
    const double r = ms(t);
    *linhas = ds.recordCount();
    return r;
}

void imprimePlano(data::Connection& db, const Filtro& f, const char* situacao)
{
    data::Query q(db);
    QStringList sql = consultas::mainTable();
    sql.prepend(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS)"));
    q.setLines(sql);
    parametros(q, f, situacao);
    q.open();
    for (; !q.eof(); q.next())
        std::printf("%s\n", qPrintable(q.value(0).toString()));
}

int uso()
{
    std::fprintf(stderr, "usage: bench_registro --base LABEL=DATABASE [--base ...] [--runs N] [--warmup N] [--empresa N]\n"
                         "                      [--categoria N] [--dias N] [--plano | --planos] [--largo DIAS]\n"
                         "       bench_registro --sql\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    std::vector<Base> bases;
    int runs = 30, warmup = 5, dias = 7, largo = 0;
    bool plano = false, planos = false;
    Filtro filtro;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--sql")) {
            std::printf("%s\n", qPrintable(consultas::mainTable().join(QLatin1Char('\n'))));
            return 0;
        } else if (a == QLatin1String("--plano")) {
            plano = true;
        } else if (a == QLatin1String("--planos")) {
            planos = true;
        } else if (a == QLatin1String("--base") && temValor) {
            const QString v = args.at(++i);
            const qsizetype igual = v.indexOf(QLatin1Char('='));
            if (igual <= 0)
                return uso();
            bases.push_back({v.left(igual), v.mid(igual + 1)});
        } else if (a == QLatin1String("--runs") && temValor) {
            runs = args.at(++i).toInt();
        } else if (a == QLatin1String("--warmup") && temValor) {
            warmup = args.at(++i).toInt();
        } else if (a == QLatin1String("--empresa") && temValor) {
            filtro.empresa = args.at(++i).toInt();
        } else if (a == QLatin1String("--categoria") && temValor) {
            filtro.categoria = args.at(++i).toInt();
        } else if (a == QLatin1String("--dias") && temValor) {
            dias = args.at(++i).toInt();
        } else if (a == QLatin1String("--largo") && temValor) {
            largo = args.at(++i).toInt();
        } else {
            return uso();
        }
    }
    if (bases.empty() || runs < 1 || warmup < 0 || dias < 0 || largo < 0)
        return uso();

    ui::setErrorHandler([](const std::exception& e) {
        std::fprintf(stderr, "bench_registro: %s\n", e.what());
        std::exit(1);
    });
    setNomeComputador([] { return QStringLiteral("BENCH"); });
    DataModule_Library = new TDataModule_Library();
    TDatabase* sessao = DataModule_Library->Database1;

    std::vector<Sessao> sessoes;
    std::vector<std::array<Medida, 3>> resultados(bases.size());
    // the module's session is the database's; its windows' datasets run on whatever it is bound to
    auto usa = [&](Sessao& s) {
        sessao->detachHandle();
        sessao->attachHandle(s.db->handle());
        F_Balanca = s.janela.get();
    };
    try {
        for (const Base& base : bases) {
            Sessao s;
            s.db = data::Connection::open(QStringLiteral("dbname=%1 application_name=bench_registro").arg(base.banco));
            s.db->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(%1)").arg(filtro.empresa));
            s.pid = s.db->backendPid();
            cpuProcesso(s.pid);
            sessao->detachHandle();
            sessao->attachHandle(s.db->handle());
            s.janela = std::make_unique<TF_Balanca>();
            F_Balanca = s.janela.get();
            s.janela->show();
            QCoreApplication::processEvents();
            filtro.fim = retornaDataServidor().date();
            filtro.inicio = filtro.fim.addDays(-dias);
            s.janela->DBLookupComboBox1->setKeyValue(filtro.empresa);
            s.janela->DBLookupComboBox2->setKeyValue(filtro.categoria);
            s.janela->AdrockDateTimeEdit1->setValue(filtro.inicio);
            s.janela->AdrockDateTimeEdit2->setValue(filtro.fim);
            sessoes.push_back(std::move(s));
        }
        std::printf("== register search: company %d, category %d (%s), %s to %s; %d runs after %d warm-up\n",
                    filtro.empresa, filtro.categoria, qPrintable(sessoes.front().janela->DBLookupComboBox2->text()),
                    qPrintable(filtro.inicio.toString(QStringLiteral("dd/MM/yyyy"))),
                    qPrintable(filtro.fim.toString(QStringLiteral("dd/MM/yyyy"))), runs, warmup);

        for (int aba = 0; aba < 3; ++aba) {
            for (Sessao& s : sessoes) {
                const QSignalBlocker semBusca(s.janela->PageControl1);
                s.janela->PageControl1->setCurrentIndex(aba);
            }
            for (int i = -warmup; i < runs; ++i) {
                for (size_t b = 0; b < sessoes.size(); ++b) {
                    Sessao& s = sessoes[b];
                    Medida& m = resultados[b][size_t(aba)];
                    usa(s);
                    double cpu = 0;
                    const double janela = busca(s, &cpu);
                    const double so = consulta(*s.db, filtro, kSituacoes[aba], &m.linhas);
                    if (s.janela->MainTable->recordCount() != m.linhas)
                        throw std::runtime_error("the window and the query list different rows");
                    if (i < 0)
                        continue;
                    m.janela.push_back(janela);
                    m.consulta.push_back(so);
                    m.cpu.push_back(cpu);
                }
            }
        }

        // a yardstick of the machine's speed, to compare these figures with another machine's
        {
            Sessao& s = sessoes.front();
            std::vector<double> ref;
            for (int i = 0; i < 7; ++i) {
                const double antes = cpuProcesso(s.pid);
                s.db->exec(QStringLiteral("SELECT sum(g) FROM generate_series(1, 1000000) g"));
                ref.push_back(cpuProcesso(s.pid) - antes);
            }
            std::printf("yardstick: SELECT sum(g) FROM generate_series(1, 1000000) g takes %.0f ms of server CPU here\n",
                        mediana(ref));
        }
        std::printf("%-11s %-5s %5s   %-17s   %-17s   %s\n", "tab", "base", "rows", "query+fetch ms", "window search ms",
                    "search CPU ms");
        std::printf("%-11s %-5s %5s   %8s %8s   %8s %8s   %8s\n", "", "", "", "median", "p90", "median", "p90", "median");
        for (int aba = 0; aba < 3; ++aba) {
            for (size_t b = 0; b < bases.size(); ++b) {
                const Medida& m = resultados[b][size_t(aba)];
                std::printf("%-11s %-5s %5d   %8.1f %8.1f   %8.1f %8.1f   %8.1f\n", kAbas[aba], qPrintable(bases[b].rotulo),
                            m.linhas, mediana(m.consulta), percentil(m.consulta, 0.9), mediana(m.janela),
                            percentil(m.janela, 0.9), mediana(m.cpu));
            }
        }
        for (size_t b = 1; b < bases.size(); ++b) {
            std::printf("ratio %s/%s of the medians (query, window, CPU):", qPrintable(bases[b].rotulo),
                        qPrintable(bases[0].rotulo));
            for (int aba = 0; aba < 3; ++aba) {
                const Medida& m = resultados[b][size_t(aba)];
                const Medida& m0 = resultados[0][size_t(aba)];
                std::printf("  %s %.2f %.2f %.2f", kAbas[aba], mediana(m.consulta) / mediana(m0.consulta),
                            mediana(m.janela) / mediana(m0.janela), mediana(m.cpu) / mediana(m0.cpu));
            }
            std::printf("\n");
        }

        if (largo > 0) {
            Sessao& s = sessoes.back();
            usa(s);
            {
                const QSignalBlocker semBusca(s.janela->PageControl1);
                s.janela->PageControl1->setCurrentIndex(1);
            }
            double cpu = 0;
            busca(s, &cpu);
            const double antes = residenteKb();
            s.janela->AdrockDateTimeEdit1->setValue(filtro.fim.addDays(-largo));
            const double tempo = busca(s, &cpu);
            const int linhas = s.janela->MainTable->recordCount();
            const double com = residenteKb();
            s.janela->AdrockDateTimeEdit1->setValue(filtro.inicio);
            busca(s, &cpu);
            const double depois = residenteKb();
            std::printf("\n== wide search on %s, closed tab, %d days: %d rows in %.0f ms\n", qPrintable(bases.back().rotulo), largo,
                        linhas, tempo);
            std::printf("resident memory: %.0f MB before, %.0f MB with the rows (%.2f kB per row), %.0f MB after narrowing "
                        "again (%.0f %% of the growth kept)\n",
                        antes / 1024, com / 1024, linhas > 0 ? (com - antes) / linhas : 0.0, depois / 1024,
                        com > antes ? 100.0 * (depois - antes) / (com - antes) : 0.0);
        }

        if (plano || planos) {
            const std::array<Medida, 3>& ult = resultados.back();
            int maior = 0;
            for (int aba = 1; aba < 3; ++aba)
                if (ult[size_t(aba)].linhas > ult[size_t(maior)].linhas)
                    maior = aba;
            for (int aba = 0; aba < 3; ++aba) {
                if (!planos && aba != maior)
                    continue;
                std::printf("\n== plan of the %s tab (%d rows%s) on %s\n", kAbas[aba], ult[size_t(aba)].linhas,
                            aba == maior ? ", the busiest" : "", qPrintable(bases.back().rotulo));
                usa(sessoes.back());
                imprimePlano(*sessoes.back().db, filtro, kSituacoes[aba]);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_registro: %s\n", e.what());
        return 1;
    }
    for (Sessao& s : sessoes)
        s.janela.reset();
    F_Balanca = nullptr;
    sessao->detachHandle();
    delete DataModule_Library;
    DataModule_Library = nullptr;
    return 0;
}
