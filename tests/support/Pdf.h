#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

// What a PDF file holds, read by poppler's command-line tools (an independent reader).
namespace testpdf {

inline QString roda(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(programa), p.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page (pdftotext; -layout keeps each line's words in their places).
inline QString texto(const QString& arquivo, bool layout = true)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << arquivo << QStringLiteral("-");
    return roda(QStringLiteral("pdftotext"), args);
}

// The text with runs of blanks made one blank.
inline QString textoCorrido(const QString& arquivo)
{
    return texto(arquivo).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

inline int paginas(const QString& arquivo)
{
    const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(roda(QStringLiteral("pdfinfo"), {arquivo}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in points (width, height).
inline QSizeF tamanho(const QString& arquivo)
{
    const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = re.match(roda(QStringLiteral("pdfinfo"), {arquivo}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline bool paisagem(const QString& arquivo)
{
    const QSizeF s = tamanho(arquivo);
    return s.isValid() && s.width() > s.height();
}

} // namespace testpdf
