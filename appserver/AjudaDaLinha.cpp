/*
 * Turns the CLI11 command table into help text and usage errors, written to whatever stream the
 * caller passes. The help of a verb flows from its synopsis and description into sections, which
 * pick the matching options and lay each out as a label column followed by a description. Names,
 * value types and descriptions are read from the table, so a new option shows up without a change
 * here; the notes of the general help are fixed text. No state is kept between calls.
 */
#include "appserver/AjudaDaLinha.h"

#include <iomanip>

#include "appserver/LinhaDeComando.h"
#include "rotulix/Version.h"

namespace rotulix::appserver {
namespace {

// "-q, --quiet" or "--db DB" or "DB".
std::string Rotulo(const CLI::Option& opcao) {
  // A positional has no dashes and is shown by its bare name, so it leaves before the lists of
  // short and long names are joined.
  if (opcao.get_positional()) return opcao.get_name();
  std::string rotulo;
  for (const auto& curto : opcao.get_snames()) rotulo += "-" + curto + ", ";
  for (const auto& longo : opcao.get_lnames()) rotulo += "--" + longo + ", ";
  // Drops the ", " left by the last name: "-q, --quiet, " has 13 characters and becomes "-q,
  // --quiet" with 11. This needs at least one name, because the unsigned size would wrap around if
  // the label were empty.
  rotulo.resize(rotulo.size() - 2);
  // A flag expects no value, so its maximum is 0 and no type name follows it.
  if (opcao.get_expected_max() > 0 && !opcao.get_type_name().empty())
    rotulo += " " + opcao.get_type_name();
  return rotulo;
}

void Linha(const CLI::Option& opcao, std::ostream& saida) {
  const auto rotulo = Rotulo(opcao);
  saida << "  " << std::left << std::setw(34) << rotulo;
  // A label of 34 characters or more leaves no gap before the description, which then starts on
  // its own line behind 2 + 34 blanks. The width is set again because setw holds for one output
  // only, while left stays in force on the stream.
  if (rotulo.size() >= 34) saida << "\n  " << std::setw(34) << "";
  saida << opcao.get_description() << "\n";
}

void Secao(const CLI::App& verbo, bool posicionais, const char* titulo, std::ostream& saida) {
  const auto opcoes = verbo.get_options(
      [posicionais](const CLI::Option* opcao) { return opcao->get_positional() == posicionais; });
  // A verb without options of this kind gets no heading at all, rather than an empty section.
  if (opcoes.empty()) return;
  saida << "\n" << titulo << ":\n";
  for (const auto* opcao : opcoes) Linha(*opcao, saida);
}

}  // namespace

void AjudaDoPrograma(const CLI::App& programa, std::ostream& saida) {
  saida << "rotulix-server " << rotulix::kVersion
        << " - the Rotulix application server\n\nUsage:\n";
  // The empty filter makes CLI11 return every declared subcommand; without an argument it would
  // return the ones parsed from the command line.
  for (const auto* verbo : programa.get_subcommands({}))
    saida << "  rotulix-server " << UsoDoVerbo(verbo->get_name()) << "\n";
  saida << "  rotulix-server -h|--help | -V|--version\n"
           "\nEvery verb takes -h/--help (its options) and -q/--quiet (no progress or success "
           "lines).\n"
           "Exit codes: 0 success, 1 failure, 2 a command line refused.\n";
  saida << "\nDB is a SQLite file (the default) or a PostgreSQL URL, "
           "postgresql://USER@HOST:PORT/DB\n"
           "(libpq's form: ?sslmode=verify-full asks for TLS; keep passwords in ~/.pgpass).\n"
           "Every verb creates or upgrades the schema (serve only upgrades one of its own);\n"
           "copy moves a school between databases and refuses a target with rows unless "
           "--replace.\n";
  saida << "\nserve --config FILE reads \"name = value\" lines, one per option without its "
           "\"--\"\n(db, listen, tls-cert, ...); the options of the command line win over the "
           "file's.\n"
           "Passwords are read from --password-file, the ROTULIX_PASSWORD variable or the "
           "terminal,\n"
           "and must have at least 10 characters.\n"
           "serve defaults: at most 512 connections (32 per address group); a connection must sign "
           "in "
           "within\n"
           "60 s and is closed after 1800 s idle; a frame must arrive within 30 s; a login may "
           "fail 5\n"
           "sign-ins from an address group before it must wait there (1 s, doubling) and 20 "
           "before a 900 s\n"
           "lock-out of that group (a group 4x over all logins); a failing login is checked once "
           "a second.\n"
           "Failed sign-ins are logged to standard error (never the password), refused ones once "
           "a minute.\n";
}

void AjudaDoVerbo(const CLI::App& verbo, std::ostream& saida) {
  saida << "Usage: rotulix-server " << UsoDoVerbo(verbo.get_name()) << "\n\n"
        << verbo.get_description() << "\n";
  Secao(verbo, true, "Arguments", saida);
  Secao(verbo, false, "Options", saida);
}

void AvisoDeUso(const std::string& verbo, const std::string& motivo, std::ostream& saida) {
  // Without a recognised verb there is no synopsis to look up, so UsoDoVerbo is not called and the
  // general form is printed instead.
  if (verbo.empty()) {
    saida << "rotulix-server: " << motivo << "\nUsage: rotulix-server VERB [OPTIONS]\n"
          << "try 'rotulix-server --help'\n";
    return;
  }
  saida << "rotulix-server " << verbo << ": " << motivo << "\nUsage: rotulix-server "
        << UsoDoVerbo(verbo) << "\ntry 'rotulix-server " << verbo << " --help'\n";
}

}  // namespace rotulix::appserver
