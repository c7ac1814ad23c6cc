#ifdef ROTULIX_HAVE_APP
#include "cli/LabelRoster.h"

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/job/LogotipoDeArquivo.h"
#include "app/selecao/ListaDeAlunosCsv.h"
#include "app/selecao/TabelaSelecionados.h"
#include "cli/InputFileFailure.h"
#include "cli/LabelJobRun.h"
#include "cli/MarginOption.h"
#include "cli/VerbRegistry.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {
namespace {

// The server road's own options, which a roster replaces.
const std::set<std::string> kServerOptions = {
    "--server", "--tls", "--user", "--password-file", "--class", "--subject", "--students"};

std::map<std::string, std::string> ParseOptions(const std::vector<std::string>& args,
                                                const std::set<std::string>& known) {
  std::map<std::string, std::string> options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (kServerOptions.contains(args[i])) {
      throw std::invalid_argument(args[i] + " is not used with --roster");
    }
    if (!known.contains(args[i])) {
      throw std::invalid_argument("unknown option " + args[i].substr(0, 40));
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    options[args[i]] = args[i + 1];
    ++i;
  }
  return options;
}

}  // namespace

int RunLabelFromRoster(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  const double margemMm = TakeMarginOption(args);
  const std::set<std::string> flags = TakeFlags(args, kJobFlags);
  std::set<std::string> known = kJobOptions;
  known.insert({"--roster", "--turma", "--disciplina", "--logo", "--encoding"});
  const auto options = ParseOptions(args, known);
  const auto option = [&options](const std::string& name) -> std::optional<std::string> {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
  };
  const auto required = [&option](const std::string& name) {
    if (auto value = option(name)) return *value;
    throw std::invalid_argument(name + " is required");
  };
  const std::string roster = required("--roster");
  const std::string turma = required("--turma");
  const std::string disciplina = required("--disciplina");
  const std::string logoPath = required("--logo");
  const app::TEntradaEtiquetagem input = JobInput(flags, option, margemMm);
  const platform::EncodingChoice encoding = platform::EncodingChoiceOption(option("--encoding"));

  RefuseUnopenableInput(roster, roster, kCannotOpen);
  RefuseUnopenableInput(logoPath, logoPath, kCannotOpen);
  std::vector<app::TAlunoDaLista> rows;
  try {
    app::TListaDeAlunos list = app::LeArquivoListaDeAlunos(roster, encoding);
    if (list.codificacao != platform::TextEncoding::Utf8) {
      std::cerr << "rotulix-cli label: lista de alunos lida como "
                << platform::EncodingName(list.codificacao) << "\n";
    }
    rows = std::move(list.alunos);
  } catch (const app::EListaDeAlunos& error) {
    std::cerr << "rotulix-cli label: " << platform::EscapeForTerminal(roster)
              << ": a lista de alunos não pode ser usada:\n";
    for (const std::string& message : error.Mensagens()) {
      std::cerr << "  " << platform::EscapeForTerminal(message) << "\n";
    }
    return kExitFailure;
  }
  app::TTabelaSelecionados table;
  for (const app::TAlunoDaLista& row : rows) {
    table.Insere({row.RM, row.Nome, turma, disciplina, row.Linha});
  }
  if (!app::PodeContinuar(input.pdfOrigem.string(), turma, disciplina, table.Quantidade())) {
    std::cerr << app::kTextoRequisitos << "\n";
    return kExitFailure;
  }

  app::TGeradorPdfEtiquetado job;
  std::string logo;
  try {
    logo = app::LeLogotipoJpeg(logoPath);
  } catch (const std::exception& error) {
    throw InputFileFailure(logoPath, error.what());
  }
  job.Logotipo = [&logo] { return logo; };
  return RunLabellingJob(job, table.Linhas(), input, flags.contains("--open"),
                         option("--source-password-file"), QuietAsked(flags));
}

}  // namespace rotulix::cli
#endif
