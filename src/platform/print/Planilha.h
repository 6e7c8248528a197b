#pragma once

// Spreadsheet files of a grid: what to write (columns and a source of rows) and the two writers,
// .xlsx (libxlsxwriter, constant-memory mode) and .xls (BIFF8, Excel 97-2003, our own writer in
// PlanilhaXls). Both write the same thing:
//
// - one header row with the column titles in bold, then the rows in order;
// - Numero: numeric cells, with a number format from the column's decimals and thousands
//   grouping; Data and DataHora: real date cells (serial days since 1899-12-30) shown as
//   "dd/mm/yyyy" or "dd/mm/yyyy hh:mm"; Texto: text cells (any Unicode text);
// - a null value writes no cell at all;
// - nothing is lost to the column's type: a number in a Texto column is written as its text; a
//   value of a Numero or date column that is neither a number nor a date (or a number or date
//   text) is written as text, and so is a date Excel cannot hold (before 1 March 1900, after
//   9999) or a number that is not finite. Text longer than Excel's 32 767 characters is cut
//   there, the only loss.
// - more rows than a sheet holds (1 048 575 below the header in .xlsx, 65 535 in .xls) continue
//   on further sheets named "<name> (2)", "<name> (3)", ..., each with the header row again.
//
// Rows are pulled from the source one at a time, in order, and never held: memory stays flat
// whatever the number of rows (both writers stream to temporary files).
//
// A file is written beside the target under a temporary name and renamed over it only when
// complete: a failure (the folder cannot be written, the disk is full, the source throws) leaves
// no half file, and an existing file with the target name stays as it was. Errors are thrown as
// std::runtime_error with a message (Portuguese, translatable) that names the file; an exception
// of the source passes through unchanged.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace planilha {

enum class Tipo { Texto, Numero, Data, DataHora };

struct Coluna {
    QString titulo;
    Tipo tipo = Tipo::Texto;
    int decimais = -1;    // Numero: digits after the decimal point shown; -1: as many as the value has
    bool milhar = false;  // Numero: thousands grouping in the cell format
    double largura = 0;   // width in characters; 0: the writer measures the title and the first rows
};

// The rows to write. valor() is called for the rows in order (0 .. linhas()-1), each row's
// columns in order, and also for the first rows once more when widths are measured. It may throw:
// the writer then stops and leaves no file.
class Fonte {
public:
    virtual ~Fonte();
    virtual int linhas() const = 0;
    virtual QVariant valor(int linha, int coluna) const = 0;
};

// Writes the rows as an .xlsx workbook (Office Open XML).
void gravaXlsx(const QString& arquivo, const QString& nomePlanilha, const std::vector<Coluna>& colunas, const Fonte& fonte);

// Writes the rows as an .xls workbook (BIFF8, Excel 97-2003): at most 256 columns (more is an
// error), 65 535 rows under the header of each sheet. See PlanilhaXls.h.
void gravaXls(const QString& arquivo, const QString& nomePlanilha, const std::vector<Coluna>& colunas, const Fonte& fonte);

// ---- Pieces both writers share --------------------------------------------------------------

// A cell's number format. Geral: none (Excel's "General").
struct Formato {
    enum Tipo : std::uint8_t { Geral, Numero, Data, DataHora };
    Tipo tipo = Geral;
    std::int8_t decimais = 0;  // Numero only
    bool milhar = false;       // Numero only
    bool operator==(const Formato&) const = default;
    int chave() const { return int(tipo) | (int(decimais) << 2) | (int(milhar) << 8); }
    // Excel's format code: "0.00", "#,##0", "dd/mm/yyyy", "dd/mm/yyyy hh:mm"; empty for Geral.
    QString codigo() const;
};

// What a writer puts in one cell for a value of a column.
struct Celula {
    enum Genero { Vazia, Numero, Texto };
    Genero genero = Vazia;
    double numero = 0;  // Numero (dates as serial days)
    QString texto;      // Texto
    Formato formato;    // Numero
};
Celula celula(const QVariant& valor, const Coluna& coluna);

// Serial day number of Excel's 1900 date system (days since 1899-12-30, the time as the
// fraction); valid from 1 March 1900 on.
double serialExcel(const QDate& data, const QTime& hora = QTime(0, 0));

// Column widths in characters: the column's own width, or one measured from the title and the
// first rows (at most `amostra`), between 4 and 60.
std::vector<double> larguras(const std::vector<Coluna>& colunas, const Fonte& fonte, int amostra = 200);

// A sheet of the output: its name and the source rows it holds.
struct Parte {
    QString nome;
    int primeira = 0;  // first source row
    int linhas = 0;    // source rows in this sheet (below the header)
};
// Splits `total` rows into sheets of at most `porPlanilha` rows (at least one sheet, even without
// rows), named after `nome` made valid for Excel: at most 31 characters, none of : \ / ? * [ ],
// not empty, and room for the " (n)" of the further sheets.
std::vector<Parte> partes(const QString& nome, int total, int porPlanilha);

// The translatable message of a file that could not be written, with the reason when there is one.
QString mensagemErro(const QString& arquivo, const QString& motivo = QString());

// A temporary file beside the target, renamed over it by conclui(); destroyed before that, it
// removes the temporary file. The new file gets the permissions of the file it replaces, or the
// usual ones for a new file (0666 less the umask).
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const QString& destino);  // throws when the folder cannot be written
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
    const QString& caminho() const { return temporario_; }
    void conclui();  // throws when the rename fails (the temporary file is removed)

private:
    QString nome_;     // as the caller wrote it, for messages
    QString destino_;  // absolute
    QString temporario_;
    bool concluido_ = false;
};

} // namespace planilha
