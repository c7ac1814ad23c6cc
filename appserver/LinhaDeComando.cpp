/*
 * Builds the CLI11 command tree from one table of verbs and hands out each verb's synopsis from
 * the same table. MontaLinhaDeComando sets the program-wide rules, then adds a subcommand per
 * table row; OpcoesDoVerbo picks that verb's options by its name. The options and the synopsis are
 * written separately, so a change to one has to be made in the other by hand. The parser checks
 * little beyond the required arguments: the meaning of the values is left to whoever reads the
 * result.
 */
#include "appserver/LinhaDeComando.h"

#include <array>
#include <string_view>

#include "platform/text/Translation.h"
#include "rotulix/Version.h"

namespace rotulix::appserver {
namespace {

// One verb: the name typed, the line shown in the help and the synopsis. The views and the pointer
// refer to string literals, which outlive every use.
struct TVerboDaTabela {
  std::string_view Nome;
  const char* Descricao;  // marked for the catalogue, translated when the table is made
  std::string_view Uso;
};

// The order here is the order in which the subcommands are added. A new verb needs a row here and
// a branch in OpcoesDoVerbo. The synopses are not marked for translation, only the descriptions
// are.
constexpr std::array kVerbos{
    TVerboDaTabela{
        "serve", N_("Serve the school of DB to rotulix and rotulix-cli."),
        "serve --db DB [--config FILE] [--listen HOST:PORT] [--threads N] [--db-connections N]\n"
        "        [--db-statement-timeout-ms MS]\n"
        "        [--tls-cert CERT.pem --tls-key KEY.pem]\n"
        "        [--max-connections N] [--max-connections-per-address N] [--idle-timeout S]\n"
        "        [--signin-timeout S] [--frame-timeout S] [--hash-threads N] [--hash-queue N]\n"
        "        [--signin-free-failures N] [--signin-lockout-failures N] "
        "[--signin-lockout-seconds S]\n"
        "        [--signin-login-interval-ms MS] [--trusted-proxy ADDR[/BITS]]..."},
    TVerboDaTabela{"init-demo",
                   N_("Make a demo school in a new DB and print its users' passwords, once."),
                   "init-demo DB"},
    TVerboDaTabela{"add-user", N_("Add a user: a teacher, who sees that teacher's classes, or staff."),
                   "add-user DB LOGIN --name NAME (--teacher ID | --staff) [--password-file FILE]"},
    TVerboDaTabela{"set-logo", N_("Store the JPEG picture printed on every label."),
                   "set-logo DB FILE.jpg"},
    TVerboDaTabela{"import",
                   N_("Load teachers, classes, subjects and students from CSV files with a header "
                   "line."),
                   "import DB [--teachers FILE] [--classes FILE] [--subjects FILE] [--students "
                   "FILE] [--encoding utf-8|windows-1252|utf-16]"},
    TVerboDaTabela{"migrate", N_("Create the schema of DB, or upgrade an older one keeping every row."),
                   "migrate --db DB"},
    TVerboDaTabela{"copy", N_("Copy a school from one database to another and check the counts."),
                   "copy --from DB --to DB [--replace]"},
};

// An option that takes one value, shown as `valor` in the help.
CLI::Option* ComValor(CLI::App& verbo, const std::string& nome, const std::string& valor,
                      const std::string& ajuda) {
  // ajuda must stay const: CLI11 takes a const string here as the description, but would bind a
  // non-const one as the variable that receives the value.
  return verbo.add_option(nome, ajuda)->type_name(valor);
}

// nome may list a short and a long form separated by a comma, as "-q,--quiet" does.
CLI::Option* Marca(CLI::App& verbo, const std::string& nome, const std::string& ajuda) {
  // "--replace=no" would count as given: a flag takes no value at all.
  return verbo.add_flag(nome)->description(ajuda)->disable_flag_override();
}

// A name without leading dashes is what makes CLI11 treat it as a positional. Positionals are
// filled in the order they are added, so the order of the calls is part of the command's syntax.
CLI::Option* Posicional(CLI::App& verbo, const std::string& nome, const std::string& ajuda) {
  // The type is the name, which says what the value is ("FILE.jpg" a file)
  // to the completion scripts.
  return verbo.add_option(nome, ajuda)->type_name(nome)->required();
}

// The defaults in brackets are only help text and set nothing. They have to follow the real ones
// by hand: the 5, 20, 900 and 1000 of the sign-in options are those of TPoliticaEntradas, where
// 900 is written 15 * 60.
void OpcoesServe(CLI::App& v) {
  // configurable(false) is CLI11's mark for an option that a settings file may not set, so one
  // file cannot name another.
  ComValor(v, "--config", "FILE",
           _("read \"name = value\" lines, one per option without its \"--\"; the command line wins"))
      ->configurable(false);
  // Not marked required() as migrate's --db is, so a command line that leaves the database to the
  // settings file still parses.
  ComValor(v, "--db", "DB", _("the database: a SQLite file or a PostgreSQL URL (required)"));
  ComValor(v, "--listen", "HOST:PORT",
           _("where to listen (127.0.0.1:2017; port 0 takes a free port)"));
  ComValor(v, "--threads", "N", _("threads serving the connections (0: one per processor)"));
  ComValor(v, "--db-connections", "N", _("connections to a PostgreSQL database"));
  ComValor(v, "--db-statement-timeout-ms", "MS",
           _("milliseconds a PostgreSQL statement may take before the request is answered busy "
             "(5000)"));
  ComValor(v, "--tls-cert", "CERT.pem", _("speak TLS with this certificate chain"));
  ComValor(v, "--tls-key", "KEY.pem", _("and this private key"));
  ComValor(v, "--max-connections", "N", _("connections at once (512)"));
  ComValor(v, "--max-connections-per-address", "N", _("connections from one address group (256)"));
  ComValor(v, "--idle-timeout", "S", _("seconds a signed-in connection may stay idle (1800)"));
  ComValor(v, "--signin-timeout", "S", _("seconds a new connection may take to sign in (60)"));
  ComValor(v, "--frame-timeout", "S", _("seconds a frame may take to arrive (30)"));
  ComValor(v, "--hash-threads", "N", _("threads hashing passwords (0: half the processors)"));
  ComValor(v, "--hash-queue", "N", _("sign-ins that may wait for a hash (512)"));
  ComValor(v, "--signin-free-failures", "N",
           _("wrong passwords of a login from an address group before it must wait (5)"));
  ComValor(v, "--signin-lockout-failures", "N",
           _("wrong passwords before that group is locked out of the login (20)"));
  ComValor(v, "--signin-lockout-seconds", "S", _("seconds of that lock-out (900)"));
  ComValor(v, "--signin-login-interval-ms", "MS",
           _("least milliseconds between two checks of a login others are guessing (1000)"));
  // Repeatable: every value counts (a settings file gives one comma list).
  ComValor(v, "--trusted-proxy", "ADDR[/BITS]",
           _("a load balancer whose connections start with a PROXY protocol header naming the "
             "client (repeatable; a comma list in the settings file)"))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// DB comes before LOGIN because "add-user DB LOGIN" is read in that order. These calls do not
// enforce that --name is required or that --teacher and --staff exclude each other, so code that
// reads the result cannot take either for granted.
void OpcoesAddUser(CLI::App& v) {
  Posicional(v, "DB", _("the database: a SQLite file or a PostgreSQL URL"));
  Posicional(v, "LOGIN", _("the name the user signs in with"));
  ComValor(v, "--name", "NAME", _("the user's name (required)"));
  ComValor(v, "--teacher", "ID", _("the user is the teacher with this ID"));
  Marca(v, "--staff", _("the user is staff and sees every class"));
  ComValor(v, "--password-file", "FILE",
           _("read the password from FILE (else ROTULIX_PASSWORD, else the terminal)"));
}

// Each file is optional to the parser, and so is having one at all. The list of encodings is only
// the type name shown in the help; the value is not compared with it here.
void OpcoesImport(CLI::App& v) {
  Posicional(v, "DB", _("the database: a SQLite file or a PostgreSQL URL"));
  ComValor(v, "--teachers", "FILE", _("the CSV of the teachers"));
  ComValor(v, "--classes", "FILE", _("the CSV of the classes"));
  ComValor(v, "--subjects", "FILE", _("the CSV of the subjects of each class"));
  ComValor(v, "--students", "FILE", _("the CSV of the students of each class"));
  ComValor(v, "--encoding", "utf-8|windows-1252|utf-16",
           _("the files' encoding (detected when not given)"));
}

// Matches the name that the subcommand got from kVerbos. A verb without a branch here would still
// parse, but with no more than --help and --quiet.
void OpcoesDoVerbo(CLI::App& v) {
  const auto& nome = v.get_name();
  if (nome == "serve") {
    OpcoesServe(v);
  } else if (nome == "init-demo") {
    Posicional(v, "DB", _("the new database: a SQLite file or an empty PostgreSQL database"));
  } else if (nome == "add-user") {
    OpcoesAddUser(v);
  } else if (nome == "set-logo") {
    Posicional(v, "DB", _("the database: a SQLite file or a PostgreSQL URL"));
    Posicional(v, "FILE.jpg", _("the JPEG picture"));
  } else if (nome == "import") {
    OpcoesImport(v);
  } else if (nome == "migrate") {
    // required() makes the parse itself fail when the option is missing.
    ComValor(v, "--db", "DB", _("the database: a SQLite file or a PostgreSQL URL"))->required();
  } else if (nome == "copy") {
    ComValor(v, "--from", "DB", _("the database copied"))->required();
    ComValor(v, "--to", "DB", _("the database it goes to"))->required();
    Marca(v, "--replace", _("replace the rows the target holds"));
  }
}

}  // namespace

// The order matters: CLI11 copies the option defaults into each option as it is added and into
// each subcommand as it is created, so setting them later would miss those already made. With
// TakeLast, "--threads 2 --threads 4" gives 4.
std::unique_ptr<CLI::App> MontaLinhaDeComando() {
  auto programa = std::make_unique<CLI::App>(_("the Rotulix application server"), "rotulix-server");
  // A repeated option keeps its last value, so that the command line wins
  // over what comes before it.
  programa->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // What the table does not know is said in the server's own words
  // (platform/cmdline/UsageErrorText.h).
  programa->allow_extras();
  // No verb at all is accepted too, so that --completion can be given alone; two verbs are an
  // error.
  programa->require_subcommand(0, 1);
  programa->set_help_flag("-h,--help", _("print this help and exit"));
  programa->set_version_flag("-V,--version", std::string("rotulix-server ") + rotulix::kVersion,
                             _("print the version and exit"));
  // The build writes the completion scripts with it (packaging/).
  const std::string completar = _("print a shell completion script");
  // completar is const for the same reason as ajuda in ComValor. The empty group keeps the option
  // out of the printed help.
  programa->add_option("--completion", completar)
      ->type_name("SHELL")
      ->group("");
  // The descriptions are translated at this point, so the language has to be set before this
  // function is called.
  for (const auto& verbo : kVerbos) {
    auto* sub = programa->add_subcommand(std::string(verbo.Nome), _(verbo.Descricao));
    sub->allow_extras();
    sub->set_help_flag("-h,--help", _("print this help and exit"));
    Marca(*sub, "-q,--quiet", _("print no progress or success lines"))->configurable(false);
    OpcoesDoVerbo(*sub);
  }
  return programa;
}

// The name must match exactly, case included. The text keeps the table's line breaks and
// indentation, as in the synopsis of serve.
std::string UsoDoVerbo(const std::string& verbo) {
  for (const auto& linha : kVerbos) {
    if (linha.Nome == verbo) return std::string(linha.Uso);
  }
  return {};
}

}  // namespace rotulix::appserver
