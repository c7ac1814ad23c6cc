#include "app/job/FalhaExplicada.h"

#include "app/job/ErroExplicado.h"
#include "app/job/Etiquetagem.h"
#include "app/job/VerificacaoDaOrigem.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

struct TCausa {
  std::string texto;
  std::string detalhes;
};

// What checking the run's files again tells; empty when they are fine.
TCausa CausaNosArquivos(const fs::path& pdfOrigem, const std::string& senhaOrigem,
                        const fs::path& arquivoSaida) {
  try {
    const TOrigemVerificada origem = VerificaOrigem(pdfOrigem, senhaOrigem);
    if (origem.estado != TEstadoDaOrigem::Pronta) {
      return {"O PDF \"" + pdfOrigem.filename().string() +
                  "\" passou a pedir outra senha. Escolha o PDF de novo.",
              ""};
    }
    VerificaSaidaGravavel(arquivoSaida);
  } catch (const EErroExplicado& erro) {
    return {erro.what(), erro.Detalhes()};
  } catch (const std::exception& erro) {
    return {"", erro.what()};
  }
  return {};
}

}  // namespace

TFalhaExplicada ExplicaFalha(const fs::path& pdfOrigem, const std::string& senhaOrigem,
                             const fs::path& arquivoSaida, const std::string& erroDoJob,
                             bool doServidor) {
  TCausa causa;
  if (erroDoJob == kTextoSaidaEhOrigem) {
    causa.texto =
        "O PDF de saída não pode ser o próprio PDF da prova. Escolha outro nome para o "
        "PDF etiquetado.";
  } else if (doServidor) {
    causa.texto =
        "A conexão com o servidor foi perdida durante a geração. Gere o PDF de novo: o "
        "Rotulix pedirá a senha, se preciso.";
  } else {
    causa = CausaNosArquivos(pdfOrigem, senhaOrigem, arquivoSaida);
  }
  if (causa.texto.empty()) {
    causa.texto =
        "Gere o PDF de novo; se o erro continuar, avise o QDR da Quelt com o texto de "
        "\"Detalhes\".";
  }
  std::string detalhes = TextoErro(erroDoJob);
  if (!causa.detalhes.empty()) detalhes += "\r\r" + causa.detalhes;
  return {"Não foi possível gerar o PDF etiquetado \"" + arquivoSaida.filename().string() +
              "\"; nada foi gravado.\r\r" + causa.texto,
          detalhes};
}

}  // namespace rotulix::app
