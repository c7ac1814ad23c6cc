/*
 * Turns the bytes of a class list into student records, or throws one exception that carries the
 * messages. The file reader gathers a bounded number of bytes and hands them to LeListaDeAlunos,
 * which decodes them, cuts the text into lines, takes the separator and column count from the
 * header and then splits and checks each later row. A bad size, an empty list or a bad header
 * throws at once, while row problems are collected and thrown together after the last row.
 */
#include "app/selecao/ListaDeAlunosCsv.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

#include "app/selecao/SequenciaUtf8.h"
#include "app/selecao/TabelaSelecionados.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace {

std::string JuntaLinhas(const std::vector<std::string>& mensagens) {
  std::string texto;
  for (const std::string& mensagem : mensagens) texto += (texto.empty() ? "" : "\n") + mensagem;
  return texto;
}

// The lines of the text with their ends ("\r\n", "\n" or "\r") removed.
std::vector<std::string_view> Linhas(std::string_view texto) {
  // The pieces are views into texto, so the caller must keep that text alive while it uses them.
  std::vector<std::string_view> linhas;
  std::size_t inicio = 0;
  for (std::size_t at = 0; at < texto.size(); ++at) {
    if (texto[at] != '\n' && texto[at] != '\r') continue;
    linhas.push_back(texto.substr(inicio, at - inicio));
    // Steps over the second half of "\r\n"; otherwise each such end would add an empty line and
    // the line numbers in messages would drift.
    if (texto[at] == '\r' && at + 1 < texto.size() && texto[at + 1] == '\n') ++at;
    inicio = at + 1;
  }
  // Keeps a last line that has no end. Text that finishes with a line end adds nothing here:
  // "a\nb\n" gives two lines.
  if (inicio < texto.size()) linhas.push_back(texto.substr(inicio));
  return linhas;
}

// The text without the blanks around it: spaces and tabs, or only spaces
// when tabs separate the fields.
std::string_view SemEspacosNasPontas(std::string_view texto, char separador = ',') {
  const char* brancos = separador == '\t' ? " " : " \t";
  const auto inicio = texto.find_first_not_of(brancos);
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(brancos) - inicio + 1);
}

// With tabs as separators a tab must not count as blank: in "7\t\tA", skipping the second tab
// would lose the empty middle field.
bool EBranco(char c, char separador) {
  return c == ' ' || (c == '\t' && separador != '\t');
}

// The fields of one line, or the reason it cannot be split. A quoted field
// runs to the quote that is not doubled; spaces around a field are
// dropped.
struct TCampos {
  std::vector<std::string> campos;
  std::string erro;
};

TCampos Divide(std::string_view linha, char separador) {
  TCampos resultado;
  std::size_t at = 0;
  // Each pass reads one field and leaves at on the separator after it or at the end of the line.
  while (true) {
    while (at < linha.size() && EBranco(linha[at], separador)) ++at;
    std::string campo;
    if (at < linha.size() && linha[at] == '"') {
      bool fechado = false;
      // A doubled quote adds one quote and jumps over its twin, so "a""b" in quotes reads as a"b;
      // a single one closes the field. Blanks inside the quotes are kept.
      for (++at; at < linha.size(); ++at) {
        if (linha[at] != '"') {
          campo += linha[at];
        } else if (at + 1 < linha.size() && linha[at + 1] == '"') {
          campo += '"';
          ++at;
        } else {
          fechado = true;
          ++at;
          break;
        }
      }
      // Lines are cut before this runs, so a quoted field cannot continue on the next line and
      // ends up here.
      if (!fechado) return {{}, _("quotes never closed")};
      while (at < linha.size() && EBranco(linha[at], separador)) ++at;
      if (at < linha.size() && linha[at] != separador) {
        return {{}, _("text after the quotes that close a field")};
      }
    } else {
      // find gives npos, the largest value, when no separator is left; min turns that into the end
      // of the line.
      const std::size_t fim = std::min(linha.find(separador, at), linha.size());
      const std::string_view bruto = linha.substr(at, fim - at);
      if (bruto.find('"') != std::string_view::npos) {
        return {{}, _("quotes inside an unquoted field")};
      }
      campo = std::string(SemEspacosNasPontas(bruto, separador));
      at = fim;
    }
    resultado.campos.push_back(std::move(campo));
    // A separator at the very end still leads to one more pass, so "12,Ana," yields three fields,
    // the last one empty.
    if (at >= linha.size()) return resultado;
    ++at;  // the separator
  }
}

std::string MinusculasAscii(std::string texto) {
  // Only A to Z change; the bytes of accented UTF-8 letters pass through untouched.
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return texto;
}

bool CabecalhoValido(const std::vector<std::string>& campos) {
  static const std::vector<std::string> kNomes = {"rm", "nome", "linha"};
  // Keeps the index into kNomes in range; the names must also come in that order, so "Nome,RM" is
  // refused.
  if (campos.size() < 2 || campos.size() > 3) return false;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (MinusculasAscii(campos[i]) != kNomes[i]) return false;
  }
  return true;
}

// The separator the header line uses, with its column count.
std::optional<std::pair<char, std::size_t>> LeCabecalho(std::string_view linha) {
  // A wrong separator fails on the field count: "RM,Nome" split at semicolons is one field, then
  // split at commas it is the two names expected.
  for (char separador : {';', ',', '\t'}) {
    const TCampos cabecalho = Divide(linha, separador);
    if (cabecalho.erro.empty() && CabecalhoValido(cabecalho.campos)) {
      return std::make_pair(separador, cabecalho.campos.size());
    }
  }
  return std::nullopt;
}

bool TemControle(const std::string& texto) {
  return std::any_of(texto.begin(), texto.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20, making
    // every accented letter a control character.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// The problem of one field, or an empty text.
std::string ProblemaDoCampo(const std::string& valor, const char* nome, std::size_t maximo,
                            bool obrigatorio) {
  // TRANSLATORS: {0} is the column's name as the header writes it (RM, Nome, Linha).
  if (TemControle(valor)) return platform::FormatText(_("control character in {0}"), nome);
  if (obrigatorio && valor.empty()) return platform::FormatText(_("{0} empty"), nome);
  if (ContaCaracteresUtf8(valor) > maximo) {
    return platform::FormatText(_("{0} longer than {1} characters"), nome, maximo);
  }
  return {};
}

class TColetorDeProblemas {
 public:
  void Anota(std::size_t linha, const std::string& problema) {
    // With 23 problems, the first 20 are kept as messages and the other 3 only raise the count
    // that Lanca adds as a last line.
    if (FMensagens.size() < kMaximoMensagensLista) {
      FMensagens.push_back(platform::FormatText(_("line {0}: {1}"), linha, problema));
    } else {
      ++FOmitidas;
    }
  }
  void Lanca() const {
    if (FMensagens.empty()) return;
    std::vector<std::string> mensagens = FMensagens;
    if (FOmitidas > 0) {
      mensagens.push_back(platform::FormatText(_("... and {0} more problem(s)"), FOmitidas));
    }
    throw EListaDeAlunos(std::move(mensagens));
  }

 private:
  std::vector<std::string> FMensagens;
  std::size_t FOmitidas = 0;
};

}  // namespace

// The base class is initialised before the member, so the messages are joined before they are
// moved away.
EListaDeAlunos::EListaDeAlunos(std::vector<std::string> mensagens)
    : std::runtime_error(JuntaLinhas(mensagens)), FMensagens(std::move(mensagens)) {}

TListaDeAlunos LeListaDeAlunos(std::string_view bytes, platform::EncodingChoice codificacao) {
  if (bytes.size() > kTamanhoMaximoListaCsv) {
    throw EListaDeAlunos(
        {platform::FormatText(_("the list is larger than {0} MiB"), kTamanhoMaximoListaCsv >> 20)});
  }
  TListaDeAlunos lista;
  const platform::DecodedText texto = platform::DecodeSpreadsheetText(bytes, codificacao);
  lista.codificacao = texto.encoding;
  // These views point into texto.utf8, so texto has to stay in place until the last row is
  // handled.
  const std::vector<std::string_view> linhas = Linhas(texto.utf8);

  std::size_t primeira = 0;
  while (primeira < linhas.size() && SemEspacosNasPontas(linhas[primeira]).empty()) ++primeira;
  if (primeira == linhas.size()) throw EListaDeAlunos({_("the list is empty")});
  const auto cabecalho = LeCabecalho(linhas[primeira]);
  if (!cabecalho) {
    throw EListaDeAlunos({platform::FormatText(
        _("line {0}: the header must be RM,Nome or RM,Nome,Linha (separated by commas, "
          "semicolons or tabs)"),
        primeira + 1)});
  }
  const auto [separador, colunas] = *cabecalho;

  TColetorDeProblemas problemas;
  std::map<std::string, std::size_t> linhaDoRM;
  for (std::size_t i = primeira + 1; i < linhas.size(); ++i) {
    const std::size_t numero = i + 1;
    // Trimmed with the default separator, so a line of nothing but tabs is blank even in a list
    // separated by tabs.
    if (SemEspacosNasPontas(linhas[i]).empty()) continue;
    if (linhas[i].find(platform::kReplacementCharacter) != std::string_view::npos) {
      problemas.Anota(numero, platform::UnreadableTextMessage(lista.codificacao));
      continue;
    }
    TCampos campos = Divide(linhas[i], separador);
    if (!campos.erro.empty()) {
      problemas.Anota(numero, campos.erro);
      continue;
    }
    // A row of empty cells, as spreadsheets write below a table, is blank.
    if (std::all_of(campos.campos.begin(), campos.campos.end(),
                    [](const std::string& campo) { return campo.empty(); })) {
      continue;
    }
    // Comes after the test for empty cells, so a blank row with too many or too few separators is
    // not an error.
    if (campos.campos.size() != colunas) {
      problemas.Anota(numero, platform::FormatText(_("{0} fields expected, {1} found"), colunas,
                                                   campos.campos.size()));
      continue;
    }
    TAlunoDaLista aluno{campos.campos[0], campos.campos[1], colunas > 2 ? campos.campos[2] : ""};
    // The checks run in column order and stop at the first failure, so a row adds at most one
    // message.
    std::string problema = ProblemaDoCampo(aluno.RM, "RM", TTabelaSelecionados::kTamanhoRM, true);
    if (problema.empty()) {
      problema = ProblemaDoCampo(aluno.Nome, "Nome", TTabelaSelecionados::kTamanhoNome, true);
    }
    if (problema.empty()) {
      problema =
          ProblemaDoCampo(aluno.Linha, "Linha", TTabelaSelecionados::kTamanhoNumLinha, false);
    }
    if (problema.empty()) {
      // Only a row whose fields all passed records its RM. emplace leaves an existing entry alone,
      // so a third occurrence also cites the first line. The comparison is exact: "07" and "7" are
      // different.
      const auto [anterior, novo] = linhaDoRM.emplace(aluno.RM, numero);
      if (!novo) {
        problema = platform::FormatText(_("RM {0} repeated (already on line {1})"), aluno.RM,
                                        anterior->second);
      }
    }
    if (!problema.empty()) {
      problemas.Anota(numero, problema);
      continue;
    }
    lista.alunos.push_back(std::move(aluno));
  }
  // Must precede the empty-list test, so that a list whose rows were all refused reports their
  // problems instead of having no students.
  problemas.Lanca();
  if (lista.alunos.empty()) throw EListaDeAlunos({_("the list has no students")});
  return lista;
}

std::vector<TAlunoDaLista> LeListaDeAlunosCsv(std::string_view bytes) {
  return LeListaDeAlunos(bytes, platform::EncodingChoice::Detect).alunos;
}

TListaDeAlunos LeArquivoListaDeAlunos(const std::filesystem::path& arquivo,
                                      platform::EncodingChoice codificacao) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw EListaDeAlunos({_("could not open the list of students")});
  // Read in blocks, so memory follows the file's real size; one byte more
  // than the bound tells a file that is too large without reading all of it.
  std::string conteudo;
  char bloco[64 * 1024];
  while (conteudo.size() <= kTamanhoMaximoListaCsv && entrada) {
    // At least 1 inside the loop: with exactly the bound already read, one more byte is asked for,
    // and if it arrives LeListaDeAlunos refuses the size.
    const std::size_t falta = kTamanhoMaximoListaCsv + 1 - conteudo.size();
    entrada.read(bloco, static_cast<std::streamsize>(std::min(sizeof bloco, falta)));
    // The last read usually comes up short and sets the fail state, yet gcount still tells how
    // many bytes arrived, so they are appended before the loop ends.
    conteudo.append(bloco, static_cast<std::size_t>(entrada.gcount()));
  }
  // Reaching the end of the file also sets fail, so only bad, a real read error, is treated as a
  // failure.
  if (entrada.bad()) throw EListaDeAlunos({_("could not read the list of students")});
  return LeListaDeAlunos(conteudo, codificacao);
}

}  // namespace rotulix::app
