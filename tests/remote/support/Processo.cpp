#include "tests/remote/support/Processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/TempFiles.h"

extern char** environ;

namespace rotulix::test {
namespace {

std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
  std::vector<char*> ponteiros;
  for (auto& texto : textos) ponteiros.push_back(texto.data());
  ponteiros.push_back(nullptr);
  return ponteiros;
}

std::vector<std::string> Ambiente(const std::map<std::string, std::string>& extras) {
  std::vector<std::string> ambiente;
  for (char** variavel = environ; *variavel != nullptr; ++variavel) {
    const std::string texto = *variavel;
    const auto nome = texto.substr(0, texto.find('='));
    if (!extras.contains(nome) && nome != "ROTULIX_SERVER" && nome != "ROTULIX_PASSWORD") {
      ambiente.push_back(texto);
    }
  }
  for (const auto& [nome, valor] : extras) ambiente.push_back(nome + "=" + valor);
  return ambiente;
}

pid_t Inicia(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extras,
             posix_spawn_file_actions_t& acoes) {
  std::vector<std::string> argumentos = argv;
  auto ambiente = Ambiente(extras);
  auto ponteirosArgv = Ponteiros(argumentos);
  auto ponteirosAmbiente = Ponteiros(ambiente);
  pid_t pid = -1;
  if (posix_spawn(&pid, argumentos[0].c_str(), &acoes, nullptr, ponteirosArgv.data(),
                  ponteirosAmbiente.data()) != 0) {
    throw std::runtime_error("não foi possível executar " + argumentos[0]);
  }
  return pid;
}

int Espera(pid_t pid) {
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
}

std::string LeArquivo(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), {}};
}

}  // namespace

TResultadoProcesso Executa(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& ambiente) {
  test::TempDir pasta;
  const auto saida = pasta.Path() / "stdout";
  const auto erros = pasta.Path() / "stderr";
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, saida.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, erros.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = Inicia(argv, ambiente, acoes);
  posix_spawn_file_actions_destroy(&acoes);
  TResultadoProcesso resultado;
  resultado.Codigo = Espera(pid);
  resultado.Saida = LeArquivo(saida);
  resultado.Erros = LeArquivo(erros);
  return resultado;
}

TProcessoFilho::TProcessoFilho(const std::vector<std::string>& argv,
                               const std::optional<std::filesystem::path>& erros) {
  int canal[2];
  if (pipe2(canal, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
  if (erros) {
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, erros->c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  try {
    FPid = Inicia(argv, {}, acoes);
  } catch (...) {
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[0]);
    close(canal[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&acoes);
  close(canal[1]);
  FSaida = canal[0];
}

TProcessoFilho::~TProcessoFilho() {
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
        FPid = -1;
        break;
      }
      usleep(20000);
    }
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }
  if (FSaida >= 0) close(FSaida);
}

std::string TProcessoFilho::LeLinha(int limiteMs) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
  while (FPendente.find('\n') == std::string::npos) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
        fim - std::chrono::steady_clock::now());
    pollfd estado{FSaida, POLLIN, 0};
    if (resta.count() <= 0 || poll(&estado, 1, static_cast<int>(resta.count())) <= 0) return {};
    char bloco[512];
    const auto lidos = read(FSaida, bloco, sizeof bloco);
    if (lidos <= 0) return {};
    FPendente.append(bloco, static_cast<std::size_t>(lidos));
  }
  const auto quebra = FPendente.find('\n');
  auto linha = FPendente.substr(0, quebra);
  FPendente.erase(0, quebra + 1);
  return linha;
}

int TProcessoFilho::Termina() {
  if (FPid <= 0) return -1;
  kill(FPid, SIGTERM);
  const int codigo = Espera(FPid);
  FPid = -1;
  return codigo;
}

}  // namespace rotulix::test
