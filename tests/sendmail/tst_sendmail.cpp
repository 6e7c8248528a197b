// libsendmail.so as its callers use it: loaded at run time, Enviar resolved by name, messages sent
// to the SMTP sink of tests/support (real SMTP, STARTTLS, implicit TLS, AUTH) and read back as
// Python's email package decodes them; a POP3 stub for the POP-before-SMTP login.

#include "sendmail/sendmail.h"

#include <QtTest>

#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

// The envelope sender every Envio starts with; mensagemDecodificada checks mail_from against it,
// so changing it here changes what that test expects.
const QByteArray remetentePadrao = "balanca@empresa.test";

// The arguments of one call; a null QByteArray goes as a null pointer, an empty one as a string
// of length 0.
struct Envio {
    // Left null by default, so ponteiro passes a null pointer and no POP login happens unless a
    // test sets a host and port, as popAntesDoSmtp and falhasDeConexao do.
    QByteArray hostPop;
    int portaPop = 0;
    QByteArray usuarioPop, senhaPop;
    QByteArray hostSmtp = "127.0.0.1";
    // Stays 0 until a test copies the sink's port in; tls passes 0 on purpose for the implicit-TLS
    // rows.
    int portaSmtp = 0;
    QByteArray usuarioSmtp, senhaSmtp;
    QByteArray remetente = remetentePadrao;
    QByteArray nomeRemetente;
    // Ends with a separator; mensagemDecodificada shows that spaces, commas and a trailing ';'
    // around addresses are dropped, while recusas shows that a list of separators alone is
    // refused.
    QByteArray destinatarios = "supervisor@empresa.test;";
    QByteArray assunto = "Liberação de divergência";
    QByteArray copia;
    // A QString because the body is the one argument Enviar takes as UTF-16 code units instead of
    // a length-prefixed byte string.
    QString corpo = QStringLiteral("Pesagem liberada.");
    // Flags passed as int: autenticacao 1 asks for AUTH with usuarioSmtp and senhaSmtp, ssl 1 asks
    // for TLS, confirmacaoLeitura 1 adds the read-receipt header.
    int autenticacao = 0;
    int ssl = 0;
    QByteArray tipoConteudo;
    int confirmacaoLeitura = 0;
    // Defaults to 1, so certificate and name checks are on unless a row of tls turns them off.
    int verificaCertificado = 1;
};

using Ajuste = std::function<void(Envio&)>;

// Builds the form each byte-string argument takes: one leading byte holding the length, then the
// bytes, with no terminator; "abc" becomes the byte 3 followed by "abc". A null input stays null
// so ponteiro turns it into nullptr, while an empty non-null input becomes the single byte 0,
// which is how recusas sends an empty sender.
QByteArray curta(const QByteArray& texto)
{
    if (texto.isNull())
        return {};
    // The length has to fit in that single leading byte.
    Q_ASSERT(texto.size() <= 255);
    return char(texto.size()) + texto;
}

// The pointer is only valid while the QByteArray from curta lives, which is why chamaBruto keeps
// each converted argument in a named local until Enviar returns.
const unsigned char* ponteiro(const QByteArray& curtaOuNula)
{
    return curtaOuNula.isNull() ? nullptr : reinterpret_cast<const unsigned char*>(curtaOuNula.constData());
}

// Calls Enviar; the result is the library's own pointer (null on success).
const char* chamaBruto(EnviarFn enviar, const Envio& e)
{
    // Every argument is converted into a local first, so all the pointers handed to enviar stay
    // valid for the whole call.
    const QByteArray hostPop = curta(e.hostPop), usuarioPop = curta(e.usuarioPop), senhaPop = curta(e.senhaPop),
                     hostSmtp = curta(e.hostSmtp), usuarioSmtp = curta(e.usuarioSmtp),
                     senhaSmtp = curta(e.senhaSmtp), remetente = curta(e.remetente),
                     nome = curta(e.nomeRemetente), para = curta(e.destinatarios), assunto = curta(e.assunto),
                     copia = curta(e.copia), tipo = curta(e.tipoConteudo);
    // The arguments follow the order of the Envio fields; QString::utf16 gives the body as
    // zero-terminated UTF-16, the only argument that is not length-prefixed.
    return enviar(ponteiro(hostPop), e.portaPop, ponteiro(usuarioPop), ponteiro(senhaPop), ponteiro(hostSmtp),
                  e.portaSmtp, ponteiro(usuarioSmtp), ponteiro(senhaSmtp), ponteiro(remetente), ponteiro(nome),
                  ponteiro(para), ponteiro(assunto), ponteiro(copia), reinterpret_cast<const uint16_t*>(e.corpo.utf16()),
                  e.autenticacao, e.ssl, ponteiro(tipo), e.confirmacaoLeitura, e.verificaCertificado);
}

// nullopt when the server accepted the message, else the library's error text.
std::optional<QString> chama(EnviarFn enviar, const Envio& e)
{
    // The library's text is copied into a QString at once, so the caller never holds on to the
    // library's pointer.
    if (const char* erro = chamaBruto(enviar, e))
        return QString::fromUtf8(erro);
    return std::nullopt;
}

// A Python server of the tests (the SMTP sink or the POP3 stub) in its own process, stopped by
// its process id when the object goes.
class Servidor {
public:
    // Copying is deleted because the object owns a running process; the destructor stops it, so a
    // QVERIFY that returns early still leaves no server running.
    explicit Servidor(QString script) : script_(std::move(script)) {}
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;
    ~Servidor() { para(); }

    // Starts the script and waits for its "PORT <n>" line; false (and erro()) when it did not come.
    bool inicia(const QStringList& argumentos)
    {
        // The script's stderr goes straight to the test's stderr, while its stdout stays readable
        // for the port line.
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(QStringLiteral("/usr/bin/python3"), QStringList{script_} + argumentos);
        if (!processo_.waitForStarted(10000)) {
            erro_ = processo_.errorString();
            return false;
        }
        // Loops because a read may deliver only part of the line; each wait has its own 20-second
        // limit.
        while (!processo_.canReadLine()) {
            if (!processo_.waitForReadyRead(20000)) {
                erro_ = QStringLiteral("%1 did not print its port (%2)").arg(script_, processo_.errorString());
                return false;
            }
        }
        const QByteArray linha = processo_.readLine().trimmed();
        bool ok = false;
        // "PORT 40123" gives 40123; any other first line leaves ok false or the port at 0, and
        // both count as a failed start.
        porta_ = linha.startsWith("PORT ") ? linha.mid(5).toInt(&ok) : 0;
        if (!ok || porta_ <= 0) {
            erro_ = QStringLiteral("unexpected first line: ") + QString::fromUtf8(linha);
            return false;
        }
        return true;
    }

    void para()
    {
        // Returns at once when nothing runs, so the destructor after an explicit para or a failed
        // start does nothing.
        if (processo_.state() == QProcess::NotRunning)
            return;
        // terminate lets the script shut down first; kill is used only when it has not ended
        // within 5 seconds.
        processo_.terminate();
        if (!processo_.waitForFinished(5000)) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
    }

    int porta() const { return porta_; }
    QString erro() const { return erro_; }

private:
    QString script_;
    QProcess processo_;
    int porta_ = 0;
    QString erro_;
};

// The SMTP sink, given its own temporary folder; the tests read each accepted message back from it
// as k.json (decoded fields) and k.eml (raw bytes), numbered from 1.
class Sink : public Servidor {
public:
    Sink() : Servidor(QStringLiteral(SMTP_SINK)) {}

    // Hides Servidor::inicia rather than overriding it, so --dir is added only when called through
    // a Sink, as novoSink does.
    bool inicia(const QStringList& opcoes) { return Servidor::inicia(QStringList{"--dir", pasta_.path()} + opcoes); }

    QList<QJsonObject> mensagens() const
    {
        QList<QJsonObject> lista;
        // Stops at the first missing number, so the files must run 1, 2, 3 with no gap; an
        // unreadable file is skipped, and a file that is not a JSON object gives an empty object.
        for (int k = 1; QFile::exists(caminho(k, "json")); ++k) {
            QFile f(caminho(k, "json"));
            if (f.open(QIODevice::ReadOnly))
                lista << QJsonDocument::fromJson(f.readAll()).object();
        }
        return lista;
    }

    QByteArray eml(int k) const
    {
        QFile f(caminho(k, "eml"));
        // An absent or unreadable file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString caminho(int k, const char* extensao) const
    {
        // k = 1 with "json" gives "<folder>/1.json".
        return pasta_.filePath(QStringLiteral("%1.%2").arg(k).arg(QLatin1String(extensao)));
    }
    // Removed together with its files when the sink is destroyed, which cleanup does after every
    // row.
    QTemporaryDir pasta_;
};

// A port of 127.0.0.1 where nothing listens (taken from the system, then released).
int portaFechada()
{
    // Port 0 lets the system choose a free port; once the server is closed nothing listens there,
    // so a connection to it is refused. The result is 0 when listen fails.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int porta = s.serverPort();
    s.close();
    return porta;
}

// Turns a JSON array of strings such as rcpt_tos into a QStringList in the same order; a value
// that is not an array gives an empty list.
QStringList nomes(const QJsonValue& lista)
{
    QStringList r;
    for (const auto& v : lista.toArray())
        r << v.toString();
    return r;
}

} // namespace

// Lets an Ajuste be stored in a QTest data column, as recusas_data does.
Q_DECLARE_METATYPE(Ajuste)

class TstSendmail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void exportacao();
    void mensagemDecodificada_data();
    void mensagemDecodificada();
    void autenticacao_data();
    void autenticacao();
    void tls_data();
    void tls();
    void popAntesDoSmtp_data();
    void popAntesDoSmtp();
    void falhasDeConexao_data();
    void falhasDeConexao();
    void recusas_data();
    void recusas();
    void variasThreads();

private:
    Sink* novoSink(const QStringList& opcoes);

    // Loaded once in initTestCase and kept loaded for every row; enviar_ holds the resolved
    // Enviar.
    QLibrary biblioteca_{QStringLiteral(SENDMAIL_LIBRARY)};
    EnviarFn enviar_ = nullptr;
    // Holds the self-signed certificate and key made in initTestCase, used both as the sinks' TLS
    // identity and as the CA file given through BALANCA_SMTP_CA_FILE.
    QTemporaryDir certificados_;
    QString cert_, chave_;
    QString enderecoImplicito_; // loopback address of the implicit-TLS sink (port 465 is fixed)
    // Every server started by the current test function; Sink pointers from novoSink stay valid
    // only until cleanup clears this.
    std::vector<std::unique_ptr<Servidor>> servidores_;
};

void TstSendmail::initTestCase()
{
    QVERIFY2(biblioteca_.load(), qPrintable(biblioteca_.errorString()));
    enviar_ = reinterpret_cast<EnviarFn>(biblioteca_.resolve("Enviar"));
    QVERIFY2(enviar_, qPrintable(biblioteca_.errorString()));

    // Cleared so values from the caller's environment cannot change results; rows that need them
    // set them, and cleanup clears them again.
    qunsetenv("BALANCA_SMTP_CA_FILE");
    qunsetenv("BALANCA_SMTP_TIMEOUT");
    // The Date header carries the local offset: a zone three hours behind UTC, whatever the
    // machine's zone is.
    qputenv("TZ", "<-03>3");
    // In the POSIX TZ format the offset counts hours west of UTC, so "<-03>3" means UTC-3; tzset
    // makes the C library reread TZ, and mensagemDecodificada then expects a Date ending in -0300.
    tzset();

    // Port 465 means implicit TLS; the sink for it listens on its own 127.x address, so test runs
    // side by side do not collide.
    auto* r = QRandomGenerator::global();
    enderecoImplicito_ = QStringLiteral("127.%1.%2.%3").arg(r->bounded(100, 200)).arg(r->bounded(1, 255)).arg(r->bounded(1, 255));

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QVERIFY2(!openssl.isEmpty(), "openssl not found");
    QVERIFY(certificados_.isValid());
    cert_ = certificados_.filePath("cert.pem");
    chave_ = certificados_.filePath("key.pem");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", chave_, "-out", cert_, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                      "subjectAltName=IP:127.0.0.1,DNS:localhost,IP:" + enderecoImplicito_});
    QVERIFY(p.waitForFinished(30000));
    // The channels are merged so that a failure shows openssl's own messages.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAll().constData());
}

void TstSendmail::cleanup()
{
    // Destroying each Servidor stops its process and removes a sink's folder, so every row starts
    // with new servers and no timeout or CA overrides.
    servidores_.clear();
    qunsetenv("BALANCA_SMTP_CA_FILE");
    qunsetenv("BALANCA_SMTP_TIMEOUT");
}

Sink* TstSendmail::novoSink(const QStringList& opcoes)
{
    // Ownership passes to servidores_ only on success; on failure the unique_ptr stops the process
    // on return, and the caller's QVERIFY(sink) fails.
    auto sink = std::make_unique<Sink>();
    if (!sink->inicia(opcoes)) {
        qWarning("%s", qPrintable(sink->erro()));
        return nullptr;
    }
    servidores_.push_back(std::move(sink));
    // The cast is valid because the element just pushed is a Sink.
    return static_cast<Sink*>(servidores_.back().get());
}

// The library exports Enviar and nothing else, and needs neither Qt nor anything but libcurl, the
// C and C++ run-time libraries and the dynamic loader.
void TstSendmail::exportacao()
{
    QProcess nm;
    // Lists the dynamic symbols the library itself defines; with the POSIX format the name is the
    // first field of each line.
    nm.start("nm", {"-D", "--defined-only", "--format=posix", QStringLiteral(SENDMAIL_LIBRARY)});
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList simbolos;
    for (const QByteArray& linha : nm.readAllStandardOutput().split('\n'))
        if (!linha.trimmed().isEmpty())
            simbolos << QString::fromLatin1(linha.split(' ').first());
    // Exactly one symbol, so any other exported name fails the test.
    QCOMPARE(simbolos, QStringList{"Enviar"});

    QProcess readelf;
    readelf.start("readelf", {"-dW", QStringLiteral(SENDMAIL_LIBRARY)});
    QVERIFY(readelf.waitForFinished(30000));
    QCOMPARE(readelf.exitCode(), 0);
    // Each NEEDED entry must be one of these sonames or the ld-linux loader, and libcurl.so.4 must
    // be among them.
    const QSet<QString> permitidas{"libcurl.so.4", "libstdc++.so.6", "libm.so.6", "libgcc_s.so.1", "libc.so.6"};
    // Matches lines such as "(NEEDED) Shared library: [libc.so.6]" and captures the name inside
    // the brackets.
    QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    QStringList dependencias;
    for (auto it = needed.globalMatch(QString::fromUtf8(readelf.readAllStandardOutput())); it.hasNext();)
        dependencias << it.next().captured(1);
    QVERIFY(dependencias.contains("libcurl.so.4"));
    for (const QString& d : dependencias)
        QVERIFY2(permitidas.contains(d) || d.startsWith("ld-linux"), qPrintable("unexpected dependency " + d));
}

void TstSendmail::mensagemDecodificada_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("corpo");
    QTest::addColumn<QString>("corpoEsperado");
    QTest::addColumn<QByteArray>("tipo");
    QTest::addColumn<QString>("tipoEsperado");
    QTest::addColumn<int>("confirmacao");
    QTest::addColumn<QString>("fromEsperado");

    // The phrase has 48 characters, so five copies give one 240-character body line; it must come
    // back unchanged even though each line on the wire stays within 78.
    const QString longa = QString("Diferença de peso entre balança e carregamento: ").repeated(5); // 240 characters
    // Lone CR, lone LF and CRLF all have to come back as CRLF, and "\r\r" as two; the null type
    // falls back to text/plain.
    QTest::newRow("UTF-8, quebras CR, LF e CRLF, linha longa")
        << QByteArray("Balança Expedição") << QString("Liberação de divergência — pesagem nº 4711, diferença de 1.250 kg acima do limite permitido")
        << QString("Olá, supervisor\rPesagem nº 4711\nplaca ABC-1D23\r\n" + longa + "\r\rfim")
        << QString("Olá, supervisor\r\nPesagem nº 4711\r\nplaca ABC-1D23\r\n" + longa + "\r\n\r\nfim")
        << QByteArray() << "text/plain" << 0 << "Balança Expedição <balanca@empresa.test>";
    // With confirmation 1, Disposition-Notification-To is expected to equal the From header.
    QTest::newRow("HTML, nome ASCII, confirmação de leitura")
        << QByteArray("Expedicao Filial 2") << QString("Pesagem 4711 liberada")
        << QString("<p>Liberação</p>\n<p>Pesagem 4711</p>\n") << QString("<p>Liberação</p>\r\n<p>Pesagem 4711</p>\r\n")
        << QByteArray("text/html") << "text/html" << 1 << "Expedicao Filial 2 <balanca@empresa.test>";
    // A display name with a comma comes back quoted, a 90-character word sits in an ASCII subject,
    // and " TEXT/Plain " is accepted and read back as text/plain.
    QTest::newRow("nome com vírgula, assunto ASCII com palavra longa, tipo em maiúsculas")
        << QByteArray("Silva, João") << QString("Pesagem " + QString(90, 'x') + " fim")
        << QString("linha única") << QString("linha única")
        << QByteArray(" TEXT/Plain ") << "text/plain" << 0 << "\"Silva, João\" <balanca@empresa.test>";
}

// The message as a real parser reads it: envelope, headers decoded back to the same text, body
// with every line break as CRLF; on the wire only CRLF lines within 78 characters.
void TstSendmail::mensagemDecodificada()
{
    QFETCH(QByteArray, nome);
    QFETCH(QString, assunto);
    QFETCH(QString, corpo);
    QFETCH(QString, corpoEsperado);
    QFETCH(QByteArray, tipo);
    QFETCH(QString, tipoEsperado);
    QFETCH(int, confirmacao);
    QFETCH(QString, fromEsperado);

    // A sink with no options is plain SMTP with no AUTH or TLS, which is why auth_user is expected
    // null and tls false.
    Sink* sink = novoSink({});
    QVERIFY(sink);
    Envio e;
    e.portaSmtp = sink->porta();
    e.nomeRemetente = nome;
    // Spaces, a comma and a trailing ';' around two addresses; To is expected as "a, b", and the
    // envelope recipients list the Cc address last.
    e.destinatarios = " compras@empresa.test; supervisor@empresa.test ,;";
    e.copia = "gerente@empresa.test;";
    e.assunto = assunto.toUtf8();
    e.corpo = corpo;
    e.tipoConteudo = tipo;
    e.confirmacaoLeitura = confirmacao;
    const auto erro = chama(enviar_, e);
    QVERIFY2(!erro, qPrintable(erro.value_or(QString())));

    const auto mensagens = sink->mensagens();
    QCOMPARE(mensagens.size(), 1);
    const QJsonObject m = mensagens.first();
    QCOMPARE(m["mail_from"].toString(), QString(remetentePadrao));
    QCOMPARE(nomes(m["rcpt_tos"]),
             (QStringList{"compras@empresa.test", "supervisor@empresa.test", "gerente@empresa.test"}));
    QCOMPARE(m["from"].toString(), fromEsperado);
    QCOMPARE(m["to"].toString(), QString("compras@empresa.test, supervisor@empresa.test"));
    QCOMPARE(m["cc"].toString(), QString("gerente@empresa.test"));
    QCOMPARE(m["subject"].toString(), assunto);
    QCOMPARE(m["content_type"].toString(), tipoEsperado);
    QCOMPARE(m["charset"].toString(), QString("utf-8"));
    QCOMPARE(m["mime_version"].toString(), QString("1.0"));
    QCOMPARE(m["body"].toString(), corpoEsperado);
    if (confirmacao)
        QCOMPARE(m["disposition_notification_to"].toString(), fromEsperado);
    else
        QVERIFY(m["disposition_notification_to"].isNull());
    // The Message-ID is expected to end with the domain of remetentePadrao.
    QVERIFY(m["message_id"].toString().endsWith("@empresa.test>"));
    // Defects reported by the parser while decoding; none are allowed.
    QCOMPARE(m["defects"].toArray().size(), 0);
    QCOMPARE(m["auth_user"].isNull(), true);
    QCOMPARE(m["tls"].toBool(), false);

    const QString data = m["date"].toString();
    // The -0300 comes from the TZ set in initTestCase; the parsed time must also be within 600
    // seconds of now.
    QVERIFY2(data.endsWith(" -0300"), qPrintable(data));
    const QDateTime quando = QDateTime::fromString(data, Qt::RFC2822Date);
    QVERIFY2(quando.isValid(), qPrintable(data));
    QVERIFY2(qAbs(quando.secsTo(QDateTime::currentDateTimeUtc())) < 600, qPrintable(data));

    const QByteArray bruto = sink->eml(1);
    QVERIFY(bruto.endsWith("\r\n"));
    // Every CR and every LF belongs to a CRLF pair, so no bare CR or LF reaches the wire.
    QCOMPARE(bruto.count('\r'), bruto.count("\r\n"));
    QCOMPARE(bruto.count('\n'), bruto.count("\r\n"));
    // Splitting on LF leaves each line's CR in place, hence 78 + 1; the empty piece after the
    // final CRLF has size 0.
    for (const QByteArray& linha : bruto.split('\n'))
        QVERIFY2(linha.size() <= 78 + 1, linha.constData()); // 78 characters and the CR
}

void TstSendmail::autenticacao_data()
{
    QTest::addColumn<int>("autenticacao");
    QTest::addColumn<QByteArray>("senha");
    QTest::addColumn<bool>("entregue");

    // The sink accepts only user balanca with password S3nh@Forte!; the third row sends that
    // password without asking for AUTH, so a refusal shows that AUTH was not sent.
    QTest::newRow("AUTH aceito") << 1 << QByteArray("S3nh@Forte!") << true;
    QTest::newRow("senha errada") << 1 << QByteArray("SenhaErrada#77") << false;
    QTest::newRow("sem AUTH num servidor que exige") << 0 << QByteArray("S3nh@Forte!") << false;
}

// AUTH with arguments 7 and 8 only when asked; a refused login is an error without the password.
void TstSendmail::autenticacao()
{
    QFETCH(int, autenticacao);
    QFETCH(QByteArray, senha);
    QFETCH(bool, entregue);

    Sink* sink = novoSink({"--auth", "balanca:S3nh@Forte!"});
    QVERIFY(sink);
    Envio e;
    e.portaSmtp = sink->porta();
    e.autenticacao = autenticacao;
    e.usuarioSmtp = "balanca";
    e.senhaSmtp = senha;
    const auto erro = chama(enviar_, e);

    const auto mensagens = sink->mensagens();
    if (entregue) {
        QVERIFY2(!erro, qPrintable(erro.value_or(QString())));
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens.first()["auth_user"].toString(), QString("balanca"));
    } else {
        QVERIFY(erro);
        // The error starts with the sink's smtp URL, and the password must appear nowhere in it.
        QVERIFY2(erro->startsWith(QString("Falha ao enviar e-mail por smtp://127.0.0.1:%1: ").arg(sink->porta())),
                 qPrintable(*erro));
        QVERIFY2(!erro->contains(QString::fromUtf8(senha)), qPrintable(*erro));
        QCOMPARE(mensagens.size(), 0);
    }
}

void TstSendmail::tls_data()
{
    QTest::addColumn<QString>("modo"); // sink option: --starttls, --smtps or none
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<int>("porta"); // argument 6; -1: the sink's port
    QTest::addColumn<bool>("comCa");
    QTest::addColumn<int>("verifica");
    QTest::addColumn<bool>("entregue");

    QTest::newRow("STARTTLS, CA confiável") << "--starttls" << "127.0.0.1" << -1 << true << 1 << true;
    QTest::newRow("STARTTLS, CA desconhecida") << "--starttls" << "127.0.0.1" << -1 << false << 1 << false;
    QTest::newRow("STARTTLS, CA desconhecida, sem verificar") << "--starttls" << "127.0.0.1" << -1 << false << 0 << true;
    QTest::newRow("STARTTLS, nome fora do certificado") << "--starttls" << "127.0.0.2" << -1 << true << 1 << false;
    QTest::newRow("STARTTLS, nome fora do certificado, sem verificar") << "--starttls" << "127.0.0.2" << -1 << true << 0 << true;
    QTest::newRow("TLS implícito na 465, CA confiável") << "--smtps" << "implicito" << 465 << true << 1 << true;
    QTest::newRow("TLS implícito, porta 0, CA desconhecida") << "--smtps" << "implicito" << 0 << false << 1 << false;
    QTest::newRow("TLS implícito, porta 0, sem verificar") << "--smtps" << "implicito" << 0 << false << 0 << true;
    QTest::newRow("servidor sem STARTTLS") << "" << "127.0.0.1" << -1 << true << 0 << false;
}

// ssl = 1: implicit TLS on 465 (also when the port is 0), STARTTLS required elsewhere; the
// certificate and its name are checked only when asked, against the CA file of the environment.
void TstSendmail::tls()
{
    QFETCH(QString, modo);
    QFETCH(QString, endereco);
    QFETCH(int, porta);
    QFETCH(bool, comCa);
    QFETCH(int, verifica);
    QFETCH(bool, entregue);

    // The placeholder is replaced by the random address chosen in initTestCase.
    if (endereco == "implicito")
        endereco = enderecoImplicito_;
    QStringList opcoes{"--host", endereco};
    // Binds 465 on that address first and skips the row when that is refused, instead of failing
    // it.
    if (porta == 465 || porta == 0) {
        QTcpServer teste;
        if (!teste.listen(QHostAddress(endereco), 465))
            QSKIP(qPrintable("port 465 cannot be used here: " + teste.errorString()));
        teste.close();
        // Rows with port 0 also run the sink on 465, since port 0 with ssl 1 is expected to reach
        // 465.
        opcoes << "--port" << "465";
    }
    if (!modo.isEmpty())
        opcoes << modo << cert_ << chave_;
    Sink* sink = novoSink(opcoes);
    QVERIFY(sink);
    // With the CA file set, the self-signed certificate is trusted; without it, verification has
    // to fail.
    if (comCa)
        qputenv("BALANCA_SMTP_CA_FILE", cert_.toUtf8());

    Envio e;
    e.hostSmtp = endereco.toUtf8();
    // -1 uses the sink's own port; 465 and 0 are passed as they are.
    e.portaSmtp = porta == -1 ? sink->porta() : porta;
    e.ssl = 1;
    e.verificaCertificado = verifica;
    const auto erro = chama(enviar_, e);

    const auto mensagens = sink->mensagens();
    if (entregue) {
        QVERIFY2(!erro, qPrintable(erro.value_or(QString())));
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens.first()["tls"].toBool(), true);
    } else {
        QVERIFY(erro);
        // The scheme is smtps for implicit TLS, and the port is the sink's, 465 even when 0 was
        // passed.
        const QString url = QString(modo == "--smtps" ? "smtps://%1:%2" : "smtp://%1:%2").arg(endereco).arg(sink->porta());
        QVERIFY2(erro->startsWith("Falha ao enviar e-mail por " + url + ": "), qPrintable(*erro));
        QCOMPARE(mensagens.size(), 0);
    }
}

void TstSendmail::popAntesDoSmtp_data()
{
    QTest::addColumn<int>("portaPop"); // -1: the stub's port
    QTest::addColumn<QByteArray>("senhaPop");
    QTest::addColumn<bool>("entregue");
    QTest::addColumn<QString>("registro"); // the stub's log of logins

    // The stub logs one line per login attempt; port 0 means no connection and an empty log.
    QTest::newRow("login aceito") << -1 << QByteArray("pop-senha") << true << "ok caixa\n";
    QTest::newRow("senha POP errada") << -1 << QByteArray("pop-errada") << false << "denied caixa\n";
    QTest::newRow("porta POP 0: sem login") << 0 << QByteArray("pop-senha") << true << "";
}

// The POP login comes first, only with a POP host and port, and its failure stops the delivery.
void TstSendmail::popAntesDoSmtp()
{
    QFETCH(int, portaPop);
    QFETCH(QByteArray, senhaPop);
    QFETCH(bool, entregue);
    QFETCH(QString, registro);

    QTemporaryDir pasta;
    const QString log = pasta.filePath("pop.log");
    // Kept in servidores_ so cleanup stops it along with the sink.
    auto pop = std::make_unique<Servidor>(QStringLiteral(POP3_STUB));
    QVERIFY2(pop->inicia({"--log", log, "--auth", "caixa:pop-senha"}), qPrintable(pop->erro()));
    const int portaStub = pop->porta();
    servidores_.push_back(std::move(pop));
    Sink* sink = novoSink({});
    QVERIFY(sink);

    Envio e;
    e.portaSmtp = sink->porta();
    e.hostPop = "127.0.0.1";
    e.portaPop = portaPop == -1 ? portaStub : portaPop;
    e.usuarioPop = "caixa";
    e.senhaPop = senhaPop;
    const auto erro = chama(enviar_, e);

    QFile f(log);
    // A log file that was never written reads as an empty string, which matches the port-0 row.
    QCOMPARE(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString(), registro);
    if (entregue) {
        QVERIFY2(!erro, qPrintable(erro.value_or(QString())));
        QCOMPARE(sink->mensagens().size(), 1);
    } else {
        QVERIFY(erro);
        // The POP error uses a pop3 URL with the stub's port and must not contain the POP
        // password.
        QVERIFY2(erro->startsWith(QString("Falha no login POP em pop3://127.0.0.1:%1: ").arg(portaStub)),
                 qPrintable(*erro));
        QVERIFY2(!erro->contains(QString::fromUtf8(senhaPop)), qPrintable(*erro));
        QCOMPARE(sink->mensagens().size(), 0);
    }
}

void TstSendmail::falhasDeConexao_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("conexão recusada") << "recusada";
    QTest::newRow("servidor que não responde") << "mudo";
    QTest::newRow("POP recusado") << "pop";
}

// A server that is not there or never answers gives an error (within BALANCA_SMTP_TIMEOUT for
// the silent one) and nothing is delivered.
void TstSendmail::falhasDeConexao()
{
    QFETCH(QString, caso);

    // The --silent sink is the server that never answers; a sink is started in every case so the
    // final check has a message folder to read.
    Sink* sink = novoSink(caso == "mudo" ? QStringList{"--silent"} : QStringList{});
    QVERIFY(sink);
    const int fechada = portaFechada();
    QVERIFY(fechada > 0);
    Envio e;
    QString prefixo;
    if (caso == "recusada") {
        e.portaSmtp = fechada;
        prefixo = QString("Falha ao enviar e-mail por smtp://127.0.0.1:%1: ").arg(fechada);
    } else if (caso == "mudo") {
        // Set so the silent row ends after this timeout instead of waiting on the library's own
        // limit.
        qputenv("BALANCA_SMTP_TIMEOUT", "2");
        e.portaSmtp = sink->porta();
        prefixo = QString("Falha ao enviar e-mail por smtp://127.0.0.1:%1: ").arg(sink->porta());
    } else {
        e.portaSmtp = sink->porta();
        e.hostPop = "127.0.0.1";
        e.portaPop = fechada;
        prefixo = QString("Falha no login POP em pop3://127.0.0.1:%1: ").arg(fechada);
    }
    const auto erro = chama(enviar_, e);
    QVERIFY(erro);
    // There must also be text after the prefix, the cause of the failure.
    QVERIFY2(erro->startsWith(prefixo) && erro->size() > prefixo.size(), qPrintable(*erro));
    QCOMPARE(sink->mensagens().size(), 0);
}

void TstSendmail::recusas_data()
{
    // Each Ajuste changes the Envio before the call or sets the environment; cleanup clears
    // BALANCA_SMTP_TIMEOUT afterwards.
    QTest::addColumn<Ajuste>("ajuste");
    QTest::addColumn<QString>("mensagem");

    // A list of separators only and a null list both mean no recipients; a CR or LF in any header
    // field is refused, so text after a break can never become a header line of its own.
    QTest::newRow("sem destinatários") << Ajuste([](Envio& e) { e.destinatarios = " ; ,;"; })
                                       << "Nenhum destinatário informado";
    QTest::newRow("destinatários nulos") << Ajuste([](Envio& e) { e.destinatarios = QByteArray(); })
                                         << "Nenhum destinatário informado";
    QTest::newRow("assunto com CR LF") << Ajuste([](Envio& e) { e.assunto = "Aviso\r\nBcc: intruso@fora.test"; })
                                       << "Quebra de linha não permitida em assunto";
    QTest::newRow("assunto com LF") << Ajuste([](Envio& e) { e.assunto = "Aviso\nBcc: intruso@fora.test"; })
                                    << "Quebra de linha não permitida em assunto";
    QTest::newRow("nome do remetente com CR") << Ajuste([](Envio& e) { e.nomeRemetente = "Balança\rBcc: x@fora.test"; })
                                              << "Quebra de linha não permitida em nome do remetente";
    QTest::newRow("cópia com CR LF") << Ajuste([](Envio& e) { e.copia = "a@empresa.test\r\nBcc: x@fora.test"; })
                                     << "Quebra de linha não permitida em cópia";
    // The error quotes the first bad item exactly as it was split off.
    QTest::newRow("destinatário com < >")
        << Ajuste([](Envio& e) { e.destinatarios = "x@fora.test>,<supervisor@empresa.test;"; })
        << "Endereço de e-mail inválido em destinatários: \"x@fora.test>\"";
    QTest::newRow("destinatário com espaço") << Ajuste([](Envio& e) { e.destinatarios = "super visor@empresa.test;"; })
                                             << "Endereço de e-mail inválido em destinatários";
    QTest::newRow("remetente com <") << Ajuste([](Envio& e) { e.remetente = "<balanca@empresa.test"; })
                                     << "Endereço de e-mail inválido em remetente";
    QTest::newRow("remetente vazio") << Ajuste([](Envio& e) { e.remetente = ""; }) << "Remetente não informado";
    // These two bytes are not valid UTF-8, so the subject has to be refused rather than sent.
    QTest::newRow("assunto em Latin-1") << Ajuste([](Envio& e) { e.assunto = "Libera\xe7\xe3o"; })
                                        << "Texto UTF-8 inválido em assunto";
    QTest::newRow("tipo de conteúdo desconhecido") << Ajuste([](Envio& e) { e.tipoConteudo = "text/rtf"; })
                                                   << "Tipo de conteúdo não suportado: \"text/rtf\"";
    // The timeout value is checked even though the server is reachable: 0 and a value with a unit
    // are both refused.
    QTest::newRow("BALANCA_SMTP_TIMEOUT 0") << Ajuste([](Envio&) { qputenv("BALANCA_SMTP_TIMEOUT", "0"); })
                                            << "BALANCA_SMTP_TIMEOUT inválido: \"0\"";
    QTest::newRow("BALANCA_SMTP_TIMEOUT com unidade") << Ajuste([](Envio&) { qputenv("BALANCA_SMTP_TIMEOUT", "20s"); })
                                                      << "BALANCA_SMTP_TIMEOUT inválido: \"20s\"";
}

// Refused arguments: an error that names the fault, and no connection (nothing delivered).
void TstSendmail::recusas()
{
    QFETCH(Ajuste, ajuste);
    QFETCH(QString, mensagem);

    Sink* sink = novoSink({});
    QVERIFY(sink);
    Envio e;
    e.portaSmtp = sink->porta();
    ajuste(e);
    const auto erro = chama(enviar_, e);
    QVERIFY(erro);
    // A prefix comparison, so a row can give only the start of the message.
    QVERIFY2(erro->startsWith(mensagem), qPrintable(*erro));
    QCOMPARE(sink->mensagens().size(), 0);
}

// Worker threads: two deliveries at once both arrive, and each thread keeps its own error text
// while another thread calls.
void TstSendmail::variasThreads()
{
    Sink* sink = novoSink({});
    QVERIFY(sink);
    // Starts as a non-null text, so a thread that never stored its result cannot pass as a
    // success.
    std::optional<QString> resultados[2] = {QString("não chamado"), QString("não chamado")};
    {
        // A jthread joins when it goes out of scope, so both calls have finished before the checks
        // below.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                Envio e;
                e.portaSmtp = sink->porta();
                e.assunto = "thread " + QByteArray::number(i);
                resultados[i] = chama(enviar_, e);
            });
    }
    QVERIFY2(!resultados[0] && !resultados[1], qPrintable(resultados[0].value_or(resultados[1].value_or(""))));
    QStringList assuntos;
    for (const auto& m : sink->mensagens())
        assuntos << m["subject"].toString();
    // Sorted because the order in which the two threads' messages arrive is not fixed.
    assuntos.sort();
    QCOMPARE(assuntos, (QStringList{"thread 0", "thread 1"}));

    // A handshake: the thread makes a failing call and keeps the raw pointer, the main thread then
    // makes a different failing call, and only then does the thread read its text. With distinct
    // expected texts, a buffer shared between threads would show the main thread's text here.
    std::binary_semaphore chamou(0), outroChamou(0);
    QString textoDaThread;
    std::thread t([&] {
        Envio e;
        // Separators only, so the call fails before any connection, which is why portaSmtp can
        // stay 0.
        e.destinatarios = ";";
        const char* erro = chamaBruto(enviar_, e);
        chamou.release();
        outroChamou.acquire();
        textoDaThread = erro ? QString::fromUtf8(erro) : QString("sem erro");
    });
    chamou.acquire();
    Envio e;
    e.portaSmtp = sink->porta();
    // An LF in the subject, refused before connecting, with a text different from the thread's.
    e.assunto = "a\nb";
    const auto erroPrincipal = chama(enviar_, e);
    outroChamou.release();
    t.join();
    QCOMPARE(textoDaThread, QString("Nenhum destinatário informado"));
    // Exact comparisons, so each text must be complete and unmixed.
    QCOMPARE(erroPrincipal.value_or(QString()), QString("Quebra de linha não permitida em assunto"));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstSendmail)
#include "tst_sendmail.moc"
