/*
 * Dispatches the command line to one verb and turns its outcome into an exit code. The first
 * argument is looked up in a table that pairs a usage text with the function to run, and the
 * remaining arguments go to that function. The same table feeds the help text and the usage line
 * shown after a bad argument, so a verb added there becomes runnable and documented at once. Verbs
 * report failure by throwing, and the exception's type chooses between the usage and the failure
 * code.
 */
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "appserver/Verbos.h"
#include "rotulix/Version.h"

namespace {

using namespace rotulix::appserver;

struct TVerbo {
  std::string Uso;
  std::function<int(const TArgs&)> Executa;
};

// Built on the first call and kept for the whole run, so separate calls return the same map and
// main may compare find() from one with end() from another. The map is ordered by name, which
// makes the help list add-user first and set-logo last.
const std::map<std::string, TVerbo>& Verbos() {
  static const std::map<std::string, TVerbo> verbos{
      {"serve",
       {"serve --db DB [--config FILE] [--listen HOST:PORT] [--threads N] [--db-connections N]\n"
        "        [--tls-cert CERT.pem --tls-key KEY.pem]\n"
        "        [--max-connections N] [--max-connections-per-address N] [--idle-timeout S]\n"
        "        [--signin-timeout S] [--frame-timeout S] [--hash-threads N] [--hash-queue N]\n"
        "        [--signin-free-failures N] [--signin-lockout-failures N] "
        "[--signin-lockout-seconds S]\n"
        "        [--signin-login-interval-ms MS]",
        VerboServe}},
      {"init-demo", {"init-demo DB", VerboInitDemo}},
      {"add-user",
       {"add-user DB LOGIN --name NAME (--teacher ID | --staff) [--password-file FILE]",
        VerboAddUser}},
      {"set-logo", {"set-logo DB FILE.jpg", VerboSetLogo}},
      {"import",
       {"import DB [--teachers FILE] [--classes FILE] [--subjects FILE] [--students FILE] "
        "[--encoding utf-8|windows-1252|utf-16]",
        VerboImport}},
      {"migrate", {"migrate --db DB", VerboMigrate}},
      {"copy", {"copy --from DB --to DB [--replace]", VerboCopy}},
  };
  return verbos;
}

void Ajuda(std::ostream& saida) {
  saida << "rotulix-server " << rotulix::kVersion
        << " - the Rotulix application server\n\nUsage:\n";
  for (const auto& [nome, verbo] : Verbos()) saida << "  rotulix-server " << verbo.Uso << "\n";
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

}  // namespace

int main(int argc, char** argv) {
  const TArgs args(argv + 1, argv + argc);
  // A missing verb is a usage error, so the help goes to standard error with code 2; help that was
  // asked for goes to standard output with code 0.
  if (args.empty()) {
    Ajuda(std::cerr);
    return kSaidaUso;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Ajuda(std::cout);
    return kSaidaOk;
  }
  if (args[0] == "--version") {
    std::cout << "rotulix-server " << rotulix::kVersion << "\n";
    return kSaidaOk;
  }
  const auto verbo = Verbos().find(args[0]);
  if (verbo == Verbos().end()) {
    std::cerr << "rotulix-server: unknown verb \"" << args[0] << "\" (try --help)\n";
    return kSaidaUso;
  }
  // The invalid_argument handler has to stay ahead of the one for std::exception, its base class,
  // or bad arguments would exit with 1 and show no usage line.
  try {
    return verbo->second.Executa(TArgs(args.begin() + 1, args.end()));
  } catch (const std::invalid_argument& erro) {
    std::cerr << "rotulix-server " << args[0] << ": " << erro.what() << "\nUsage: rotulix-server "
              << verbo->second.Uso << "\n";
    return kSaidaUso;
  } catch (const std::exception& erro) {
    std::cerr << "rotulix-server " << args[0] << ": " << erro.what() << "\n";
    return kSaidaFalha;
  }
}
