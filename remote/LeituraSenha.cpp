/*
 * Obtains a password from one source, chosen in LeSenha: a named file, an environment variable, or
 * a prompt on the terminal. Once a source is chosen its outcome is final, so an unreadable file
 * raises an error instead of leading to a prompt.
 */
#include "remote/LeituraSenha.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <termios.h>
#include <unistd.h>

namespace rotulix::remote {
namespace {

std::string SemFimDeLinha(std::string linha) {
  while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
  return linha;
}

std::string SenhaDoArquivo(const std::string& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo)
    throw std::runtime_error(platform::FormatText(_("cannot read the password file {0}"), caminho));
  std::string linha;
  std::getline(arquivo, linha);
  return SemFimDeLinha(std::move(linha));
}

// Turns terminal echo off for its lifetime.
class TEcoDesligado {
 public:
  // FOriginal is declared before FAtivo, so it is already initialised when tcgetattr fills it
  // here.
  TEcoDesligado() : FAtivo(tcgetattr(STDIN_FILENO, &FOriginal) == 0) {
    if (!FAtivo) return;
    termios semEco = FOriginal;
    semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the prompt do
    // not enter the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
  }
  ~TEcoDesligado() {
    if (FAtivo) tcsetattr(STDIN_FILENO, TCSAFLUSH, &FOriginal);
  }
  TEcoDesligado(const TEcoDesligado&) = delete;
  TEcoDesligado& operator=(const TEcoDesligado&) = delete;

 private:
  termios FOriginal{};
  bool FAtivo;
};

std::string SenhaDoTerminal(const std::string& pergunta) {
  if (!isatty(STDIN_FILENO)) {
    throw std::runtime_error(
        _("no password: use --password-file FILE or the ROTULIX_PASSWORD variable"));
  }
  std::cerr << pergunta << std::flush;
  std::string linha;
  {
    // The inner block ends the object's life right after the read, restoring echo even if getline
    // throws.
    TEcoDesligado eco;
    std::getline(std::cin, linha);
  }
  // The user's Enter was not echoed, so the line break is written here.
  std::cerr << "\n";
  return SemFimDeLinha(std::move(linha));
}

}  // namespace

std::string LeSenha(const TOrigemSenha& origem) {
  if (origem.Arquivo) return SenhaDoArquivo(*origem.Arquivo);
  if (origem.VariavelDeAmbiente != nullptr) {
    if (const char* valor = std::getenv(origem.VariavelDeAmbiente)) return valor;
  }
  return SenhaDoTerminal(origem.Pergunta);
}

}  // namespace rotulix::remote
