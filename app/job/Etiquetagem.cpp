#include "app/job/Etiquetagem.h"

#include <memory>

#include "app/job/ArquivosPorAluno.h"
#include "app/job/AvisosDaOrigem.h"
#include "app/job/ConteudoSobAEtiqueta.h"
#include "app/job/CopiasCompartilhadas.h"
#include "app/job/EtiquetaCopia.h"
#include "app/job/FrenteEVerso.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "app/job/Mergedoc.h"
#include "app/job/PaginasDanificadas.h"
#include "app/job/PastaTemporaria.h"
#include "app/job/QuadroDaOrigem.h"
#include "app/job/SaidasPendentes.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "pdf/text/FontChain.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopOpen.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace fs = std::filesystem;

std::string TextoSucesso(const fs::path& arquivoSaida) {
  std::error_code erro;
  const fs::path absoluto = fs::absolute(arquivoSaida, erro);
  return platform::FormatText(_("The file was written in the folder \r{0}"),
                              (erro ? arquivoSaida : absoluto).string());
}

std::string TextoErro(const std::string& mensagem) {
  return platform::FormatText(_("An error happened: close the application and try again; if the "
                                "error persists, tell Quelt's QDR!\rKind of error: {0}"),
                              mensagem);
}

bool PodeContinuar(const std::string& pdfOrigem, const std::string& turma,
                   const std::string& disciplina, std::size_t selecionados) {
  return !pdfOrigem.empty() && !turma.empty() && !disciplina.empty() && selecionados > 0;
}

void TGeradorPdfEtiquetado::Reporta(const TProgressoEtiquetagem& progresso) {
  FProgresso = progresso;
  if (OnProgresso) OnProgresso(FProgresso);
}

bool TGeradorPdfEtiquetado::CancelamentoPedido() const {
  if (FCancelado) return true;
  if (NoPontoDeCancelamento) NoPontoDeCancelamento();
  return false;
}

void TGeradorPdfEtiquetado::VerificaCancelamento() const {
  if (CancelamentoPedido()) throw ECancelado();
}

void TGeradorPdfEtiquetado::IniciaFase(const char* texto, int total) {
  Reporta({1, total, 0, FProgresso.texto});
  Reporta({1, total, total > 0 ? 1 : 0, texto});
}

void TGeradorPdfEtiquetado::LinhaFeita(int recNo) {
  TProgressoEtiquetagem progresso = FProgresso;
  progresso.posicao = recNo;
  Reporta(progresso);
}

void TGeradorPdfEtiquetado::GerarPDFEtiquetado(const std::vector<TAlunoSelecionado>& alunos,
                                               const TEntradaEtiquetagem& entrada) {
  if (entrada.arquivoSaida.empty()) return;
  FRetidos.Libera();
  // A cancel asked for before the run got going (from another thread, a
  // click that came before this thread started) still stops it; the flag is
  // cleared when the run ends, so the object can run again.
  struct TLimpaCancelamento {
    std::atomic<bool>& cancelado;
    ~TLimpaCancelamento() { cancelado = false; }
  } limpaCancelamento{FCancelado};

  std::error_code erro;
  if (!fs::is_regular_file(entrada.pdfOrigem, erro)) throw pdf::EFileNotFound();
  // Under any name (a link, another path): the exam is never the output.
  if (fs::exists(entrada.arquivoSaida, erro) &&
      fs::equivalent(entrada.pdfOrigem, entrada.arquivoSaida, erro)) {
    throw std::runtime_error(_(kTextoSaidaEhOrigem));
  }
  TPastaTemporaria::RemoveSobras();
  // The label's text is drawn in Calibri (Carlito) and, for what it lacks,
  // in installed fonts that have it.
  pdf::TgtFontChain fontes(kFonteDaEtiqueta);
  TLayoutDaEtiqueta layout(fontes, entrada.margemMm);
  layout.OnAviso = OnAviso;
  try {
    VerificaAntesDasCopias(alunos, entrada, layout);
    if (entrada.compacto) {
      GeraCompacto(alunos, entrada, layout);
    } else {
      GeraPorArquivos(alunos, entrada, layout);
    }
  } catch (const pdf::ExSaveCancelled&) {
    // A file stopped between two of its objects: what it began is gone
    // with the road's clean-up.
    throw ECancelado();
  }
  Reporta({FProgresso.minimo, FProgresso.maximo, 0, ""});
  if (AbreSaida) {
    if (OnAbreSaida) {
      OnAbreSaida(entrada.arquivoSaida);
    } else {
      platform::OpenWithDesktop(entrada.arquivoSaida);
    }
  }
}

// What is known before the first copy, from the source read once: every
// label is set on its first page (a name no font shows, or a page too
// small for the label, ends the run with nothing written), no page of it
// would come out blank, and what the label covers and what reading had to
// mend are told.
void TGeradorPdfEtiquetado::VerificaAntesDasCopias(const std::vector<TAlunoSelecionado>& alunos,
                                                   const TEntradaEtiquetagem& entrada,
                                                   TLayoutDaEtiqueta& layout) {
  pdf::TgtPDFDocument origem;
  origem.LoadFromFile(entrada.pdfOrigem, entrada.senhaOrigem);
  pdf::TgtPDDocument* documento = origem.GetPDDocument();
  if (!documento) throw pdf::ExNoPages();
  FProtecaoDaOrigem = pdf::ProtectionFingerprint(*documento->GetBaseDoc());
  const pdf::TgtPageFrame quadro = QuadroDaPrimeiraPagina(*documento);
  RecusaPaginasDanificadas(*documento, entrada.pdfOrigem);
  for (const TAlunoSelecionado& aluno : alunos) {
    VerificaCancelamento();
    layout.VerificaFontes(LinhasDoAluno(aluno), QuemEAluno(aluno));
    layout.VerificaEspaco(quadro, LinhasDoAluno(aluno), QuemEAluno(aluno));
  }
  if (entrada.copiaDoProfessor) {
    layout.VerificaFontes({kTextoCopiaProfessor}, _(kQuemEProfessor));
    layout.VerificaEspaco(quadro, {kTextoCopiaProfessor}, _(kQuemEProfessor));
  }
  if (!OnAviso) return;
  if (entrada.avisaConteudoCoberto) {
    const std::vector<std::string> achados =
        ConteudoSobAEtiqueta(*documento, layout.MargemMm());
    if (!achados.empty()) OnAviso(TextoConteudoCoberto(achados));
  }
  if (!entrada.avisaReparosDaOrigem) return;
  for (const std::string& aviso : AvisosDaOrigem(*documento)) OnAviso(aviso);
}

// Compact output: the copies are pages of one document that share the
// exam and the logo, made first and labelled afterwards.
void TGeradorPdfEtiquetado::GeraCompacto(const std::vector<TAlunoSelecionado>& alunos,
                                         const TEntradaEtiquetagem& entrada,
                                         TLayoutDaEtiqueta& layout) {
  const int total = static_cast<int>(alunos.size());
  const int copias = total + (entrada.copiaDoProfessor ? 1 : 0);

  // Phase 1: one copy of the source per row (rows that share an RM get
  // copies of their own), then the teacher's; the logo is asked for each.
  IniciaFase(_(kTextoFaseCopia), total);
  // The copies, kept for LiberaRetidos however the road ends.
  auto copiasCompartilhadas = std::make_unique<TCopiasCompartilhadas>(
      entrada.pdfOrigem, entrada.senhaOrigem, layout, [this] { return CancelamentoPedido(); });
  const TRetencao retencao(copiasCompartilhadas, FRetidos);
  TCopiasCompartilhadas& documento = *copiasCompartilhadas;
  const bool emBranco = entrada.frenteEVerso && documento.PaginasPorCopia() % 2 != 0;
  for (int i = 0; i < copias; ++i) {
    VerificaCancelamento();
    if (emBranco && i > 0) documento.AdicionaPaginaEmBranco();
    documento.AdicionaCopia(Logotipo ? Logotipo() : "");
    if (i < total) LinhaFeita(i + 1);
  }

  // Phase 2: the label on each copy's first page.
  IniciaFase(_(kTextoFaseEtiqueta), total);
  for (int i = 0; i < total; ++i) {
    VerificaCancelamento();
    documento.Etiqueta(i, LinhasDoAluno(alunos[i]), QuemEAluno(alunos[i]));
    LinhaFeita(i + 1);
  }
  if (entrada.copiaDoProfessor) {
    VerificaCancelamento();
    documento.Etiqueta(total, {kTextoCopiaProfessor}, _(kQuemEProfessor));
  }

  // Phase 3: the students' own files when asked for, then the output.
  IniciaFase(_(kTextoFaseSaida), total);
  GravaSaidas(
      alunos, entrada, layout,
      [&](std::size_t i, const fs::path& arquivo) {
        VerificaCancelamento();
        TCopiaGravada gravada = documento.GravaCopia(static_cast<int>(i), arquivo);
        LinhaFeita(static_cast<int>(i) + 1);
        return gravada;
      },
      [&](const fs::path& temporario) {
        documento.Grava(temporario);
        return documento.Gravadas();
      });
}

// Plain output: one stamped file per copy in a private temporary folder,
// merged into the output.
void TGeradorPdfEtiquetado::GeraPorArquivos(const std::vector<TAlunoSelecionado>& alunos,
                                            const TEntradaEtiquetagem& entrada,
                                            TLayoutDaEtiqueta& layout) {
  const int total = static_cast<int>(alunos.size());
  TPastaTemporaria pasta;
  pdf::TgtPDFDocument documento;
  // Holds every copy loaded: kept for LiberaRetidos, however the road ends.
  auto mescla = std::make_unique<pdf::TgtPDFDocument>();
  const TRetencao retencao(mescla, FRetidos);
  pdf::TgtPDFDocument& documentoMescla = *mescla;
  // Each copy written in place, the merged output, and every file merged
  // into it (a merge of hundreds of copies takes a while) stop at a cancel.
  documento.SetSaveCancelCheck([this] { return CancelamentoPedido(); });
  documentoMescla.SetSaveCancelCheck([this] { return CancelamentoPedido(); });
  documentoMescla.OnOperationProgress = [this](pdf::TgtPDFDocument&, pdf::TgtOperation, int,
                                               int) { VerificaCancelamento(); };

  // Duplex: every copy has the source's pages, whose number and last
  // format tell whether and which blank page follows a copy.
  const TPaginasDaOrigem paginasDaOrigem =
      entrada.frenteEVerso ? LePaginasDaOrigem(documento, entrada.pdfOrigem, entrada.senhaOrigem)
                           : TPaginasDaOrigem{};

  // Phase 1: one copy of the source per row (rows that share an RM get
  // copies of their own), then the teacher's.
  IniciaFase(_(kTextoFaseCopia), total);
  std::vector<fs::path> copias;
  for (int i = 0; i < total; ++i) {
    VerificaCancelamento();
    copias.push_back(pasta.NovoArquivo(alunos[i].RM));
    fs::copy_file(entrada.pdfOrigem, copias.back(), fs::copy_options::overwrite_existing);
    LinhaFeita(i + 1);
  }
  fs::path copiaProfessor;
  if (entrada.copiaDoProfessor) {
    copiaProfessor = pasta.NovoArquivo("COPIA_PROFESSOR");
    fs::copy_file(entrada.pdfOrigem, copiaProfessor, fs::copy_options::overwrite_existing);
  }

  // Phase 2: stamp every copy in place, remembering each label as drawn.
  IniciaFase(_(kTextoFaseEtiqueta), total);
  std::vector<TCopiaGravada> gravadas;
  for (int i = 0; i < total; ++i) {
    VerificaCancelamento();
    gravadas.push_back(EtiquetaCopia(documento, copias[i], LinhasDoAluno(alunos[i]),
                                     Logotipo ? Logotipo() : "", layout, QuemEAluno(alunos[i]),
                                     entrada.senhaOrigem));
    LinhaFeita(i + 1);
  }
  if (entrada.copiaDoProfessor) {
    VerificaCancelamento();
    gravadas.push_back(EtiquetaCopia(documento, copiaProfessor, {kTextoCopiaProfessor},
                                     Logotipo ? Logotipo() : "", layout, _(kQuemEProfessor),
                                     entrada.senhaOrigem));
  }
  documento.Reset();

  // Phase 3: merge the copies in order into the output.
  IniciaFase(_(kTextoFaseSaida), total);
  std::vector<std::string> lista;
  for (int i = 0; i < total; ++i) {
    lista.push_back(copias[i].string());
    LinhaFeita(i + 1);
  }
  if (entrada.copiaDoProfessor) lista.push_back(copiaProfessor.string());
  if (paginasDaOrigem.quantidade % 2 != 0) {
    const fs::path paginaEmBranco = pasta.NovoArquivo("EM_BRANCO");
    GravaPaginaEmBranco(paginaEmBranco, paginasDaOrigem.formatoFinal);
    lista = ListaFrenteEVerso(lista, paginasDaOrigem.quantidade, paginaEmBranco.string());
  }
  // Where each copy starts in the merged output: copies follow one another,
  // each with a blank page after it when duplex asks for one.
  std::vector<TCopiaGravada> naSaida = gravadas;
  int pagina = 1;
  for (TCopiaGravada& copia : naSaida) {
    copia.primeiraPagina = pagina;
    pagina += copia.paginas + (paginasDaOrigem.quantidade % 2 != 0 ? 1 : 0);
  }
  GravaSaidas(
      alunos, entrada, layout,
      [&](std::size_t i, const fs::path& arquivo) {
        VerificaCancelamento();
        fs::copy_file(copias.at(i), arquivo);
        return gravadas.at(i);
      },
      [&](const fs::path& temporario) {
        Mergedoc(documentoMescla, lista, temporario, entrada.senhaOrigem);
        return naSaida;
      });
}

void TGeradorPdfEtiquetado::Verifica(const fs::path& arquivo, const TEntradaEtiquetagem& entrada,
                                     const std::vector<TCopiaGravada>& copias,
                                     const TLayoutDaEtiqueta& layout, bool moveProgresso) {
  if (AntesDaVerificacao) AntesDaVerificacao(arquivo);
  // Reading back hundreds of copies takes a while: the output's copies
  // move the bar (up to the last student's; the teacher's copy follows).
  int lidas = 0;
  VerificaSaida(arquivo, entrada.senhaOrigem, FProtecaoDaOrigem, copias, layout.MargemMm(),
                {[&] {
                   VerificaCancelamento();
                   if (moveProgresso && lidas < FProgresso.maximo) LinhaFeita(++lidas);
                 },
                 [this] { VerificaCancelamento(); }, &FRetidos});
}

void TGeradorPdfEtiquetado::GravaSaidas(
    const std::vector<TAlunoSelecionado>& alunos, const TEntradaEtiquetagem& entrada,
    const TLayoutDaEtiqueta& layout,
    const std::function<TCopiaGravada(std::size_t, const fs::path&)>& gravaCopiaDoAluno,
    const std::function<std::vector<TCopiaGravada>(const fs::path&)>& gravaSaida) {
  TSaidasPendentes arquivosPorAluno;
  if (!entrada.pastaPorAluno.empty()) {
    PreparaArquivosPorAluno(
        arquivosPorAluno, alunos,
        [&](std::size_t i, const fs::path& arquivo) {
          Verifica(arquivo, entrada, {gravaCopiaDoAluno(i, arquivo)}, layout, false);
        },
        entrada.pastaPorAluno, {entrada.pdfOrigem, entrada.arquivoSaida});
  }
  VerificaCancelamento();
  platform::WriteFileAtomically(entrada.arquivoSaida, [&](const fs::path& temporario) {
    Verifica(temporario, entrada, gravaSaida(temporario), layout, true);
    // A cancel that came while the output was written still leaves every
    // output as it was.
    VerificaCancelamento();
    arquivosPorAluno.Confirma();
  });
}

}  // namespace rotulix::app
