// The fixture list window as a program, to drive it by keyboard under a real display:
//   fixture-clientes   (libpq finds the database through the PG environment; the table
//                       fixture.cliente is created with its rows when it is missing)
#include "FixtureClientes.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    DataModule_Library = new TDataModule_Library();
    F_Erro = new TF_Erro();
    ui::setErrorHandler([](const std::exception& e) { F_Erro->Translate(nullptr, e); });
    int rc = 0;
    ui::guarded([&] {
        data::Connection& db = DataModule_Library->Database1->connection();
        data::Query q(db);
        q.setSql(QStringLiteral("SELECT to_regclass('fixture.cliente') IS NULL"));
        q.open();
        if (q.value(0).toBool())
            db.execScript(fixture::sqlTabela() + fixture::sqlDados());
        fixture::TF_Clientes janela;
        rc = janela.exec();
    });
    delete F_Erro;
    delete DataModule_Library;
    return rc;
}
