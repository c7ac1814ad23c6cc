#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "appserver/LinhaDeComando.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/remote/support/SocketCru.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

const std::string kAumente =
    "aumente o limite (LimitNOFILE= do serviço, \"ulimit -n\") ou diminua o valor";

// rotulix-server serve with these arguments, under a limit of open files
// when one is given (the shell lowers it and becomes the server).
std::vector<std::string> Serve(std::vector<std::string> argumentos,
                               std::optional<int> limiteArquivos = std::nullopt) {
  argumentos.insert(argumentos.begin(), {ProgramaServidor().string(), "serve"});
  if (limiteArquivos) {
    argumentos.insert(argumentos.begin(),
                      {"/bin/sh", "-c",
                       "ulimit -n " + std::to_string(*limiteArquivos) + " && exec \"$@\"", "sh"});
  }
  return argumentos;
}

// A refused value: exit 2, the reason on the first line of standard
// error, nothing on standard output, and nothing made in the folder
// besides the settings file: the database was not opened.
void EsperaRecusa(const std::vector<std::string>& argv, const std::string& motivo,
                  const std::filesystem::path& pasta, std::size_t arquivosAntes) {
  const auto resultado = Executa(argv);
  EXPECT_EQ(resultado.Codigo, 2) << resultado.Erros;
  EXPECT_EQ(resultado.Saida, "");
  EXPECT_TRUE(resultado.Erros.starts_with("rotulix-server serve: " + motivo + "\n"))
      << resultado.Erros;
  EXPECT_NE(resultado.Erros.find("\nuso: rotulix-server " + appserver::UsoDoVerbo("serve")),
            std::string::npos)
      << resultado.Erros;
  const auto itens = std::distance(std::filesystem::directory_iterator(pasta), {});
  EXPECT_EQ(static_cast<std::size_t>(itens), arquivosAntes);
}

TEST(ValoresDoServe, CommandLineValuesOutOfBoundsAreRefusedNamingTheOption) {
  const struct {
    std::vector<std::string> argumentos;
    std::string motivo;
    std::optional<int> limiteArquivos{};
  } casos[] = {
      {{"--threads", "2147483647"},
       "--threads \"2147483647\": precisa de um número inteiro de 0 a 1024"},
      {{"--threads", "1025"}, "--threads \"1025\": precisa de um número inteiro de 0 a 1024"},
      {{"--threads", "99999999999999999999"},
       "--threads \"99999999999999999999\": precisa de um número inteiro de 0 a 1024"},
      {{"--threads", std::string(100, '7')},
       "--threads \"" + std::string(40, '7') + "…\": precisa de um número inteiro de 0 a 1024"},
      {{"--threads", "4 "}, "--threads \"4 \": precisa de um número inteiro de 0 a 1024"},
      {{"--db-connections", "0"},
       "--db-connections \"0\": precisa de um número inteiro de 1 a 1024"},
      {{"--hash-threads", "1000"},
       "--hash-threads \"1000\": precisa de um número inteiro de 0 a 256"},
      {{"--hash-queue", "0"}, "--hash-queue \"0\": precisa de um número inteiro de 1 a 65536"},
      {{"--hash-queue", "100000"},
       "--hash-queue \"100000\": precisa de um número inteiro de 1 a 65536"},
      {{"--max-connections", "1e3"},
       "--max-connections \"1e3\": precisa de um número inteiro de 1 a 1048576"},
      {{"--max-connections", "2000000"},
       "--max-connections \"2000000\": precisa de um número inteiro de 1 a 1048576"},
      {{"--frame-timeout", ""},
       "--frame-timeout \"\": precisa de um número inteiro de pelo menos 1"},
      {{"--idle-timeout", "3000000000"},
       "--idle-timeout \"3000000000\": precisa de um número inteiro de 1 a 2147483647"},
      {{"--signin-login-interval-ms", "-1"},
       "--signin-login-interval-ms \"-1\": precisa de um número inteiro de pelo menos 0"},
      {{"--listen", "localhost:99999"},
       "--listen \"localhost:99999\": a porta precisa ser um número de 0 a 65535"},
      {{"--listen", "127.0.0.1:"},
       "--listen \"127.0.0.1:\": a porta precisa ser um número de 0 a 65535"},
      {{"--listen", "127.0.0.1:2017 # no comments here"},
       "--listen \"127.0.0.1:2017 # no comments here\": a porta precisa ser um número de 0 a "
       "65535"},
      {{"--listen", ":2017"}, "--listen \":2017\": precisa ser HOST:PORTA, [IPv6]:PORTA ou HOST"},
      {{"--listen", "[::1"}, "--listen \"[::1\": precisa ser HOST:PORTA, [IPv6]:PORTA ou HOST"},
      {{"--listen", "[::1]2017"},
       "--listen \"[::1]2017\": precisa ser HOST:PORTA, [IPv6]:PORTA ou HOST"},
      {{"--listen", "school server:2017"},
       "--listen \"school server:2017\": precisa ser HOST:PORTA, [IPv6]:PORTA ou HOST"},
      {{"--listen", "\x1b[2J:1"},
       "--listen \"\\x1b[2J:1\": precisa ser HOST:PORTA, [IPv6]:PORTA ou HOST"},
      {{"--tls-cert", "cert.pem"},
       "--tls-cert \"cert.pem\": o TLS precisa de um certificado e de uma chave"},
      {{"--tls-key", "key.pem"},
       "--tls-key \"key.pem\": o TLS precisa de um certificado e de uma chave"},
      // The file descriptors: 32 of the server's own and 3 for each of the
      // 3 database connections of 2 threads; 500 connections do not fit in 256.
      {{"--threads", "2", "--max-connections", "500"},
       "--max-connections \"500\": precisa de 541 descritores de arquivo com os 41 que o servidor "
       "reserva para si e para suas conexões ao banco de dados, e ele pode abrir 256: " +
           kAumente,
       256},
      {{"--threads", "2", "--max-connections", "216"},
       "--max-connections \"216\": precisa de 257 descritores de arquivo com os 41 que o servidor "
       "reserva para si e para suas conexões ao banco de dados, e ele pode abrir 256: " +
           kAumente,
       256},
      {{"--db-connections", "100"},
       "--db-connections \"100\": o servidor precisa de 332 descritores de arquivo para si e para "
       "suas conexões ao banco de dados, e pode abrir 256: " +
           kAumente,
       256},
      {{"--threads", "100"},
       "--threads \"100\": o servidor precisa de 335 descritores de arquivo para si e para suas "
       "conexões ao banco de dados, e pode abrir 256: " +
           kAumente,
       256},
  };
  test::TempDir pasta;
  const auto banco = (pasta.Path() / "school.db").string();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.motivo);
    auto argumentos = caso.argumentos;
    argumentos.insert(argumentos.begin(), {"--db", banco});
    EsperaRecusa(Serve(argumentos, caso.limiteArquivos), caso.motivo, pasta.Path(), 0);
  }
}

TEST(ValoresDoServe, SettingsFileValuesAreRefusedNamingTheFileAndLine) {
  const struct {
    std::string linhas;  // after the line "db = ..."
    std::string motivo;  // after "FILE:"
  } casos[] = {
      {"threads = 2147483647\n",
       "2: threads = \"2147483647\": precisa de um número inteiro de 0 a 1024"},
      {"max-connections = -5 # fewer\n",
       "2: max-connections = \"-5\": precisa de um número inteiro de 1 a 1048576"},
      {"hash-threads = many\n",
       "2: hash-threads = \"many\": precisa de um número inteiro de 0 a 256"},
      // A comment after a blank is cut; a '#' inside the value is not a comment.
      {"listen = 127.0.0.1:2017x # the loopback\n",
       "2: listen = \"127.0.0.1:2017x\": a porta precisa ser um número de 0 a 65535"},
      {"listen = 127.0.0.1:#2017\n",
       "2: listen = \"127.0.0.1:#2017\": a porta precisa ser um número de 0 a 65535"},
      {"listen = [::1]:70000\n",
       "2: listen = \"[::1]:70000\": a porta precisa ser um número de 0 a 65535"},
      // The file's last line of a name is the one it gives.
      {"threads = 4\n\nthreads = 0x10\n",
       "4: threads = \"0x10\": precisa de um número inteiro de 0 a 1024"},
      {"thread = 4\n", "2: configuração desconhecida \"thread\""},
      {"config = other.conf\n", "2: configuração desconhecida \"config\""},
      {"threads 4\n", "2: esperado \"nome = valor\""},
      {"tls-key = key.pem # no certificate\n",
       "2: tls-key = \"key.pem\": o TLS precisa de um certificado e de uma chave"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linhas);
    test::TempDir pasta;
    const auto arquivo = pasta.Path() / "rotulix-server.conf";
    std::ofstream(arquivo, std::ios::binary)
        << "db = " << (pasta.Path() / "school.db").string() << "\n"
        << caso.linhas;
    EsperaRecusa(Serve({"--config", arquivo.string()}), arquivo.string() + ":" + caso.motivo,
                 pasta.Path(), 1);
  }
}

// What the server serves: "listening on 127.0.0.1:PORT" on its first line,
// then a teacher signs in.
void EsperaQueServe(const std::vector<std::string>& argv) {
  TProcessoFilho servidor(argv);
  const auto linha = servidor.LeLinha();
  std::smatch porta;
  ASSERT_TRUE(std::regex_search(
      linha, porta, std::regex(R"(^rotulix-server: listening on 127\.0\.0\.1:(\d+)\n?$)")))
      << linha;
  TSocketCru cliente(static_cast<std::uint16_t>(std::stoi(porta[1])));
  cliente.Saudacao();
  const auto resposta = cliente.Entra(kAna.Login, kAna.Senha);
  EXPECT_EQ(resposta.at("out").at(0).at("value"), kAna.Nome) << resposta.dump();
  EXPECT_EQ(servidor.Termina(), 0);
}

TEST(ValoresDoServe, GoodFormsAreServed) {
  test::TempDir pasta;
  const auto banco = (pasta.Path() / "school.db").string();
  CriaEscolaDeTeste(banco);
  const auto arquivo = pasta.Path() / "rotulix-server.conf";
  // A byte-order mark, a name resolved, comments after the values.
  std::ofstream(arquivo, std::ios::binary) << "\xEF\xBB\xBF"
                                              "listen = localhost:0   # loopback only\r\n"
                                           << "db = " << banco << "\t# the school\r\n"
                                           << "threads = 2 # two\r\n";
  EsperaQueServe(Serve({"--config", arquivo.string()}));
  EsperaQueServe(Serve({"--db", banco, "--listen", "localhost:0"}));
  // The most connections that fit in 256 file descriptors with 2 threads.
  EsperaQueServe(Serve(
      {"--db", banco, "--listen", "127.0.0.1:0", "--threads", "2", "--max-connections", "215"},
      256));
}

}  // namespace
}  // namespace rotulix::test
