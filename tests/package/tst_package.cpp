// The Debian package as a workstation gets it: cpack makes it from this build tree, dpkg-deb
// unpacks it into a scratch root, and there the files are checked against the README's list,
// the programs run, the libraries load with their exports, the installed loader loads the
// installed database scripts, and the control fields and lintian's verdict are read.
#include "support/TestDb.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one child process; code stays -1 when the program did not start, did not finish in
// time or ended abnormally, so a check for 0 fails in each of those cases.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts the program with the caller's environment and waits at most 10 seconds for it to start
// and 5 minutes for it to end; on timeout it kills it and gives the reason in err instead of
// output.
Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed C locale keeps tool messages untranslated, so text the tests look for, such as
    // lintian's "E:" lines or the loader's refusal, does not depend on the machine's language.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, {}, program + QStringLiteral(" did not start")};
    if (!p.waitForFinished(300000)) {
        p.kill();
        // Waits briefly after the kill so the killed process has ended before the QProcess is
        // destroyed.
        p.waitForFinished(5000);
        return {-1, {}, program + QStringLiteral(" did not finish")};
    }
    // A crash gives -1 rather than the exit code, and both streams are read whole only after the
    // process has ended.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString report(const Run& r)
{
    // Failure message with the exit code, then standard output, then standard error, e.g. "exit
    // 2\n\nerror text".
    return QStringLiteral("exit %1\n%2\n%3").arg(r.code).arg(r.out, r.err);
}

// The paths of the README's table of installed files: the first cell of each row of the section
// "Install on a workstation" that starts with an absolute path; <multiarch> is this machine's.
QStringList readmePaths()
{
    // An unreadable file or a missing section gives an empty list, which makes initTestCase fail.
    QFile file(testdb::sourceDir() + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // The heading must fill a whole line, so a mention of the words inside a paragraph does not
    // count.
    const qsizetype start = text.indexOf(QLatin1String("\n## Install on a workstation\n"));
    if (start < 0)
        return {};
    // Searching from start + 1 skips the section's own heading; "\n## " does not match "\n### ",
    // so subsections stay in the section, and with no next heading the section runs to the end of
    // the file.
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    // A row like "| `/usr/bin/balanca-scale` | ..." gives "/usr/bin/balanca-scale"; rows whose
    // first cell is not a backquoted absolute path are ignored, and a path ending in "/" stands
    // for a folder.
    static const QRegularExpression row(QStringLiteral("^\\| `(/[^`]+)`"), QRegularExpression::MultilineOption);
    QStringList paths;
    for (auto it = row.globalMatch(section); it.hasNext();)
        paths << it.next().captured(1).replace(QLatin1String("<multiarch>"), QLatin1String(BALANCA_MULTIARCH));
    return paths;
}

// True only for a readable file whose first four bytes are 0x7f, 'E', 'L', 'F'; a shorter file
// reads fewer bytes and gives false.
bool isElf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\x7f" "ELF");
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlFields_data();
    void controlFields();
    void dependsOnTheRuntimePackages_data();
    void dependsOnTheRuntimePackages();
    void filesWhereTheReadmeSays_data();
    void filesWhereTheReadmeSays();
    void nothingBeyondTheReadmeList();
    void programsRunFromThePackage_data();
    void programsRunFromThePackage();
    void librariesLoadWithTheirExports_data();
    void librariesLoadWithTheirExports();
    void binariesStrippedWithoutRunPath_data();
    void binariesStrippedWithoutRunPath();
    void lintianFindsNoError();
    void installedLoaderLoadsTheInstalledScripts();

private:
    // Built from root_, so it is only valid after initTestCase has extracted the package.
    QString libraryDir() const { return root_ + QStringLiteral("/usr/lib/" BALANCA_MULTIARCH "/balanca"); }

    // Holds the built package in "out" and the extracted tree in "root"; both go away with the
    // test object.
    QTemporaryDir tmp_;
    QString deb_;
    QString root_;
    // Control field name to value; continuation lines are kept, each after a newline and with its
    // leading blank.
    QMap<QString, QString> control_;
    QStringList packaged_; // every file and link of the package, as "/usr/..."
    QStringList readme_;
};

// Runs before every data function, which need deb_, root_, packaged_, control_ and readme_; any
// failed check here stops the whole test case.
void TestPackage::initTestCase()
{
    QVERIFY(tmp_.isValid());
    const QString out = tmp_.filePath(QStringLiteral("out"));
    const Run cpack = run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                    QStringLiteral(BALANCA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out});
    QVERIFY2(cpack.code == 0, qPrintable(report(cpack)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // The output folder is new, so exactly one package is expected; more or none means cpack's
    // output is not the single package under test.
    QCOMPARE(debs.size(), 1);
    deb_ = out + QLatin1Char('/') + debs.first();

    QVERIFY(QDir().mkpath(tmp_.filePath(QStringLiteral("root"))));
    // The canonical form has no symbolic links in it, so the module path printed by the host can
    // be compared with libraryDir() as text.
    root_ = QFileInfo(tmp_.filePath(QStringLiteral("root"))).canonicalFilePath();
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
    QVERIFY2(extract.code == 0, qPrintable(report(extract)));
    // Folders are not listed, only files, and QDir::System also lists symbolic links, even broken
    // ones; cutting off root_ turns "<root>/usr/bin/balanca-host" into "/usr/bin/balanca-host".
    QDirIterator it(root_, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        packaged_ << it.next().mid(root_.size());
    QVERIFY(!packaged_.isEmpty());

    // the control file: "Field: value" lines, continuation lines start with a blank
    const Run fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_});
    QVERIFY2(fields.code == 0, qPrintable(report(fields)));
    QString field;
    // For "Description: Scale host" then " Weighs trucks", the value becomes "Scale host\n Weighs
    // trucks"; section(':', 1) keeps everything after the first colon, so values holding colons
    // stay whole.
    for (const QString& line : fields.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char(' ')) && !field.isEmpty()) {
            control_[field] += QLatin1Char('\n') + line;
        } else {
            field = line.section(QLatin1Char(':'), 0, 0);
            control_[field] = line.section(QLatin1Char(':'), 1).trimmed();
        }
    }

    readme_ = readmePaths();
    QVERIFY2(!readme_.isEmpty(), "README.md: no table of installed paths in \"Install on a workstation\"");
}

void TestPackage::controlFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("name") << "Package" << "^balanca$";
    // the project's version, with a Debian revision
    QTest::newRow("version") << "Version" << "^" + QRegularExpression::escape(QStringLiteral(BALANCA_VERSION)) + "-[0-9]+$";
    QTest::newRow("maintainer") << "Maintainer" << R"(^\S.* <[^@\s<>]+@[^@\s<>]+\.[^@\s<>]+>$)";
    QTest::newRow("section") << "Section" << "^[a-z0-9-]+$";
    QTest::newRow("priority") << "Priority" << "^(required|important|standard|optional)$";
    // a synopsis line, then a long description
    QTest::newRow("description") << "Description" << R"(^\S[^\n]{0,78}\n [^\n]*\S)";
}

void TestPackage::controlFields()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    const QString value = control_.value(field);
    // A missing field gives an empty value, which none of these patterns match, and the message
    // then shows the empty field.
    QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(field + QStringLiteral(": ") + value));
}

void TestPackage::dependsOnTheRuntimePackages_data()
{
    QTest::addColumn<QString>("package");
    for (const char* p : {"libpq5", "libcurl4", "libxlsxwriter4", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
                          "libqt6serialport6", "libqt6printsupport6", "qt6-qpa-plugins", "postgresql-client", "libc6"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestPackage::dependsOnTheRuntimePackages()
{
    QFETCH(QString, package);
    QStringList names;
    // Splitting on commas and bars makes each alternative count; each entry is cut at its first
    // space, parenthesis or colon, e.g. "libqt6core6 (>= 6.2), libc6:any" gives libqt6core6 and
    // libc6.
    for (const QString& entry : control_.value(QStringLiteral("Depends")).split(QRegularExpression(QStringLiteral("[,|]"))))
        names << entry.trimmed().section(QRegularExpression(QStringLiteral("[ (:]")), 0, 0);
    QVERIFY2(names.contains(package), qPrintable(QStringLiteral("Depends: ") + control_.value(QStringLiteral("Depends"))));
}

void TestPackage::filesWhereTheReadmeSays_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& p : readme_)
        QTest::newRow(qPrintable(p)) << p;
}

void TestPackage::filesWhereTheReadmeSays()
{
    QFETCH(QString, path);
    const QFileInfo info(root_ + path);
    // A README path ending in "/" must be a folder holding at least one file directly; a folder
    // with only subfolders counts as empty.
    if (path.endsWith(QLatin1Char('/'))) {
        QVERIFY2(info.isDir(), qPrintable(path + QStringLiteral(" is not a folder of the package")));
        QVERIFY2(!QDir(info.filePath()).isEmpty(QDir::Files | QDir::NoDotAndDotDot), qPrintable(path + QStringLiteral(" is empty")));
    } else {
        QVERIFY2(packaged_.contains(path), qPrintable(path + QStringLiteral(" is not in the package")));
    }
}

void TestPackage::nothingBeyondTheReadmeList()
{
    QStringList unlisted;
    for (const QString& file : packaged_) {
        // A folder entry covers everything below it at any depth by prefix, while a file entry
        // must match exactly, so a file listed under another name is reported as unlisted.
        const bool listed = std::any_of(readme_.cbegin(), readme_.cend(), [&](const QString& p) {
            return p.endsWith(QLatin1Char('/')) ? file.startsWith(p) : file == p;
        });
        if (!listed)
            unlisted << file;
    }
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("packaged, not in the README: ") + unlisted.join(QLatin1Char(' '))));
}

void TestPackage::programsRunFromThePackage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // a pattern for standard output
    const QString version = QRegularExpression::escape(QStringLiteral(BALANCA_VERSION));
    QTest::newRow("tool version") << "/usr/bin/balanca-scale" << QStringList{"--version"} << "^balanca-scale " + version + "\n$";
    // the installed host loads the installed module, found from its own folder
    QTest::newRow("host version and module")
        << "/usr/bin/balanca-host" << QStringList{"--version"}
        << "^balanca-host " + version + "\nmodule: " + QRegularExpression::escape(libraryDir() + QStringLiteral("/libbalanca.so")) + "\n$";
    QTest::newRow("host help") << "/usr/bin/balanca-host" << QStringList{"--help"} << "^Usage: balanca-host \\[options\\]";
    // the loader reached through its link in bin/
    QTest::newRow("loader help") << "/usr/bin/balanca-db-load" << QStringList{"--help"} << "\n#   balanca-db-load --settings FILE DATABASE";
}

void TestPackage::programsRunFromThePackage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // The program is started from the extracted tree, so the package's own copy is the one tested.
    const Run r = run(root_ + program, args);
    QVERIFY2(r.code == 0, qPrintable(report(r)));
    QVERIFY2(QRegularExpression(expected).match(r.out).hasMatch(), qPrintable(report(r)));
}

void TestPackage::librariesLoadWithTheirExports_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("symbols");
    QTest::newRow("module") << "libbalanca.so" << QStringList{"DBSync", "Ex_F_Balancao", "LibExit"};
    QTest::newRow("mail") << "libsendmail.so" << QStringList{"Enviar"};
}

void TestPackage::librariesLoadWithTheirExports()
{
    QFETCH(QString, library);
    QFETCH(QStringList, symbols);
    // in a process of its own with no Qt application, as a host loads the module: every symbol
    // resolved at once (the module then starts its windows offscreen), and the exports found
    static const char* const load = R"PY(
import ctypes, os, sys
library = ctypes.CDLL(sys.argv[1], mode=os.RTLD_NOW | os.RTLD_LOCAL)
missing = [s for s in sys.argv[2:] if not hasattr(library, s)]
print("missing: " + " ".join(missing) if missing else "loaded")
)PY";
    const Run r = run(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral("-c"), QString::fromLatin1(load), libraryDir() + QLatin1Char('/') + library} + symbols);
    QVERIFY2(r.code == 0 && r.out == QLatin1String("loaded\n"), qPrintable(report(r)));
}

void TestPackage::binariesStrippedWithoutRunPath_data()
{
    QTest::addColumn<QString>("path");
    // Symbolic links are skipped, so each ELF file is checked once, under its own name.
    for (const QString& p : packaged_)
        if (!QFileInfo(root_ + p).isSymLink() && isElf(root_ + p))
            QTest::newRow(qPrintable(p)) << p;
}

void TestPackage::binariesStrippedWithoutRunPath()
{
    QFETCH(QString, path);
    const Run sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("--wide"), root_ + path});
    QVERIFY2(sections.code == 0, qPrintable(report(sections)));
    // The blanks around ".symtab" match the whole section name in readelf's table, --wide keeps
    // each section on one line, and " .debug_" catches every debugging section by its prefix.
    QVERIFY2(!sections.out.contains(QLatin1String(" .symtab ")), qPrintable(path + QStringLiteral(" keeps its symbol table")));
    QVERIFY2(!sections.out.contains(QLatin1String(" .debug_")), qPrintable(path + QStringLiteral(" keeps debugging sections")));
    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), root_ + path});
    QVERIFY2(dynamic.code == 0, qPrintable(report(dynamic)));
    // Neither an RPATH nor a RUNPATH entry may be present, so the binaries carry no built-in
    // library search path.
    QVERIFY2(!dynamic.out.contains(QLatin1String("(RPATH)")) && !dynamic.out.contains(QLatin1String("(RUNPATH)")),
             qPrintable(path + QStringLiteral(":\n") + dynamic.out));
}

void TestPackage::lintianFindsNoError()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian is not installed (scripts/deps.sh installs it)");
    const Run r = run(QStringLiteral("lintian"), {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_});
    // Errors are gathered first so a failure lists them; the exit code is checked afterwards so a
    // failure without "E:" lines still shows the whole report.
    QStringList errors;
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("E:")))
            errors << line;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QVERIFY2(r.code == 0, qPrintable(report(r)));
}

void TestPackage::installedLoaderLoadsTheInstalledScripts()
{
    const QString settings = qEnvironmentVariable("BALANCA_TEST_SETTINGS");
    // Without the settings file of the test cluster the loader cannot reach a database, so the
    // test is skipped, not failed.
    if (settings.isEmpty())
        QSKIP("needs the test cluster of scripts/test.sh");
    const QString loader = root_ + QStringLiteral("/usr/bin/balanca-db-load");
    testdb::TestDatabase db;
    // Each call takes a fresh connection from db.connect() and returns the first value of the
    // query.
    auto scalar = [&](const char* sql) {
        auto admin = db.connect();
        return testdb::scalar(*admin, QString::fromLatin1(sql));
    };

    // the module's objects are installed in place from the package's SQL files: a table of the
    // ERP in one of the module's schemas stays
    db.exec(QStringLiteral("CREATE TABLE valmo_pec.sobra_do_pacote (x int)"));
    Run r = run(loader, {QStringLiteral("--settings"), settings, db.name()});
    QVERIFY2(r.code == 0, qPrintable(report(r)));
    QVERIFY(scalar("SELECT to_regclass('valmo_pec.sobra_do_pacote') IS NOT NULL").toBool());
    QVERIFY(scalar("SELECT to_regclass('valmo_pec.pesagem') IS NOT NULL").toBool());

    // the demo data set is not installed: asked for, it is refused before anything is changed
    r = run(loader, {QStringLiteral("--demo"), QStringLiteral("--settings"), settings, db.name()});
    // Exit code 2 and the message are required, and the extra table is checked again to show the
    // refused run left it in place.
    QVERIFY2(r.code == 2 && r.err.contains(QLatin1String("demo data set is not installed")), qPrintable(report(r)));
    QVERIFY(scalar("SELECT to_regclass('valmo_pec.sobra_do_pacote') IS NOT NULL").toBool());

    // a database holding weighings is upgraded in place, its weighings kept
    db.exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Geral');
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)
             VALUES (1, 'ABC 1234', 1, localtimestamp(0), 1);
    )SQL"));
    r = run(loader, {QStringLiteral("--settings"), settings, db.name()});
    QVERIFY2(r.code == 0, qPrintable(report(r)));
    // Exactly one weighing after the rerun: the upgrade neither deleted nor duplicated it.
    QCOMPARE(scalar("SELECT count(*) FROM valmo_pec.pesagem").toLongLong(), 1LL);
    QVERIFY(scalar("SELECT to_regclass('valmo_pec.sobra_do_pacote') IS NOT NULL").toBool());
}

// No application object is created in the test process; programs and libraries are tested in child
// processes of their own.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
