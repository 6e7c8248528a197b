/*
 * Free helpers for the module's windows. Most query the session that DataModule_Library holds: the
 * server clock, the login user, the current company with its name and logo, configuration columns,
 * sequences, role membership, rights and stored session parameters. Others give local facts, the
 * wall clock and the computer or station name, whose sources setRelogioLocal and setNomeComputador
 * can replace. The last two look at data and widgets: whether a dataset's record has unsaved
 * changes, and turning editing on or off over a whole widget tree. Every database helper reaches
 * the session through database(), so each one fails the same way before the module exists.
 */
#include "host/U_VALMO.h"

#include "platform/text/DataHora.h"

#include "host/U_Datamodule_Library.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTextEdit>

#include <stdexcept>

namespace {

// Throws instead of dereferencing a null module; connection() opens a connection of its own when
// no host handle is bound, so the first helper call may connect.
data::Connection& database()
{
    if (!DataModule_Library)
        throw std::runtime_error("O módulo não foi iniciado");
    return DataModule_Library->Database1->connection();
}

// Function-local statics, so an override set before any other static is built still sticks; an
// empty function means the system clock or host name is used.
std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> f;
    return f;
}

std::function<QString()>& nomeMaquina()
{
    static std::function<QString()> f;
    return f;
}

} // namespace

// Only a to z change: "ação" becomes "AçãO", because accented letters keep their case.
QString maiusculasAscii(const QString& texto)
{
    QString out = texto;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QDateTime dataHoraLocal()
{
    // the wall-clock reading (text/DataHora.h), comparable with the times the database gives
    return text::dataHora(relogio() ? relogio()() : QDateTime::currentDateTime());
}

void setRelogioLocal(std::function<QDateTime()> f)
{
    relogio() = std::move(f);
}

QString nomeComputador()
{
    // With no override, the host name is cut to its first 15 characters.
    return nomeMaquina() ? nomeMaquina()() : QSysInfo::machineHostName().left(15);
}

void setNomeComputador(std::function<QString()> f)
{
    nomeMaquina() = std::move(f);
}

QDateTime retornaDataServidor()
{
    data::Query q(database());
    // the server's wall clock now (not the start of the host's open transaction), in the
    // session's zone, in whole seconds like the server's DATE
    q.setSql(QStringLiteral("SELECT date_trunc('second', clock_timestamp()::timestamp) Data"));
    q.open();
    return q.value(QStringLiteral("Data")).toDateTime();
}

QString retornaUsuario()
{
    data::Query q(database());
    // the operator who logged in, whatever role the host has set since
    q.setSql(QStringLiteral("SELECT session_user \"USER\""));
    q.open();
    return q.value(QStringLiteral("USER")).toString();
}

QVariant retornaEmpresa()
{
    data::Query q(database());
    q.setSql(QStringLiteral("select pkg_valmo.get_empresa() EMPRESA"));
    q.open();
    const QVariant v = q.value(QStringLiteral("EMPRESA"));
    // The company code is truncated to an int; a null result stays an invalid QVariant, so "no
    // company" can be told apart from company 0.
    return v.isNull() ? QVariant() : QVariant(int(v.toDouble()));
}

QString retornaNomeEmpresa(double codigo)
{
    // Zero or a negative code means all companies and skips the query; an unknown code gives an
    // empty string.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    data::Query q(database());
    q.setSql(QStringLiteral("select RAZAO_SOCIAL NOME from VALMO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setParam(QStringLiteral("empresa"), codigo);
    q.open();
    return q.isEmpty() ? QString() : maiusculasAscii(q.value(QStringLiteral("NOME")).toString());
}

QImage retornaLogotipoEmpresa()
{
    // Any failure, a missing module included, gives a null image instead of an error.
    try {
        data::Query q(database());
        q.setLines({QStringLiteral("SELECT LOGOTIPO FROM VALMO_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = pkg_valmo.get_empresa()")});
        q.open();
        if (q.isEmpty() || q.value(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        return QImage::fromData(q.value(QStringLiteral("LOGOTIPO")).toByteArray());
    } catch (...) {
        return {};
    }
}

const QStringList& colunasConfiguracao()
{
    static const QStringList colunas{QStringLiteral("CALCULO_FATURAMENTO"), QStringLiteral("LAYOUT_TICKET_BALANCAO"),
                                     QStringLiteral("arquivo_balancao"), QStringLiteral("UTILIZA_VALIDACAO_CARGA_EXPED")};
    return colunas;
}

QVariant retornaConfiguracao(const QString& coluna)
{
    // only the fixed list reaches the SQL text, quoted as the lower-case column it names
    const QString nome = coluna.trimmed();
    // Trimmed and matched without case: " Arquivo_Balancao " passes and is queried as the quoted
    // column "arquivo_balancao".
    if (!colunasConfiguracao().contains(nome, Qt::CaseInsensitive))
        throw std::invalid_argument(QStringLiteral("Configuração desconhecida: %1").arg(nome).toStdString());
    data::Query q(database());
    q.setSql(QStringLiteral("SELECT \"%1\" FROM VALMO.CONFIG_VALMO").arg(nome.toLower()));
    q.open();
    // An empty configuration table gives an invalid QVariant.
    return q.isEmpty() ? QVariant() : q.value(0);
}

double retornaSequencia(const QString& nome)
{
    const QString sequencia = nome.trimmed();
    // nextval consumes a number on every call; any failure, a lost connection included, is
    // reported as a missing sequence.
    try {
        data::Query q(database());
        q.setSql(QStringLiteral("SELECT nextval(CAST(:SEQUENCIA AS regclass)) SEQUENCIAL"));
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        q.open();
        return q.value(QStringLiteral("SEQUENCIAL")).toDouble();
    } catch (const std::exception&) {
        throw std::runtime_error(QStringLiteral("Sequence %1 não existe!").arg(sequencia).toStdString());
    }
}

bool verificaRoleUsuario(const QString& role)
{
    // True only when the login user, not the current role, is a direct member of the role, with
    // names compared in upper case.
    data::Query q(database());
    q.setLines({QStringLiteral("SELECT u.rolname USERNAME, u.oid USER_ID"),
                QStringLiteral("    FROM pg_roles u"),
                QStringLiteral("    WHERE exists (select * from pg_auth_members privs, pg_roles role"),
                QStringLiteral("                          where privs.member = u.oid"),
                QStringLiteral("                            and privs.roleid = role.oid"),
                QStringLiteral("                            and upper(role.rolname) = upper(:ROLE))"),
                QStringLiteral("      AND u.rolname = session_user")});
    q.setParam(QStringLiteral("ROLE"), role);
    q.open();
    return !q.isEmpty();
}

QString retornaNomeEstacao()
{
    const QString n = qEnvironmentVariable("ClientName");
    const QString t = n.trimmed();
    // The computer name is used when ClientName is blank, "Console", "MS Sans Serif", under 4
    // characters after trimming, or holds '?' or U+00FF.
    const bool usaComputador = t.isEmpty() || t == QLatin1String("Console") || t == QLatin1String("MS Sans Serif")
        || t.size() < 4 || n.contains(QLatin1Char('?')) || n.contains(QChar(0x00FF));
    return maiusculasAscii(usaComputador ? nomeComputador() : n);
}

QString lerParametrosSessao()
{
    data::Connection& db = database();
    data::Query q(db);
    // Rows come in n_value order; each NAME loses its "*BDE*" marker and becomes a "NAME=C_VALUE"
    // line.
    q.setSql(QStringLiteral("select * from valmo.valmo_session where name like '*BDE*%' order by n_value"));
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next())
        linhas << q.value(QStringLiteral("NAME")).toString().remove(QStringLiteral("*BDE*")) + QLatin1Char('=')
                + q.value(QStringLiteral("C_VALUE")).toString();
    // The rows are consumed: a second call returns an empty string unless new rows were written
    // meanwhile.
    data::Query del(db);
    del.setSql(QStringLiteral("delete from valmo.valmo_session where name like '*BDE*%'"));
    del.exec();
    return linhas.join(QLatin1Char('\n'));
}

QVariant iif(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}

DireitosSessao lerDireitosSessao()
{
    data::Query q(database());
    // COALESCE turns a null into 0, which leaves the right granted; only exactly 1 sets a flag.
    q.setSql(QStringLiteral("SELECT COALESCE(pkg_valmo.get_no_insert(),0) NO_INSERT, COALESCE(pkg_valmo.get_no_update(),0) NO_UPDATE,"
                            " COALESCE(pkg_valmo.get_no_delete(),0) NO_DELETE"));
    q.open();
    DireitosSessao d;
    d.NO_Insert = q.value(QStringLiteral("NO_INSERT")).toDouble() == 1;
    d.NO_Update = q.value(QStringLiteral("NO_UPDATE")).toDouble() == 1;
    d.NO_Delete = q.value(QStringLiteral("NO_DELETE")).toDouble() == 1;
    return d;
}

bool registroModificado(const data::Dataset* query)
{
    // A null, closed or empty dataset never counts as modified.
    if (!query || !query->isActive() || query->isEmpty())
        return false;
    const data::Dataset::State state = query->state();
    for (int c = 0; c < query->fieldCount(); ++c) {
        // A changed blob counts in any state, even when the dataset is not being edited.
        if (query->isBlob(c) && query->isBlobModified(c))
            return true;
        if (state == data::Dataset::State::Edit) {
            const QVariant novo = query->value(c), velho = query->oldValue(c);
            // Null against an empty string counts as a change, because null-ness is compared
            // before the text.
            if (novo.isNull() != velho.isNull() || novo.toString() != velho.toString())
                return true;
        } else if (state == data::Dataset::State::Insert && !query->value(c).isNull()) {
            return true;
        }
    }
    return false;
}

void habilitaComponentes(QWidget* container, bool habilita)
{
    if (!container)
        return;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child widgets that are their own windows, such as dialogs, are left as they are.
        if (!w || w->isWindow())
            continue;
        // first match wins: date edits before the plain edit boxes they are built on
        if (qobject_cast<ui::DateEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            w->setEnabled(habilita);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Line edits stay enabled but become read-only, so their text can still be selected
            // and copied.
            edit->setReadOnly(!habilita);
        } else {
            // Any other widget, such as a frame, is searched through its children.
            habilitaComponentes(w, habilita);
        }
    }
}
