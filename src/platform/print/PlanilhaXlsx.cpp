// The .xlsx writer: libxlsxwriter in constant-memory mode (each row goes to the sheet's temporary
// file as soon as the next one starts, so rows must come in order, which they do).

#include "platform/print/Planilha.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>

namespace planilha {

namespace {

// One less than the format's 1 048 576 rows, because row 0 of every sheet holds the header; partes
// receives it as the most source rows per sheet.
constexpr int kLinhasPorPlanilha = 1048575;  // below the header
constexpr int kMaxColunas = 16384;

// Deleter for livro_, so a workbook abandoned by an exception before fecha() is freed with
// lxw_workbook_free.
struct LiberaLivro {
    void operator()(lxw_workbook* livro) const { lxw_workbook_free(livro); }
};

// Wraps one libxlsxwriter workbook: it owns the workbook until fecha(), keeps the bold header
// format and one number format per Formato key, and turns every library error into a
// std::runtime_error whose text mensagemErro builds for the target file.
class Escritor {
public:
    Escritor(const QString& arquivo, const QString& temporario) : arquivo_(arquivo)
    {
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        // pastaTemporaria_ is set by its member initializer before this body runs and lives as
        // long as the Escritor; constant-memory mode puts its row files in that folder.
        opcoes.tmpdir = pastaTemporaria_.data();
        // The workbook is written to the path `temporario`, not to `arquivo`.
        livro_.reset(workbook_new_opt(QFile::encodeName(temporario).constData(), &opcoes));
        if (!livro_)
            falha(LXW_ERROR_MEMORY_MALLOC_FAILED);
        negrito_ = workbook_add_format(livro_.get());
        if (!negrito_)
            falha(LXW_ERROR_MEMORY_MALLOC_FAILED);
        format_set_bold(negrito_);
    }

    lxw_worksheet* planilha(const QString& nome)
    {
        lxw_worksheet* p = workbook_add_worksheet(livro_.get(), nome.toUtf8().constData());
        if (!p)
            falha(LXW_ERROR_CREATING_TMPFILE);
        return p;
    }

    lxw_format* negrito() const { return negrito_; }

    // The Geral type maps to null, which libxlsxwriter writes with its default format. Other
    // formats are cached by chave(), so a thousand cells with the same key share one workbook
    // format.
    lxw_format* formato(const Formato& f)
    {
        if (f.tipo == Formato::Geral)
            return nullptr;
        auto it = formatos_.constFind(f.chave());
        if (it != formatos_.constEnd())
            return *it;
        lxw_format* novo = workbook_add_format(livro_.get());
        if (!novo)
            falha(LXW_ERROR_MEMORY_MALLOC_FAILED);
        format_set_num_format(novo, f.codigo().toUtf8().constData());
        formatos_.insert(f.chave(), novo);
        return novo;
    }

    void verifica(lxw_error erro) const
    {
        if (erro != LXW_NO_ERROR)
            falha(erro);
    }

    void fecha()
    {
        // workbook_close frees the workbook whatever happens
        verifica(workbook_close(livro_.release()));
    }

    [[noreturn]] void falha(lxw_error erro) const
    {
        throw std::runtime_error(mensagemErro(arquivo_, QString::fromUtf8(lxw_strerror(erro))).toStdString());
    }

private:
    QString arquivo_;
    QByteArray pastaTemporaria_ = QFile::encodeName(QDir::tempPath());
    std::unique_ptr<lxw_workbook, LiberaLivro> livro_;
    lxw_format* negrito_ = nullptr;
    QHash<int, lxw_format*> formatos_;
};

} // namespace

void gravaXlsx(const QString& arquivo, const QString& nomePlanilha, const std::vector<Coluna>& colunas, const Fonte& fonte)
{
    // The column limit is checked before the temporary file and the workbook are created.
    if (colunas.size() > size_t(kMaxColunas))
        throw std::runtime_error(
            mensagemErro(arquivo, QCoreApplication::translate("impressao", "A planilha aceita no máximo %1 colunas.").arg(kMaxColunas))
                .toStdString());
    ArquivoTemporario temporario(arquivo);
    Escritor livro(arquivo, temporario.caminho());
    const lxw_col_t colunasN = lxw_col_t(colunas.size());
    const std::vector<double> largura = larguras(colunas, fonte);
    // Titles are converted to UTF-8 once, and reused for every sheet part.
    std::vector<QByteArray> titulos;
    for (const Coluna& c : colunas)
        titulos.push_back(c.titulo.toUtf8());

    // Every part repeats the column widths and the bold header in row 0; an empty title leaves its
    // header cell unwritten.
    for (const Parte& parte : partes(nomePlanilha, fonte.linhas(), kLinhasPorPlanilha)) {
        lxw_worksheet* planilha = livro.planilha(parte.nome);
        for (lxw_col_t c = 0; c < colunasN; ++c) {
            livro.verifica(worksheet_set_column(planilha, c, c, largura[c], nullptr));
            if (!titulos[c].isEmpty())
                livro.verifica(worksheet_write_string(planilha, 0, c, titulos[c].constData(), livro.negrito()));
        }
        for (int i = 0; i < parte.linhas; ++i) {
            const int linha = parte.primeira + i;
            // Source rows shift down by one for the header, and they are written in increasing
            // order, as constant-memory mode requires.
            const lxw_row_t destino = lxw_row_t(i + 1);
            for (lxw_col_t c = 0; c < colunasN; ++c) {
                // celula decides the cell's kind; a Vazia cell writes nothing, so the sheet stays
                // sparse.
                const Celula x = celula(fonte.valor(linha, int(c)), colunas[c]);
                switch (x.genero) {
                case Celula::Vazia: break;
                case Celula::Numero:
                    livro.verifica(worksheet_write_number(planilha, destino, c, x.numero, livro.formato(x.formato)));
                    break;
                case Celula::Texto:
                    livro.verifica(worksheet_write_string(planilha, destino, c, x.texto.toUtf8().constData(), nullptr));
                    break;
                }
            }
        }
    }
    livro.fecha();
    // Reached only when fecha() succeeded, since every failure before this throws.
    temporario.conclui();
}

} // namespace planilha
