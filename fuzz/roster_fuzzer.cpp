// Feeds arbitrary bytes to the roster reader (in every encoding it reads,
// the first byte choosing detection or one of them), to the text decoder
// and to the file-name maker, and checks what they promise: decoded text
// is UTF-8 at most three times the input's size, accepted rows have fields
// within the table's sizes, and every name is one a file system accepts,
// Windows device names included.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/job/NomeDeArquivoSeguro.h"
#include "app/selecao/ListaDeAlunosCsv.h"
#include "app/selecao/SequenciaUtf8.h"
#include "app/selecao/TabelaSelecionados.h"
#include "platform/text/SpreadsheetText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Windows opens a device, not a file, for CON, PRN, AUX, NUL, COM1..COM9
// and LPT1..LPT9 in any case, with any extension and trailing spaces.
bool IsWindowsDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

void CheckFileName(const std::string& name) {
  Require(!name.empty() && name.size() <= rotulix::app::kTamanhoNomeDeArquivo);
  Require(rotulix::app::Utf8Valido(name));
  Require(name.back() != '.' && name.back() != ' ' && name.front() != ' ');
  Require(!IsWindowsDeviceName(name));
  for (unsigned char c : name) {
    Require(c >= 0x20 && c != 0x7F &&
            std::string("/\\<>:\"|?*").find(static_cast<char>(c)) == std::string::npos);
  }
}

rotulix::platform::EncodingChoice ChoiceOf(std::uint8_t byte) {
  using rotulix::platform::EncodingChoice;
  constexpr EncodingChoice kChoices[] = {EncodingChoice::Detect, EncodingChoice::Utf8,
                                         EncodingChoice::Windows1252, EncodingChoice::Utf16};
  return kChoices[byte % 4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rotulix::app::TTabelaSelecionados;
  if (size == 0) return 0;
  const auto choice = ChoiceOf(data[0]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckFileName(rotulix::app::NomeDeArquivoSeguro(bytes));
  const auto decoded = rotulix::platform::DecodeSpreadsheetText(bytes, choice);
  Require(rotulix::app::Utf8Valido(decoded.utf8));
  Require(decoded.utf8.size() <= 3 * bytes.size());
  try {
    for (const auto& row : rotulix::app::LeListaDeAlunos(bytes, choice).alunos) {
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
