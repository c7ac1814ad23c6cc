// Feeds arbitrary bytes to the roster reader and to the file-name maker,
// and checks what they promise: accepted rows have fields within the
// table's sizes, and every name is one a file system accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/job/NomeDeArquivoSeguro.h"
#include "app/selecao/ListaDeAlunosCsv.h"
#include "app/selecao/SequenciaUtf8.h"
#include "app/selecao/TabelaSelecionados.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckFileName(const std::string& name) {
  Require(!name.empty() && name.size() <= rotulix::app::kTamanhoNomeDeArquivo);
  Require(rotulix::app::Utf8Valido(name));
  Require(name.back() != '.' && name.back() != ' ' && name.front() != ' ');
  for (unsigned char c : name) {
    Require(c >= 0x20 && c != 0x7F &&
            std::string("/\\<>:\"|?*").find(static_cast<char>(c)) == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rotulix::app::TTabelaSelecionados;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckFileName(rotulix::app::NomeDeArquivoSeguro(bytes));
  try {
    for (const auto& row : rotulix::app::LeListaDeAlunosCsv(bytes)) {
      Require(!row.RM.empty() && !row.Nome.empty());
      Require(rotulix::app::ContaCaracteresUtf8(row.RM) <= TTabelaSelecionados::kTamanhoRM);
      Require(rotulix::app::ContaCaracteresUtf8(row.Nome) <= TTabelaSelecionados::kTamanhoNome);
      Require(rotulix::app::ContaCaracteresUtf8(row.Linha) <=
              TTabelaSelecionados::kTamanhoNumLinha);
      Require(rotulix::app::Utf8Valido(row.RM + row.Nome + row.Linha));
      CheckFileName(rotulix::app::NomeDeArquivoSeguro(row.Linha + " - " + row.Nome));
    }
  } catch (const rotulix::app::EListaDeAlunos& refused) {
    Require(!refused.Mensagens().empty() &&
            refused.Mensagens().size() <= rotulix::app::kMaximoMensagensLista + 1);
  }
  return 0;
}
