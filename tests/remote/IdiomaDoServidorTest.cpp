/*
 * Runs the server program under two locales and checks that the same events are reported in the
 * matching language. The expected texts stand in kIdiomas, one row per locale, and both tests walk
 * that table with a new folder and database for each row. The first test starts short commands
 * through Servidor, which sets LANG for the child process, and reads their output and exit codes.
 * The second keeps a server running and signs in with the command-line client, so the text it
 * checks has travelled over the connection.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

// rotulix-server speaks one language per run: Brazilian Portuguese under a
// Portuguese locale, English otherwise; the texts it sends a client are in
// its own language.
namespace rotulix::test {
namespace {

// UsoErrado must begin the error output and Importou must be the whole output; the other texts are
// searched for anywhere in it.
struct TIdioma {
  const char* Lang;
  const char* UsoErrado;
  const char* LinhaDeOpcoesRuim;
  const char* LinhaDeImportacaoRuim;
  const char* Importou;
  const char* EntradaRecusada;
};

// Both rows describe the same events, down to file names and line numbers, so only the language
// differs. EntradaRecusada stops just before the waiting time, which varies.
const TIdioma kIdiomas[] = {
    {"pt_BR.UTF-8", "rotulix-server serve: --db DB é obrigatório\nuso: rotulix-server serve ",
     "rotulix-server.conf:1: esperado \"nome = valor\"",
     "professores.csv:3: id_professor não é um número: \"x\"",
     "Importados 1 professor(es), 0 turma(s), 0 disciplina(s) de turma, 0 matrícula(s).\n",
     "muitas tentativas de entrada sem sucesso; tente novamente em "},
    {"C.UTF-8", "rotulix-server serve: --db DB is required\nusage: rotulix-server serve ",
     "rotulix-server.conf:1: expected \"name = value\"",
     "professores.csv:3: id_professor is not a number: \"x\"",
     "Imported 1 teacher(s), 0 class(es), 0 class subject(s), 0 enrolment(s).\n",
     "too many unsuccessful sign-in attempts; try again in "},
};

// The argument list is taken by value, so putting the program's path in front does not change the
// caller's list.
TResultadoProcesso Servidor(const TIdioma& idioma, std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), ProgramaServidor().string());
  return Executa(argumentos, {{"LANG", idioma.Lang}});
}

TEST(IdiomaDoServidorTest, TheSameFailuresAndReportsComeInTheLanguageOfTheLocale) {
  for (const auto& idioma : kIdiomas) {
    SCOPED_TRACE(idioma.Lang);
    TempDir pasta;
    const auto banco = (pasta.Path() / "school.db").string();

    const auto uso = Servidor(idioma, {"serve"});
    // Wrong usage and a bad options file both end with 2; an import refused because of its data
    // ends with 1.
    EXPECT_EQ(uso.Codigo, 2);
    EXPECT_TRUE(uso.Erros.starts_with(idioma.UsoErrado)) << uso.Erros;

    const auto opcoes = pasta.Path() / "rotulix-server.conf";
    std::ofstream(opcoes) << "listen 127.0.0.1:0\n";
    const auto configurado = Servidor(idioma, {"serve", "--config", opcoes.string()});
    EXPECT_EQ(configurado.Codigo, 2);
    EXPECT_NE(configurado.Erros.find(idioma.LinhaDeOpcoesRuim), std::string::npos)
        << configurado.Erros;

    const auto csv = pasta.Path() / "professores.csv";
    std::ofstream(csv) << "id_professor,nome\n7,Ana\n";
    // Nothing has created the database yet, so this import also has to make it.
    const auto importou = Servidor(idioma, {"import", banco, "--teachers", csv.string()});
    EXPECT_EQ(importou.Codigo, 0) << importou.Erros;
    EXPECT_EQ(importou.Saida, idioma.Importou);

    std::ofstream(csv, std::ios::app) << "x,Bia\n";
    const auto linhaRuim = Servidor(idioma, {"import", banco, "--teachers", csv.string()});
    EXPECT_EQ(linhaRuim.Codigo, 1);
    EXPECT_NE(linhaRuim.Erros.find(idioma.LinhaDeImportacaoRuim), std::string::npos)
        << linhaRuim.Erros;
  }
}

// A sign-in refused after a wrong password, as rotulix-cli shows it: the
// reason is the server's, in the server's language. One failure locks the
// login out for long, so that the second attempt meets the lock-out however
// slowly it comes.
TEST(IdiomaDoServidorTest, ARefusedSignInReachesTheClientInTheServersLanguage) {
  for (const auto& idioma : kIdiomas) {
    SCOPED_TRACE(idioma.Lang);
    TempDir pasta;
    const auto banco = (pasta.Path() / "school.db").string();
    CriaEscolaDeTeste(banco);
    // LANG is set through env for the server alone. The client below is given no locale, so a
    // reason in the expected language must come from the server.
    TProcessoFilho servidor(
        {"/usr/bin/env", std::string("LANG=") + idioma.Lang, ProgramaServidor().string(), "serve",
         "--db", banco, "--listen", "127.0.0.1:0", "--signin-free-failures", "1",
         "--signin-lockout-failures", "1", "--signin-lockout-seconds", "900", "-q"});
    // Reading this line also makes the test wait until the server is listening, before the first
    // client starts.
    const auto escuta = servidor.LeLinha();
    const auto inicio = escuta.find("listening on ");
    ASSERT_NE(inicio, std::string::npos) << escuta;
    const auto endereco =
        escuta.substr(inicio + 13, escuta.find_first_of(" \n", inicio + 13) - inicio - 13);
    const std::vector<std::string> entrada{
        CliProgram().string(), "classes", "--server", endereco, "--user", kAna.Login};
    // This attempt is refused for its password and uses up the one failure allowed. The next, with
    // the same command, meets the lock-out.
    EXPECT_EQ(Executa(entrada, {{"ROTULIX_PASSWORD", "senha-errada"}}).Codigo, 1);
    const auto recusada = Executa(entrada, {{"ROTULIX_PASSWORD", "senha-errada"}});
    EXPECT_EQ(recusada.Codigo, 1);
    const auto motivo = recusada.Erros.find(idioma.EntradaRecusada);
    ASSERT_NE(motivo, std::string::npos) << recusada.Erros;
    // What follows the reason is the waiting time, for example "900 s". The exact number depends
    // on the time passed, so only a leading digit and the unit are checked.
    const std::string espera = recusada.Erros.substr(motivo + std::strlen(idioma.EntradaRecusada));
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(espera.front())) &&
                espera.find(" s") != std::string::npos)
        << recusada.Erros;
    EXPECT_EQ(servidor.Termina(), 0);
  }
}

}  // namespace
}  // namespace rotulix::test
