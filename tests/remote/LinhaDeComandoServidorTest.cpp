/*
 * Runs the real server program as a child process and checks what its command line prints, returns
 * and leaves on disk. The expected verbs and options come from the table
 * appserver::MontaLinhaDeComando() builds in this process, so the loops over it take in a new verb
 * without a change here. That table is compared with the program's help, with the text of the
 * manual page and, through fixed examples, with the completion script run in bash. Refusals share
 * one checker, which wants exit code 2 and an empty standard output. The last test starts the
 * server from a config file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "appserver/LinhaDeComando.h"
#include "platform/cmdline/CommandTable.h"
#include "rotulix/Version.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

std::vector<std::string> NomesDosVerbos() {
  const auto linha = appserver::MontaLinhaDeComando();
  std::vector<std::string> nomes;
  // The empty filter matters: it selects every subcommand of the table, while the call without an
  // argument gives only those found on a parsed command line, and nothing is parsed here. The
  // loops over the verbs would then pass without checking anything.
  for (const auto* verbo : linha->get_subcommands({})) nomes.push_back(verbo->get_name());
  return nomes;
}

// Callers give the verb and its arguments; the program's path goes in front as argv[0]. No
// variable is passed to the child, unlike in ServidorEmIngles, and the tests that expect the
// server's Portuguese wording come through here.
TResultadoProcesso Servidor(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), ProgramaServidor().string());
  return Executa(argumentos);
}

// The server under an English locale: the texts of the shared table tools
// (platform/cmdline), which the command-line programs share, are read in
// their English form.
TResultadoProcesso ServidorEmIngles(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), ProgramaServidor().string());
  return Executa(argumentos, {{"LANG", "C.UTF-8"}});
}

// What a refused command line must print: the reason first, then the
// verb's synopsis and where its help is; nothing on standard output.
void EsperaErroDeUso(const TResultadoProcesso& resultado, const std::string& verbo,
                     const std::string& motivo, bool emIngles = false) {
  // Only the two framing words change with the language. The caller passes the reason already in
  // the language the program was run in, and the synopsis is the same in both.
  const std::string uso = emIngles ? "usage" : "uso";
  const std::string veja = emIngles ? "try" : "veja";
  // Code 2 is kept for a command line that could not be accepted; a verb that started and failed,
  // such as an import with a bad row, ends with 1.
  EXPECT_EQ(resultado.Codigo, 2) << resultado.Erros;
  EXPECT_EQ(resultado.Saida, "");
  // The line break after the reason pins the whole first line, so nothing may come before the
  // reason or be added to it: for serve without a database it is exactly "rotulix-server serve:
  // --db DB é obrigatório".
  EXPECT_TRUE(resultado.Erros.starts_with("rotulix-server " + verbo + ": " + motivo + "\n"))
      << resultado.Erros;
  // The line breaks on both sides make the synopsis a line of its own, with no text before or
  // after it.
  EXPECT_NE(
      resultado.Erros.find("\n" + uso + ": rotulix-server " + appserver::UsoDoVerbo(verbo) + "\n"),
      std::string::npos)
      << resultado.Erros;
  EXPECT_NE(resultado.Erros.find(veja + " 'rotulix-server " + verbo + " --help'"),
            std::string::npos)
      << resultado.Erros;
}

TEST(LinhaDeComandoServidorTest, EveryVerbRefusesAnUnknownOptionAndHasItsHelp) {
  for (const auto& verbo : NomesDosVerbos()) {
    SCOPED_TRACE(verbo);
    EsperaErroDeUso(ServidorEmIngles({verbo, "--no-such-option"}), verbo,
                    "unknown option --no-such-option", true);
    for (const char* ajuda : {"-h", "--help"}) {
      const auto resultado = ServidorEmIngles({verbo, ajuda});
      EXPECT_EQ(resultado.Codigo, 0) << ajuda;
      EXPECT_EQ(resultado.Erros, "");
      EXPECT_TRUE(resultado.Saida.starts_with("usage: rotulix-server " +
                                              appserver::UsoDoVerbo(verbo) + "\n"))
          << resultado.Saida;
      // The help lists every option and positional of the verb's table.
      auto linha = appserver::MontaLinhaDeComando();
      for (const auto* opcao : linha->get_subcommand(verbo)->get_options()) {
        // A positional must stand after two spaces, as an entry of the list, because its bare name
        // also occurs in the synopsis above. The space after the name keeps a longer option from
        // passing for a shorter one: "--max-connections " is not found in
        // "--max-connections-per-address".
        EXPECT_NE(resultado.Saida.find((opcao->get_positional() ? "  " + opcao->get_name()
                                                                : opcao->get_name(false, false)) +
                                       " "),
                  std::string::npos)
            << opcao->get_name();
      }
    }
  }
}

TEST(LinhaDeComandoServidorTest, RefusedCommandLinesSayWhyInTheServersWords) {
  // The server's own reasons in Portuguese; those of the shared table tools
  // and of the shared text decoding in English (ServidorEmIngles).
  const struct {
    // The verb comes first: it is also the trace label and the name the error message must carry.
    std::vector<std::string> argumentos;
    // The text expected after "rotulix-server VERB: ", up to the end of that line.
    std::string motivo;
    // Chooses both the runner and the framing words, so a row whose reason comes from the shared
    // tools must set it.
    bool ingles = false;
  } casos[] = {
      {{"serve"}, "--db DB é obrigatório"},
      {{"serve", "--db", "x.db", "--threads", "-1"},
       "--threads \"-1\": precisa de um número inteiro de 0 a 1024"},
      {{"serve", "--db", "x.db", "--idle-timeout", "1s"},
       "--idle-timeout \"1s\": precisa de um número inteiro de pelo menos 1"},
      {{"serve", "--db"},
       "--db needs a value: the database: a SQLite file or a PostgreSQL URL (required)",
       true},
      {{"init-demo"}, "the argument DB is missing", true},
      {{"init-demo", "a.db", "b.db"}, "unexpected argument \"b.db\"", true},
      {{"add-user"}, "the argument DB is missing", true},
      {{"add-user", "x.db", "ana"}, "--name é obrigatório"},
      {{"add-user", "x.db", "ana", "--name", "Ana"},
       "informe --teacher ID ou --staff, um dos dois"},
      {{"add-user", "x.db", "ana", "--name", "Ana", "--staff", "--teacher", "1"},
       "informe --teacher ID ou --staff, um dos dois"},
      {{"add-user", "x.db", "ana", "--name", "Ana", "--teacher", "um"},
       "--teacher \"um\": precisa de um número inteiro de pelo menos 0"},
      {{"set-logo", "x.db"}, "the argument FILE.jpg is missing", true},
      {{"import", "x.db", "--teachers"}, "--teachers needs a value: the CSV of the teachers", true},
      {{"import", "x.db", "--encoding", "ebcdic"},
       "--encoding must be utf-8, windows-1252 or utf-16",
       true},
      {{"migrate"}, "--db is required", true},
      {{"copy", "--from", "a.db"}, "--to is required", true},
      {{"copy", "--from", "a.db", "--to", "a.db"}, "--from e --to indicam o mesmo banco de dados"},
      {{"copy", "--from", "a.db", "--to", "b.db", "--replace=no"},
       "--replace takes no value",
       true},
      {{"copy", "--from", "a.db", "--to", "b.db", "--bad=\x1b[2J"}, "unknown option --bad", true},
  };
  test::TempDir pasta;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.argumentos.front() + " " + caso.motivo);
    auto argumentos = caso.argumentos;
    for (auto& argumento : argumentos) {
      // Database names move into the temporary directory, so that a file made by mistake is seen
      // by the last check of the test. "x.db" becomes a path there, while the option "--db" is
      // left alone because it has no dot before "db".
      if (argumento.ends_with(".db")) argumento = (pasta.Path() / argumento).string();
    }
    auto motivo = caso.motivo;
    // One row quotes a database name in its reason, the surplus "b.db" of init-demo, and the
    // program prints the full path it was given. The reason is rebuilt as a whole, so another row
    // quoting a .db name needs its own handling here.
    if (motivo.find(".db") != std::string::npos)
      motivo = "unexpected argument \"" + (pasta.Path() / "b.db").string() + "\"";
    // The last row gives an unknown option a terminal escape sequence as its value. As the first
    // line is matched to its end, it may repeat the option's name but not the value.
    EsperaErroDeUso(caso.ingles ? ServidorEmIngles(argumentos) : Servidor(argumentos),
                    caso.argumentos.front(), motivo, caso.ingles);
  }
  // Nothing was created by a refused command line.
  EXPECT_TRUE(std::filesystem::is_empty(pasta.Path()));
}

TEST(LinhaDeComandoServidorTest, TheProgramHasItsVersionAndHelp) {
  for (const char* versao : {"-V", "--version"}) {
    const auto resultado = Servidor({versao});
    EXPECT_EQ(resultado.Codigo, 0);
    EXPECT_EQ(resultado.Saida, std::string("rotulix-server ") + rotulix::kVersion + "\n");
  }
  for (const char* ajuda : {"-h", "--help", "help"}) {
    const auto resultado = Servidor({ajuda});
    EXPECT_EQ(resultado.Codigo, 0) << ajuda;
    // The general help gives each verb's synopsis as an indented line, with the same text as the
    // verb's own help and errors.
    for (const auto& verbo : NomesDosVerbos())
      EXPECT_NE(resultado.Saida.find("  rotulix-server " + appserver::UsoDoVerbo(verbo) + "\n"),
                std::string::npos)
          << verbo;
  }
  // A call without arguments is an error, not a request for help: the list of verbs goes to
  // standard error and the code is 2.
  const auto nada = Servidor({});
  EXPECT_EQ(nada.Codigo, 2);
  EXPECT_NE(nada.Erros.find("rotulix-server init-demo DB"), std::string::npos) << nada.Erros;
  const auto estranho = Servidor({"frobnicate"});
  EXPECT_EQ(estranho.Codigo, 2);
  // EsperaErroDeUso does not fit here: there is no valid verb to name before the colon and none
  // whose synopsis could be shown.
  EXPECT_TRUE(estranho.Erros.starts_with("rotulix-server: verbo desconhecido \"frobnicate\"\n"))
      << estranho.Erros;
  EXPECT_NE(estranho.Erros.find("veja 'rotulix-server --help'"), std::string::npos);
}

// --quiet leaves out the reports; init-demo still shows the passwords,
// which are what it makes and are shown only once.
TEST(LinhaDeComandoServidorTest, QuietLeavesOutTheReports) {
  test::TempDir pasta;
  const auto banco = (pasta.Path() / "school.db").string();
  const auto demo = Servidor({"init-demo", "-q", banco});
  ASSERT_EQ(demo.Codigo, 0) << demo.Erros;
  // regex_match has to cover the entire output, so it may hold nothing but three user lines: two
  // spaces, a login, a password of at least 12 characters, a role and the rest of the line. A
  // heading or a closing report would fail it.
  const std::regex usuarios(R"((  \S+ +\S{12,} +(equipe|professor)[^\n]*\n){3})");
  EXPECT_TRUE(std::regex_match(demo.Saida, usuarios)) << demo.Saida;

  const auto csv = pasta.Path() / "professores.csv";
  // The byte E9 is "é" in Windows-1252 and is not valid UTF-8 here. Such an import notes the
  // encoding on standard error, so this file also shows that the quiet option silences that note.
  // The unnamed stream closes at the end of the statement, before the server reads the file.
  std::ofstream(csv, std::ios::binary) << "id_professor;nome\r\n90;Jos\xE9\r\n";
  const struct {
    std::vector<std::string> argumentos;
    // What the same command must report when it is not told to be quiet.
    std::string relato;
  } casos[] = {
      {{"import", banco, "--teachers", csv.string()}, "Importados 1 professor(es)"},
      {{"migrate", "--db", banco}, "O esquema já está na versão"},
      {{"copy", "--from", banco, "--to", (pasta.Path() / "copia.db").string()}, "Copiado para"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.argumentos.front());
    for (const char* quieto : {"-q", "--quiet"}) {
      auto argumentos = caso.argumentos;
      argumentos.emplace_back(quieto);
      // Each command runs three times: with -q, with --quiet and with neither. From the second run
      // on the destination of copy exists, so --replace is given every time.
      if (caso.argumentos.front() == "copy") argumentos.emplace_back("--replace");
      const auto resultado = Servidor(argumentos);
      EXPECT_EQ(resultado.Codigo, 0) << resultado.Erros;
      EXPECT_EQ(resultado.Saida, "");
      EXPECT_EQ(resultado.Erros, "");
    }
    auto argumentos = caso.argumentos;
    if (caso.argumentos.front() == "copy") argumentos.emplace_back("--replace");
    // The talking run is the control: without it, a verb that never reports anything would pass
    // the checks for silence. For import it also shows that loading the same teacher again is
    // accepted and still reported as 1.
    const auto falante = Servidor(argumentos);
    EXPECT_EQ(falante.Codigo, 0) << falante.Erros;
    EXPECT_NE(falante.Saida.find(caso.relato), std::string::npos) << falante.Saida;
  }
}

// The manual page, as text: roff's escapes of dashes and fonts undone.
std::string PaginaDoManual() {
  // A page that cannot be opened leaves the text empty, which the calling test checks before it
  // goes on.
  std::ifstream arquivo(ROTULIX_SERVER_MAN_PAGE);
  std::string texto{std::istreambuf_iterator<char>(arquivo), {}};
  // After both replacements "\fB\-\-db\fR" reads "--db", the form in which the table names the
  // option.
  texto = std::regex_replace(texto, std::regex(R"(\\-)"), "-");
  return std::regex_replace(texto, std::regex(R"(\\f[BIRP])"), "");
}

// The options each ".SS" subsection of the page's OPTIONS section names.
std::map<std::string, std::set<std::string>> OpcoesDoManual(const std::string& pagina) {
  const auto inicio = pagina.find("\n.SH OPTIONS\n");
  // The search starts one character later so that it does not find the OPTIONS heading itself. If
  // no section follows, fim is npos and substr runs to the end of the page. Without an OPTIONS
  // heading substr throws, which fails the test.
  const auto fim = pagina.find("\n.SH ", inicio + 1);
  const std::string secao = pagina.substr(inicio, fim - inicio);
  std::map<std::string, std::set<std::string>> opcoes;
  std::string atual;
  std::istringstream linhas(secao);
  // The dash must come at the start of the line or after a space, a quote, a parenthesis or a bar,
  // so the "-server" of "rotulix-server" is no option. A letter must follow the dashes, which
  // leaves out a number such as "-1".
  const std::regex opcao(R"((^|[\s"(|])(--?[A-Za-z][A-Za-z-]*))");
  for (std::string linha; std::getline(linhas, linha);) {
    if (linha.starts_with(".SS ")) {
      atual = linha.substr(4);
      // Makes the entry even if no option follows, as the expected map also has one for a verb
      // with no options of its own.
      opcoes[atual];
      continue;
    }
    // Text before the first subsection belongs to no verb and is not counted.
    if (atual.empty()) continue;
    // Options named in running text count too, so a subsection that mentions an option of another
    // verb makes the comparison fail.
    for (std::sregex_iterator i(linha.begin(), linha.end(), opcao), e; i != e; ++i)
      opcoes[atual].insert((*i)[2]);
  }
  return opcoes;
}

std::set<std::string> Nomes(const platform::cmdline::TableCommand& comando, bool posicionais) {
  std::set<std::string> nomes;
  // All the names of an entry go in, so the page has to give the short form as well as the long
  // one.
  for (const auto& entrada : comando.entries)
    if (entrada.positional == posicionais) nomes.insert(entrada.names.begin(), entrada.names.end());
  return nomes;
}

// Every option of the table, as the shared walk sees it (options kept out
// of sight, such as --completion, left out), is described under its verb
// in the manual page, and the page describes no option the verb lacks. The
// options every verb has are described once, under "Every verb"; the
// program's own under "rotulix-server".
TEST(LinhaDeComandoServidorTest, TheManualPageDescribesEveryOptionUnderItsVerb) {
  const auto pagina = PaginaDoManual();
  ASSERT_FALSE(pagina.empty()) << ROTULIX_SERVER_MAN_PAGE;
  const auto doManual = OpcoesDoManual(pagina);
  const auto linha = appserver::MontaLinhaDeComando();
  const auto tabela = platform::cmdline::WalkTable(*linha);
  // The walk gives the program itself first and the verbs after it. The parentheses are needed:
  // with braces the vector would hold the two iterators instead of the commands.
  const std::vector verbos(tabela.begin() + 1, tabela.end());

  std::map<std::string, int> emQuantos;
  // Nomes returns a set, so a verb adds at most 1 to a name, and only a name that all verbs have
  // reaches the number of verbs. --db belongs to serve and migrate but not to copy, so it stays
  // under the verbs that take it.
  for (const auto& verbo : verbos)
    for (const auto& nome : Nomes(verbo, false)) ++emQuantos[nome];
  std::set<std::string> comuns;
  for (const auto& [nome, quantos] : emQuantos)
    if (quantos == static_cast<int>(verbos.size())) comuns.insert(nome);

  std::map<std::string, std::set<std::string>> daTabela;
  daTabela["Every verb"] = comuns;
  daTabela["rotulix-server"] = Nomes(tabela.front(), false);
  for (const auto& verbo : verbos) {
    auto& opcoes = daTabela[verbo.name];
    for (const auto& nome : Nomes(verbo, false))
      if (!comuns.contains(nome)) opcoes.insert(nome);
  }
  // One comparison covers the headings too: a verb without its subsection, or a subsection for no
  // verb, fails like a missing option.
  EXPECT_EQ(doManual, daTabela);

  // Each verb's positionals appear in its synopsis.
  for (const auto& verbo : verbos) {
    // In the page a synopsis is a ".B" line with the verb, followed by an ".I" line with its
    // arguments. The dots of a name are escaped, so that "FILE.jpg" matches only a real dot.
    for (const auto& nome : Nomes(verbo, true)) {
      EXPECT_TRUE(std::regex_search(
          pagina, std::regex("\\.B rotulix-server " + verbo.name + "\\n\\.I[^\\n]*" +
                             std::regex_replace(nome, std::regex(R"(\.)"), "\\.") + "(\\s|$)")))
          << verbo.name << " " << nome;
    }
  }
}

// What the bash completion script the server writes offers for a command
// line whose last word is being completed, run by a real bash.
std::set<std::string> OfertasDoBash(const std::string& script,
                                    const std::vector<std::string>& palavras) {
  std::string lista;
  for (const auto& palavra : palavras) lista += " " + test::ShellQuote(palavra);
  // Sets what bash itself sets before it calls a completion function: the words and the index of
  // the one being completed, which is 1 for {"rotulix-server", "i"}. The list must not be empty,
  // or the index would wrap around. The words are quoted once for this program, and the program
  // again for the shell that starts bash.
  const std::string programa = "source " + test::ShellQuote(script) + "; COMP_WORDS=(" + lista +
                               "); COMP_CWORD=" + std::to_string(palavras.size() - 1) +
                               "; _rotulix_server; printf '%s\\n' \"${COMPREPLY[@]}\"";
  const auto resultado = test::RunCommand("bash --norc -c " + test::ShellQuote(programa));
  EXPECT_EQ(resultado.exitCode, 0);
  std::set<std::string> ofertas;
  std::istringstream linhas(resultado.output);
  // With nothing to offer, printf still writes one empty line; skipping it lets "no offers"
  // compare equal to an empty set.
  for (std::string linha; std::getline(linhas, linha);)
    if (!linha.empty()) ofertas.insert(linha);
  return ofertas;
}

TEST(LinhaDeComandoServidorTest, TheCompletionScriptsOfferVerbsOptionsAndFiles) {
  test::TempDir pasta;
  const auto bash = Servidor({"--completion", "bash"});
  ASSERT_EQ(bash.Codigo, 0) << bash.Erros;
  const auto script = (pasta.Path() / "rotulix-server.bash").string();
  std::ofstream(script) << bash.Saida;
  std::filesystem::create_directories(pasta.Path() / "f" / "sub");
  std::ofstream(pasta.Path() / "f" / "logo.jpg") << "x";
  // The empty last part makes the path end in a separator, so the completion lists what is inside
  // "f" instead of completing its name. The script itself lies outside "f" and so is not among the
  // offers.
  const std::string prefixo = (pasta.Path() / "f" / "").string();
  const struct {
    std::vector<std::string> palavras;
    std::set<std::string> ofertas;
  } casos[] = {
      {{"rotulix-server", "i"}, {"init-demo", "import"}},
      {{"rotulix-server", "copy", "--"}, {"--help", "--quiet", "--from", "--to", "--replace"}},
      {{"rotulix-server", "serve", "--signin-l"},
       {"--signin-lockout-failures", "--signin-lockout-seconds", "--signin-login-interval-ms"}},
      {{"rotulix-server", "serve", "--tls-cert", prefixo}, {prefixo + "logo.jpg", prefixo + "sub"}},
      {{"rotulix-server", "set-logo", prefixo}, {prefixo + "logo.jpg", prefixo + "sub"}},
      {{"rotulix-server", "serve", "--listen", ""}, {}},
      // --completion is for the build, not offered.
      {{"rotulix-server", "--c"}, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.palavras.back());
    EXPECT_EQ(OfertasDoBash(script, caso.palavras), caso.ofertas);
  }
  const auto zsh = Servidor({"--completion", "zsh"});
  ASSERT_EQ(zsh.Codigo, 0) << zsh.Erros;
  // zsh's completion system finds the command a script serves from this tag in its first line. The
  // zsh script is not run here.
  EXPECT_TRUE(zsh.Saida.starts_with("#compdef rotulix-server\n"));
  EXPECT_EQ(Servidor({"--completion", "fish"}).Codigo, 2);
}

// A value of the --config file counts unless the command line gives the
// option: a bad value in the file is overridden by the command line, and
// the file's last value of a name is the one it gives.
TEST(LinhaDeComandoServidorTest, TheCommandLineWinsOverTheConfigFile) {
  test::TempDir pasta;
  const auto banco = pasta.Path() / "school.db";
  ASSERT_EQ(Servidor({"init-demo", banco.string()}).Codigo, 0);
  const auto arquivo = pasta.Path() / "rotulix-server.conf";
  std::ofstream(arquivo) << "db = " << banco.string() << "\nlisten = 127.0.0.1:0\n"
                         << "idle-timeout = 0\nthreads = 1\nthreads = x\n";
  const auto recusa = Servidor({"serve", "--config", arquivo.string(), "--idle-timeout", "5"});
  EsperaErroDeUso(recusa, "serve",
                  arquivo.string() + ":5: threads = \"x\": precisa de um número inteiro de 0 a 1024");

  // Now both bad values are overridden and the server starts, with its database and address taken
  // from the file. Port 0 lets the system pick a free one, and -q does not suppress the line that
  // announces it.
  TProcessoFilho servidor({ProgramaServidor().string(), "serve", "--config", arquivo.string(),
                           "--idle-timeout", "5", "--threads=2", "-q"});
  EXPECT_NE(servidor.LeLinha().find("listening on 127.0.0.1:"), std::string::npos);
  EXPECT_EQ(servidor.Termina(), 0);
}

}  // namespace
}  // namespace rotulix::test
