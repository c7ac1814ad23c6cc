/*
 * Writes the program-wide help in the user's language: a title with the version, one synopsis line
 * for each declared verb, then blocks of fixed notes. Prose goes through the translation lookup,
 * while the command syntax written here does not, since it must be typed exactly as shown. The
 * verbs come from the CLI11 table, but the notes are plain text and follow no setting.
 */
#include "appserver/AjudaDoPrograma.h"

#include "appserver/LinhaDeComando.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "rotulix/Version.h"

namespace rotulix::appserver {

void AjudaDoPrograma(const CLI::App& programa, std::ostream& saida) {
  // The numbered placeholders let a translation move the program name and the version to wherever
  // its grammar wants them.
  saida << platform::FormatText(_("{0} {1} - the Rotulix application server"), "rotulix-server",
                                rotulix::kVersion)
        << "\n\n"
        << _("Usage:") << "\n";
  for (const auto* verbo : programa.get_subcommands({}))
    saida << "  rotulix-server " << UsoDoVerbo(verbo->get_name()) << "\n";
  saida << "  rotulix-server -h|--help | -V|--version\n\n";
  // The adjacent literals join into one string, so the whole paragraph is a single message to
  // translate, and changing a word in it changes the message that is looked up.
  saida << _(
      "Every verb takes -h/--help (its options) and -q/--quiet (no progress or success "
      "lines).\n"
      "Exit codes: 0 success, 1 failure, 2 a command line refused.\n");
  saida << "\n"
        << _("DB is a SQLite file (the default) or a PostgreSQL URL, "
             "postgresql://USER@HOST:PORT/DB\n"
             "(libpq's form: ?sslmode=verify-full asks for TLS; keep passwords in ~/.pgpass).\n"
             "Every verb creates or upgrades the schema (serve only upgrades one of its own);\n"
             "copy moves a school between databases and refuses a target with rows unless "
             "--replace.\n");
  // The limits in this text are typed by hand and not taken from the code that applies them, so a
  // changed default has to be edited here as well.
  saida
      << "\n"
      << _("serve --config FILE reads \"name = value\" lines, one per option without its "
           "\"--\"\n(db, listen, tls-cert, ...); the options of the command line win over the "
           "file's.\n"
           "Passwords are read from --password-file, the ROTULIX_PASSWORD variable or the "
           "terminal,\n"
           "and must have at least 10 characters.\n"
           "serve defaults: at most 512 connections (256 per address group); a connection must "
           "sign in within\n"
           "60 s and is closed after 1800 s idle; a frame must arrive within 30 s; a login may "
           "fail 5\n"
           "sign-ins from an address group before it must wait there (1 s, doubling) and 20 "
           "before a 900 s\n"
           "lock-out of that group (a group 4x over all logins is slowed down for the logins that "
           "never\n"
           "signed in from it); a login under attack is checked once a second.\n"
           "Failed sign-ins are logged to standard error (never the password), refused ones once "
           "a minute.\n");
}

}  // namespace rotulix::appserver
