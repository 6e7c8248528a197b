// A report saved as a PDF: written whole, or not at all with the reason, the old file kept.
#include "platform/print/Relatorio.h"
#include "support/DiscoPequeno.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QtTest>

namespace {

// Some pages of text, enough for a few tens of kilobytes of PDF.
class Paginas : public impressao::Relatorio {
public:
    explicit Paginas(int paginas) : paginas_(paginas) {}
    void desenha(QPainter& painter, QPagedPaintDevice& device) override
    {
        for (int p = 0; p < paginas_; ++p) {
            if (p > 0)
                device.newPage();
            for (int linha = 0; linha < 60; ++linha)
                painter.drawText(200, 200 + linha * 110, QStringLiteral("Página %1, linha %2: pesagem %3 kg").arg(p + 1).arg(linha).arg(p * 1000 + linha));
        }
    }
    QString titulo() const override { return QStringLiteral("Pesagens"); }

private:
    int paginas_;
};

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRelatorioPdf : public QObject {
    Q_OBJECT
private slots:
    void gravaInteiro();
    void discoCheioMantemOAntigo();
};

void TestRelatorioPdf::gravaInteiro()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("pesagens.pdf"));
    Paginas r(3);
    impressao::salvaPdf(r, arquivo);
    const QByteArray pdf = conteudo(arquivo);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pesagens.pdf")});
}

// The disk fills up while the PDF is written: the save says so, and the PDF saved before is there
// as it was, with nothing else left beside it.
void TestRelatorioPdf::discoCheioMantemOAntigo()
{
    testdisco::DiscoPequeno disco(256);
    if (!disco.montado())
        QSKIP(qPrintable(disco.motivo()));
    const QString arquivo = disco.arquivo(QStringLiteral("pesagens.pdf"));
    Paginas pequeno(1);
    impressao::salvaPdf(pequeno, arquivo);
    const QByteArray antigo = conteudo(arquivo);
    QVERIFY(antigo.startsWith("%PDF-"));
    QVERIFY(disco.enche(4096));
    Paginas grande(40);
    try {
        impressao::salvaPdf(grande, arquivo);
        QFAIL("a PDF that did not fit was reported as saved");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(arquivo), e.what());
    }
    QCOMPARE(conteudo(arquivo), antigo);
    QCOMPARE(disco.arquivos(), QStringList{QStringLiteral("pesagens.pdf")});
}

QTEST_MAIN(TestRelatorioPdf)
#include "tst_relatoriopdf.moc"
