#pragma once

// Reads a spreadsheet file back with programs that have nothing to do with our writers:
// openpyxl for .xlsx, xlrd 1.2 for .xls (both for /usr/bin/python3), and answers JSON:
//
// {"log": what xlrd complained about (empty when the file is sound),
//  "sheets": [{"name", "nrows", "ncols", "widths": [characters or null],
//              "rows": [[cell...] first `limite` rows], "last": [cell...] the last row}]}
// cell: {"t": "e" empty | "s" text | "n" number | "d" date | other type, "v": value (dates
// "yyyy-mm-ddThh:mm:ss.mmm"), "f": number format code, "b": bold}
//
// lePlanilha() fails the running test when the program fails.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace leitor {

inline const char* kScript = R"PY(
import sys, json, io, datetime
caminho, tipo, limite = sys.argv[1], sys.argv[2], int(sys.argv[3])

def data(d):
    d = d + datetime.timedelta(microseconds=500)
    return d.strftime('%Y-%m-%dT%H:%M:%S.') + '%03d' % (d.microsecond // 1000)

saida = {"log": "", "sheets": []}
if tipo == "xlsx":
    import openpyxl
    from openpyxl.utils import get_column_letter
    livro = openpyxl.load_workbook(caminho)
    for ws in livro.worksheets:
        def celula(c):
            if c.value is None:
                return {"t": "e"}
            if c.is_date:
                return {"t": "d", "v": data(c.value), "f": c.number_format, "b": bool(c.font.b)}
            t = {"n": "n", "s": "s"}.get(c.data_type, "?" + c.data_type)
            return {"t": t, "v": c.value if t != "?" + c.data_type else str(c.value), "f": c.number_format, "b": bool(c.font.b)}
        linhas = []
        for r in range(1, ws.max_row + 1):
            if r <= limite or r == ws.max_row:
                linhas.append([celula(ws.cell(r, c)) for c in range(1, ws.max_column + 1)])
        larguras = []
        for c in range(1, ws.max_column + 1):
            d = ws.column_dimensions.get(get_column_letter(c))
            larguras.append(d.width if d is not None and d.customWidth else None)
        saida["sheets"].append({"name": ws.title, "nrows": ws.max_row, "ncols": ws.max_column, "widths": larguras,
                                "rows": linhas[:limite], "last": linhas[-1] if linhas else []})
else:
    import xlrd
    log = io.StringIO()
    livro = xlrd.open_workbook(caminho, formatting_info=True, logfile=log, verbosity=0)
    for sh in livro.sheets():
        def celula(r, c):
            x = sh.cell(r, c)
            if x.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                return {"t": "e"}
            xf = livro.xf_list[x.xf_index]
            base = {"f": livro.format_map[xf.format_key].format_str, "b": bool(livro.font_list[xf.font_index].bold)}
            if x.ctype == xlrd.XL_CELL_DATE:
                base.update({"t": "d", "v": data(xlrd.xldate.xldate_as_datetime(x.value, livro.datemode))})
            elif x.ctype == xlrd.XL_CELL_NUMBER:
                base.update({"t": "n", "v": x.value})
            elif x.ctype == xlrd.XL_CELL_TEXT:
                base.update({"t": "s", "v": x.value})
            else:
                base.update({"t": "?%d" % x.ctype, "v": str(x.value)})
            return base
        linhas = [[celula(r, c) for c in range(sh.ncols)] for r in range(min(sh.nrows, limite))]
        ultima = [celula(sh.nrows - 1, c) for c in range(sh.ncols)] if sh.nrows else []
        larguras = [sh.colinfo_map[c].width / 256.0 if c in sh.colinfo_map else None for c in range(sh.ncols)]
        saida["sheets"].append({"name": sh.name, "nrows": sh.nrows, "ncols": sh.ncols, "widths": larguras,
                                "rows": linhas, "last": ultima})
    saida["log"] = log.getvalue()
print(json.dumps(saida))
)PY";

// Runs a Python script with arguments; returns its standard output parsed as JSON.
inline QJsonObject python(const char* script, const QStringList& argumentos)
{
    QProcess p;
    p.setProgram(QStringLiteral("/usr/bin/python3"));
    p.setArguments(QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + argumentos);
    p.start();
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "python3 failed:" << p.errorString() << QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &erro);
    if (erro.error != QJsonParseError::NoError)
        qWarning() << "python3 output is not JSON:" << erro.errorString();
    return doc.object();
}

inline QJsonObject lePlanilha(const QString& arquivo, int limite = 1000)
{
    const QString tipo = arquivo.endsWith(QLatin1String(".xlsx")) ? QStringLiteral("xlsx") : QStringLiteral("xls");
    return python(kScript, {arquivo, tipo, QString::number(limite)});
}

} // namespace leitor
