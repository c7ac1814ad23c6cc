#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/job/DocumentosRetidos.h"
#include "app/job/VerificacaoDaSaida.h"
#include "app/selecao/TabelaSelecionados.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

class TLayoutDaEtiqueta;

// Where the labelling job stands, for a progress bar.
struct TProgressoEtiquetagem {
  int minimo = 0;
  int maximo = 0;
  int posicao = 0;
  std::string texto;
};

// What the job needs besides the students.
struct TEntradaEtiquetagem {
  std::filesystem::path pdfOrigem;
  std::filesystem::path arquivoSaida;
  bool copiaDoProfessor = false;
  // Opens a protected source (empty: the empty user password).
  std::string senhaOrigem;
  // Ready for double-sided printing: when the source has an odd number of
  // pages, a blank page of its last page's format follows every copy but
  // the last, so that each copy starts on a front side.
  bool frenteEVerso = false;
  // When set, each student's copy is also written to this folder as
  // "<Linha> - <Nome>.pdf" (see ArquivosPorAluno.h), together with the
  // merged output and just as atomically.
  std::filesystem::path pastaPorAluno;
  // Compact output: what the copies have in common (the exam's pages,
  // fonts and images, the logo) is stored once in the output; each copy
  // adds its own pages and label. The pages look the same either way.
  bool compacto = true;
  // The printable margin the label, the rule and the logo keep from every
  // visible edge (0: where earlier versions put them).
  double margemMm = 5;
  // Whether the run warns (through OnAviso) when page 1's own content lies
  // where the label goes; the window asks before the run instead.
  bool avisaConteudoCoberto = true;
  // Whether the run tells (through OnAviso) what reading a damaged source
  // had to mend; the window tells it when the PDF is chosen instead.
  bool avisaReparosDaOrigem = true;
};

// Raised when the job stopped because it was cancelled.
class ECancelado : public std::runtime_error {
 public:
  ECancelado() : std::runtime_error("Operação cancelada") {}
};

// Texts the job's callers show: message ids, read through _(). The job
// reports its phases (TProgressoEtiquetagem::texto) and the output that is
// its source (the error's text) already translated.
inline constexpr const char* kTextoRequisitos =
    N_("Some requirements were not filled in; please check them!");
inline constexpr const char* kTextoFaseCopia = N_("Importing the original file!");
inline constexpr const char* kTextoFaseEtiqueta = N_("Labelling the file!");
inline constexpr const char* kTextoFaseSaida = N_("Making the output file!");
// Printed on the teacher's copy, as the label's lines are: not translated.
inline constexpr const char* kTextoCopiaProfessor = "CÓPIA DO PROFESSOR";
inline constexpr const char* kTextoSaidaEhOrigem =
    N_("The output file is the source PDF itself: choose another name for the output.");
// The family the label is printed in.
inline constexpr const char* kFonteDaEtiqueta = "Calibri";
std::string TextoSucesso(const std::filesystem::path& arquivoSaida);
std::string TextoErro(const std::string& mensagem);

// The job's preconditions: a source PDF, a class, a subject and at least
// one selected student.
bool PodeContinuar(const std::string& pdfOrigem, const std::string& turma,
                   const std::string& disciplina, std::size_t selecionados);

// The labelling job: one stamped copy of the source per selected student
// (in the table's order, ascending by name), optionally a teacher's copy
// last, merged into one output file.
//
// Every label line is checked against the installed fonts before the
// first copy is made: a name that no font can show ends the run with
// ESemFonte, naming the student and the characters, and nothing is
// written.
//
// It works in a private temporary folder and deletes only what it made
// there; the output is written beside its final name and renamed into
// place, so a failure or a cancel leaves no partial output and an existing
// file untouched.
class TGeradorPdfEtiquetado {
 public:
  // The logo's JPEG bytes, asked for once per stamped copy.
  std::function<std::string()> Logotipo;
  std::function<void(const TProgressoEtiquetagem&)> OnProgresso;
  // Warnings of a run that still writes its output, such as a name cut
  // short to end before the logo (each names the student) or what reading
  // a damaged source had to mend (told once per run).
  std::function<void(const std::string&)> OnAviso;
  // Opens the finished output (the desktop's viewer by default); an empty
  // function that is set opens nothing.
  std::function<void(const std::filesystem::path&)> OnAbreSaida;
  bool AbreSaida = true;
  // Called with every file the job has written (the output beside its
  // name, each student's file), before it is read back and checked; tests
  // spoil files through it.
  std::function<void(const std::filesystem::path&)> AntesDaVerificacao;
  // Called each time the job has looked at its cancel flag, found it clear
  // and goes on with the next step (a copy, an object of a file being
  // written, a copy read back). Tests cancel through it at a chosen step:
  // the next look stops the job, so the time until then is the longest a
  // cancel waits there.
  std::function<void()> NoPontoDeCancelamento;

  // Runs the whole job. Any failure escapes after the clean-up.
  void GerarPDFEtiquetado(const std::vector<TAlunoSelecionado>& alunos,
                          const TEntradaEtiquetagem& entrada);

  // Asks a running job to stop (any thread; a signal handler may call it:
  // it only stores an atomic flag). The job looks at the flag before every
  // copy it makes, labels, writes or reads back and between the objects of
  // every file it writes, so it stops within a step and leaves nothing it
  // began. Asked before a run starts, it stops that run before its first
  // copy.
  void Cancela() { FCancelado = true; }

  // Frees the largest documents the last run used (read-back, merge), which
  // it keeps so that its end (or cancel) is told without waiting for that;
  // the next run, and the job's end, free them too.
  void LiberaRetidos() { FRetidos.Libera(); }

 private:
  void VerificaAntesDasCopias(const std::vector<TAlunoSelecionado>& alunos,
                              const TEntradaEtiquetagem& entrada, TLayoutDaEtiqueta& layout);
  void GeraCompacto(const std::vector<TAlunoSelecionado>& alunos,
                    const TEntradaEtiquetagem& entrada, TLayoutDaEtiqueta& layout);
  void GeraPorArquivos(const std::vector<TAlunoSelecionado>& alunos,
                       const TEntradaEtiquetagem& entrada, TLayoutDaEtiqueta& layout);
  // The end of both roads: each student's own file when a folder is set
  // (gravaCopiaDoAluno(i, arquivo) writes the copy of alunos[i]), then the
  // output, written beside its name by gravaSaida; all of them renamed into
  // place together, so a failure or a cancel up to the end leaves none.
  //
  // Every file is read back and checked (VerificaSaida) before anything is
  // renamed into place: gravaCopiaDoAluno and gravaSaida return the copies
  // they wrote.
  void GravaSaidas(const std::vector<TAlunoSelecionado>& alunos,
                   const TEntradaEtiquetagem& entrada, const TLayoutDaEtiqueta& layout,
                   const std::function<TCopiaGravada(std::size_t, const std::filesystem::path&)>&
                       gravaCopiaDoAluno,
                   const std::function<std::vector<TCopiaGravada>(const std::filesystem::path&)>&
                       gravaSaida);
  // Reads arquivo back (VerificaSaida); moveProgresso reports each copy
  // read as a row of the phase.
  void Verifica(const std::filesystem::path& arquivo, const TEntradaEtiquetagem& entrada,
                const std::vector<TCopiaGravada>& copias, const TLayoutDaEtiqueta& layout,
                bool moveProgresso);
  void Reporta(const TProgressoEtiquetagem& progresso);
  // A phase starts at the first of total rows; LinhaFeita moves to row recNo.
  void IniciaFase(const char* texto, int total);
  void LinhaFeita(int recNo);
  // Whether a cancel was asked for (NoPontoDeCancelamento is called when
  // not); VerificaCancelamento throws ECancelado then.
  bool CancelamentoPedido() const;
  void VerificaCancelamento() const;

  std::atomic<bool> FCancelado{false};
  TDocumentosRetidos FRetidos;
  // What opens the source (pdf::ProtectionFingerprint), which every output
  // must keep; read before the first copy.
  std::string FProtecaoDaOrigem;
  TProgressoEtiquetagem FProgresso;
};

}  // namespace rotulix::app
