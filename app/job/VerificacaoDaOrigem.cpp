/*
 * Checks what a run needs before it starts: a readable source PDF, an output folder that takes new
 * files, and the user's choices. Password trouble comes back as a state so the caller can ask
 * again, while other problems with the source leave as EErroExplicado, built in Recusa from a
 * sentence for the user and a technical detail. PassosFaltando throws nothing for a missing choice
 * and returns text instead.
 */
#include "app/job/VerificacaoDaOrigem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "app/job/AvisosDaOrigem.h"
#include "app/job/ErroExplicado.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/UnusablePageContents.h"
#include "pdf/facade/PDFDocument.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

std::string Entre(const fs::path& arquivo) {
  return "\"" + arquivo.filename().string() + "\"";
}

// The sentence shows just the file's name, as in: The file "PROVA.pdf" has no pages. Choose
// another PDF. The full path goes into the details with the lower-level message.
[[noreturn]] void Recusa(const fs::path& arquivo, const std::string& problema,
                         const std::string& oQueFazer, const std::string& detalhes) {
  // TRANSLATORS: {0} is the file's name in quotes, {1} what is wrong with it, {2} what to do.
  throw EErroExplicado(
      platform::FormatText(_("The file {0} {1}. {2}"), Entre(arquivo), problema, oQueFazer),
      arquivo.string() + ": " + detalhes);
}

template <typename T>
bool Eh(const std::exception& erro) {
  return dynamic_cast<const T*>(&erro) != nullptr;
}

// Each branch ends in Recusa, which throws, so the last call is reached just by errors that
// matched no earlier test.
[[noreturn]] void ExplicaErroDoPdf(const fs::path& arquivo, const std::exception& erro) {
  if (Eh<pdf::ExNoPages>(erro))
    Recusa(arquivo, _("has no pages"), _("Choose another PDF."), erro.what());
  if (Eh<pdf::ExUnsupportedEncryption>(erro)) {
    Recusa(arquivo, _("is protected in a way Rotulix cannot open"),
           _("Ask whoever made it for an unprotected copy."), erro.what());
  }
  if (Eh<pdf::ExFileError>(erro) || Eh<pdf::ExFileNotFound>(erro) ||
      Eh<pdf::ExFileOpenError>(erro)) {
    Recusa(arquivo, _("could not be read"),
           _("Check that it still exists and that you may open it."), erro.what());
  }
  Recusa(arquivo, _("is not a PDF Rotulix can read (it is not a PDF, or it is damaged)"),
         _("Choose another file, or save the PDF again in the program that made it."), erro.what());
}

}  // namespace

TOrigemVerificada VerificaOrigem(const fs::path& arquivo, const std::string& senha) {
  std::error_code erro;
  // A folder fails this test without setting an error code, which is why a fixed text stands in
  // for the system's message.
  if (!fs::is_regular_file(arquivo, erro)) {
    Recusa(arquivo, _("was not found"), _("Choose the PDF again."),
           erro ? erro.message() : _("not a file"));
  }
  pdf::TgtPDFDocument documento;
  try {
    documento.LoadFromFile(arquivo, senha);
    const int paginas = documento.GetPageCount();
    // A load that succeeds with zero pages gets the same words as an ExNoPages raised by the load.
    if (paginas <= 0) Recusa(arquivo, _("has no pages"), _("Choose another PDF."), _("0 pages"));
    const std::vector<int> danificadas = pdf::PagesWithUnusableContents(*documento.GetPDDocument());
    if (!danificadas.empty()) {
      Recusa(arquivo,
             platform::FormatText(_("is damaged: page {0} would come out blank, since its content "
                                    "could not be read"),
                                  danificadas.front()),
             _("Make the exam's PDF again in the program that made it."),
             platform::FormatText(_("{0} page(s) without readable content"), danificadas.size()));
    }
    return {TEstadoDaOrigem::Pronta, paginas, ReparosDaOrigem(*documento.GetPDDocument())};
  } catch (const pdf::ExPasswordRequired&) {
    return {TEstadoDaOrigem::PedeSenha, 0, {}};
  } catch (const pdf::ExWrongPassword&) {
    return {TEstadoDaOrigem::SenhaErrada, 0, {}};
  } catch (const pdf::ExInvalidPassword&) {
    // This exception alone does not tell a missing password from a wrong one; whether the caller
    // gave one decides.
    return {senha.empty() ? TEstadoDaOrigem::PedeSenha : TEstadoDaOrigem::SenhaErrada, 0, {}};
  } catch (const EErroExplicado&) {
    // Refusals raised inside the try leave here with their own wording, so this handler must stay
    // ahead of the general one.
    throw;
  } catch (const std::exception& e) {
    ExplicaErroDoPdf(arquivo, e);
  }
}

void VerificaSaidaGravavel(const fs::path& arquivoSaida) {
  // Made absolute first because a bare name such as "saida.pdf" has an empty parent path, which
  // would leave the message without a folder name.
  const fs::path pasta = fs::absolute(arquivoSaida).parent_path();
  std::random_device aleatorio;
  const fs::path teste = pasta / (".rotulix-teste-" + std::to_string(aleatorio()));
  // Creating a real file tests actual access, and a missing folder fails here too. O_EXCL makes
  // the call fail on a name already taken, so an existing file is never opened or removed.
  const int descritor = ::open(teste.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descritor < 0) {
    // Saved at once, since the calls that build the message may change errno.
    const int codigo = errno;
    throw EErroExplicado(
        platform::FormatText(_("Cannot write in the folder \"{0}\". Choose another "
                               "folder for the labelled PDF, or ask whoever looks "
                               "after the computer for access to this one."),
                             pasta.string()),
        pasta.string() + ": " + std::strerror(codigo));
  }
  ::close(descritor);
  std::error_code ignorado;
  fs::remove(teste, ignorado);
}

// Lists the open steps in screen order, or returns an empty string when nothing is missing. With
// just the class and the students left, the list reads "2 - choose the class", then "3 - select at
// least one student".
std::string PassosFaltando(const std::string& pdfOrigem, const std::string& turma,
                           const std::string& disciplina, std::size_t selecionados) {
  std::string faltando;
  // Each entry brings its own leading line break, so the list follows the colon of the final
  // message directly.
  const auto falta = [&faltando](bool condicao, const char* passo) {
    if (condicao) faltando += std::string("\r- ") + passo;
  };
  falta(pdfOrigem.empty(), _("1 - choose the PDF"));
  falta(turma.empty(), _("2 - choose the class"));
  falta(disciplina.empty(), _("2 - choose the subject"));
  falta(selecionados == 0, _("3 - select at least one student"));
  return faltando.empty()
             ? std::string()
             : platform::FormatText(_("Before making the PDF, still to do:{0}"), faltando);
}

}  // namespace rotulix::app
