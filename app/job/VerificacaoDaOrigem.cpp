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

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

std::string Entre(const fs::path& arquivo) {
  return "\"" + arquivo.filename().string() + "\"";
}

[[noreturn]] void Recusa(const fs::path& arquivo, const std::string& problema,
                         const std::string& oQueFazer, const std::string& detalhes) {
  throw EErroExplicado("O arquivo " + Entre(arquivo) + " " + problema + ". " + oQueFazer,
                       arquivo.string() + ": " + detalhes);
}

template <typename T>
bool Eh(const std::exception& erro) {
  return dynamic_cast<const T*>(&erro) != nullptr;
}

[[noreturn]] void ExplicaErroDoPdf(const fs::path& arquivo, const std::exception& erro) {
  if (Eh<pdf::ExNoPages>(erro)) Recusa(arquivo, "não tem páginas", "Escolha outro PDF.", erro.what());
  if (Eh<pdf::ExUnsupportedEncryption>(erro)) {
    Recusa(arquivo, "está protegido de um modo que o Rotulix não sabe abrir",
           "Peça a quem o fez uma cópia sem proteção.", erro.what());
  }
  if (Eh<pdf::ExFileError>(erro) || Eh<pdf::ExFileNotFound>(erro) ||
      Eh<pdf::ExFileOpenError>(erro)) {
    Recusa(arquivo, "não pôde ser lido", "Verifique se ele ainda existe e se você pode abri-lo.",
           erro.what());
  }
  Recusa(arquivo, "não é um PDF que o Rotulix consiga ler (não é um PDF, ou está danificado)",
         "Escolha outro arquivo, ou salve o PDF de novo no programa que o fez.", erro.what());
}

}  // namespace

TOrigemVerificada VerificaOrigem(const fs::path& arquivo, const std::string& senha) {
  std::error_code erro;
  if (!fs::is_regular_file(arquivo, erro)) {
    Recusa(arquivo, "não foi encontrado", "Escolha o PDF de novo.",
           erro ? erro.message() : "não é um arquivo");
  }
  pdf::TgtPDFDocument documento;
  try {
    documento.LoadFromFile(arquivo, senha);
    const int paginas = documento.GetPageCount();
    if (paginas <= 0) Recusa(arquivo, "não tem páginas", "Escolha outro PDF.", "0 páginas");
    const std::vector<int> danificadas = pdf::PagesWithUnusableContents(*documento.GetPDDocument());
    if (!danificadas.empty()) {
      Recusa(arquivo,
             "está danificado: a página " + std::to_string(danificadas.front()) +
                 " sairia em branco, pois o conteúdo dela não pôde ser lido",
             "Gere o PDF da prova de novo no programa que o fez.",
             std::to_string(danificadas.size()) + " página(s) sem conteúdo legível");
    }
    return {TEstadoDaOrigem::Pronta, paginas, ReparosDaOrigem(*documento.GetPDDocument())};
  } catch (const pdf::ExPasswordRequired&) {
    return {TEstadoDaOrigem::PedeSenha, 0, {}};
  } catch (const pdf::ExWrongPassword&) {
    return {TEstadoDaOrigem::SenhaErrada, 0, {}};
  } catch (const pdf::ExInvalidPassword&) {
    return {senha.empty() ? TEstadoDaOrigem::PedeSenha : TEstadoDaOrigem::SenhaErrada, 0, {}};
  } catch (const EErroExplicado&) {
    throw;
  } catch (const std::exception& e) {
    ExplicaErroDoPdf(arquivo, e);
  }
}

void VerificaSaidaGravavel(const fs::path& arquivoSaida) {
  const fs::path pasta = fs::absolute(arquivoSaida).parent_path();
  std::random_device aleatorio;
  const fs::path teste = pasta / (".rotulix-teste-" + std::to_string(aleatorio()));
  const int descritor = ::open(teste.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descritor < 0) {
    const int codigo = errno;
    throw EErroExplicado("Não é possível gravar na pasta \"" + pasta.string() +
                             "\". Escolha outra pasta para o PDF etiquetado, ou peça a quem "
                             "cuida do computador acesso a esta.",
                         pasta.string() + ": " + std::strerror(codigo));
  }
  ::close(descritor);
  std::error_code ignorado;
  fs::remove(teste, ignorado);
}

std::string PassosFaltando(const std::string& pdfOrigem, const std::string& turma,
                           const std::string& disciplina, std::size_t selecionados) {
  std::string faltando;
  const auto falta = [&faltando](bool condicao, const char* passo) {
    if (condicao) faltando += std::string("\r- ") + passo;
  };
  falta(pdfOrigem.empty(), "1 - escolher o PDF");
  falta(turma.empty(), "2 - escolher a turma");
  falta(disciplina.empty(), "2 - escolher a disciplina");
  falta(selecionados == 0, "3 - selecionar pelo menos um aluno");
  return faltando.empty() ? std::string() : "Antes de gerar o PDF falta:" + faltando;
}

}  // namespace rotulix::app
