/*
 * Runs rotulix-server's command line from parsing to exit code. main parses the arguments, answers
 * help and version requests, refuses what the parser rejects or leaves over, and hands the verb to
 * Executa, which finds its function in the table and turns exceptions into exit codes. Refusals go
 * through Recusa, which writes the usage to the error stream and returns kSaidaUso; failures of a
 * verb's work return kSaidaFalha.
 */
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "appserver/AjudaDoPrograma.h"
#include "appserver/LinhaDeComando.h"
#include "appserver/Verbos.h"
#include "platform/cmdline/CommandHelp.h"
#include "platform/cmdline/ShellCompletion.h"
#include "platform/cmdline/UsageErrorText.h"
#include "platform/cmdline/UsageFailure.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace {

using namespace rotulix::appserver;
namespace cmdline = rotulix::platform::cmdline;

constexpr const char* kPrograma = "rotulix-server";

// The keys must match the subcommand names of the parser's table, since Executa looks verbs up by
// get_name().
const std::map<std::string, int (*)(CLI::App&)>& Verbos() {
  static const std::map<std::string, int (*)(CLI::App&)> verbos{
      {"serve", VerboServe},      {"init-demo", VerboInitDemo}, {"add-user", VerboAddUser},
      {"set-logo", VerboSetLogo}, {"import", VerboImport},      {"migrate", VerboMigrate},
      {"copy", VerboCopy},
  };
  return verbos;
}

// The verb the parser reached, or nothing before one.
CLI::App* VerboDado(CLI::App& programa) {
  const auto dados = programa.get_subcommands();
  return dados.empty() ? nullptr : dados.front();
}

// A refused command line; `verbo` is empty when none was recognised.
int Recusa(const std::string& verbo, const std::string& motivo) {
  cmdline::WriteUsageFailure(kPrograma, verbo, verbo.empty() ? "VERB [OPTIONS]" : UsoDoVerbo(verbo),
                             motivo, std::cerr);
  return kSaidaUso;
}

// What the program was given that is no verb of it: an unknown option or verb.
std::optional<int> RecusaOQueSobra(const CLI::App& programa) {
  const auto sobras = programa.remaining();
  if (sobras.empty()) return std::nullopt;
  if (sobras.front().starts_with("-")) return Recusa("", *cmdline::UnexpectedArgumentText(programa));
  // Repeats at most 40 bytes of the unknown word, so a long argument cannot flood the message.
  return Recusa("", rotulix::platform::FormatText(_("unknown verb \"{0}\""),
                                                  sobras.front().substr(0, 40)));
}

// The arguments given after the verb's name.
std::vector<std::string> ArgumentosDoVerbo(int argc, char** argv, const std::string& verbo) {
  // Starts at 1 to skip the program's name and stops at the first match: for "rotulix-server copy
  // --from a" the result is "--from" and "a".
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == verbo) return {argv + i + 1, argv + argc};
  }
  return {};
}

int RecusaDoParser(const CLI::ParseError& erro, CLI::App& programa, int argc, char** argv) {
  // With no verb reached, leftovers are named before the parser's own complaint, as an unknown
  // verb explains more than a missing one.
  auto* verbo = VerboDado(programa);
  if (verbo == nullptr) {
    if (const auto recusa = RecusaOQueSobra(programa)) return *recusa;
    return Recusa("", cmdline::UsageErrorText(erro, programa, {argv + 1, argv + argc}));
  }
  // What the verb does not know is named first, before what it lacks.
  if (const auto sobra = cmdline::UnexpectedArgumentText(*verbo)) {
    return Recusa(verbo->get_name(), *sobra);
  }
  return Recusa(verbo->get_name(),
                cmdline::UsageErrorText(erro, *verbo, ArgumentosDoVerbo(argc, argv, verbo->get_name())));
}

// A command line without a verb: a completion script, else the help as a
// refused command line.
int SemVerbo(const CLI::App& programa) {
  const auto* completar = programa.get_option("--completion");
  if (completar->count() == 0) {
    AjudaDoPrograma(programa, std::cerr);
    return kSaidaUso;
  }
  // count() was not zero above, so back() has an element; the last value given wins.
  const std::string shell = completar->results().back();
  if (shell == "bash") {
    cmdline::WriteBashCompletion(programa, kPrograma, std::cout);
  } else if (shell == "zsh") {
    cmdline::WriteZshCompletion(programa, kPrograma, std::cout);
  } else {
    return Recusa("", _("--completion takes bash or zsh"));
  }
  return kSaidaOk;
}

int Executa(CLI::App& verbo) {
  // Leftover arguments are refused before the verb runs, so a mistyped option never half-does the
  // work.
  if (const auto sobra = cmdline::UnexpectedArgumentText(verbo)) {
    return Recusa(verbo.get_name(), *sobra);
  }
  try {
    // at() throws std::out_of_range for a name missing from the table, which ends below as a
    // failure.
    return Verbos().at(verbo.get_name())(verbo);
  } catch (const std::invalid_argument& erro) {
    // Must stay ahead of the std::exception handler, its base class, or refused options would
    // return kSaidaFalha.
    return Recusa(verbo.get_name(), erro.what());
  } catch (const std::exception& erro) {
    std::cerr << kPrograma << " " << verbo.get_name() << ": " << erro.what() << "\n";
    return kSaidaFalha;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto programa = MontaLinhaDeComando();
  // Only a lone "help" is taken here; with further arguments the line goes to the parser.
  if (argc == 2 && std::string(argv[1]) == "help") {
    AjudaDoPrograma(*programa, std::cout);
    return kSaidaOk;
  }
  try {
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come before
    // its handler.
    programa->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    if (auto* verbo = VerboDado(*programa)) {
      cmdline::WriteCommandHelp(*verbo, kPrograma, UsoDoVerbo(verbo->get_name()), std::cout);
    } else {
      AjudaDoPrograma(*programa, std::cout);
    }
    return kSaidaOk;
  } catch (const CLI::CallForVersion& versao) {
    std::cout << versao.what() << "\n";
    return kSaidaOk;
  } catch (const CLI::ParseError& erro) {
    return RecusaDoParser(erro, *programa, argc, argv);
  }
  // A parse can succeed and still leave arguments over, so they are checked again here.
  if (const auto recusa = RecusaOQueSobra(*programa)) return *recusa;
  auto* verbo = VerboDado(*programa);
  if (verbo == nullptr) return SemVerbo(*programa);
  return Executa(*verbo);
}
