#include "appserver/Importacao.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "appserver/BancoDados.h"
#include "appserver/Csv.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

using TCampos = std::vector<std::string>;

class EErroLinha : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::int64_t Inteiro(const std::string& texto, const char* coluna) {
  std::int64_t valor = 0;
  const auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (texto.empty() || ec != std::errc() || ptr != texto.data() + texto.size()) {
    throw EErroLinha(platform::FormatText(_("{0} is not a number: \"{1}\""), coluna, texto));
  }
  return valor;
}

void ExigeTexto(const std::string& texto, const char* coluna) {
  if (texto.empty()) throw EErroLinha(platform::FormatText(_("{0} cannot be empty"), coluna));
}

bool TemIlegivel(const TCampos& campos) {
  return std::any_of(campos.begin(), campos.end(), [](const std::string& campo) {
    return campo.find(platform::kReplacementCharacter) != std::string::npos;
  });
}

// Reads a file in the encoding asked for or detected, checks its header and
// hands each record to the importer; notes the encoding when it is not UTF-8.
int ImportaArquivo(const std::filesystem::path& arquivo, const std::vector<std::string>& cabecalho,
                   platform::EncodingChoice codificacao, std::vector<std::string>& leituras,
                   const std::function<int(const TCampos&)>& importaLinha) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error(platform::FormatText(_("{0}: cannot be opened"), arquivo.string()));
  const std::string bytes(std::istreambuf_iterator<char>(entrada), {});
  platform::DecodedText texto = platform::DecodeSpreadsheetText(bytes, codificacao);
  if (texto.encoding != platform::TextEncoding::Utf8) {
    leituras.push_back(platform::FormatText(_("{0}: read as {1}"), arquivo.string(),
                                            platform::EncodingName(texto.encoding)));
  }
  const char separador = SeparadorDoCabecalho(texto.utf8, cabecalho);
  std::vector<TLinhaCsv> linhas;
  try {
    linhas = LeCsv(std::move(texto.utf8), separador);
  } catch (const std::runtime_error& erro) {
    throw std::runtime_error(arquivo.string() + ": " + erro.what());
  }
  if (linhas.empty() || linhas.front().Campos != cabecalho) {
    std::string esperado;
    for (const auto& coluna : cabecalho) esperado += (esperado.empty() ? "" : ",") + coluna;
    throw std::runtime_error(platform::FormatText(
        _("{0}: the first line must be \"{1}\" (separated by commas, semicolons or tabs)"),
        arquivo.string(), esperado));
  }
  int total = 0;
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const auto& linha = linhas[i];
    try {
      if (TemIlegivel(linha.Campos))
        throw EErroLinha(platform::UnreadableTextMessage(texto.encoding));
      if (linha.Campos.size() != cabecalho.size()) {
        throw EErroLinha(platform::FormatText(_("{0} columns expected, there are {1}"),
                                              cabecalho.size(), linha.Campos.size()));
      }
      total += importaLinha(linha.Campos);
    } catch (const std::exception& erro) {
      throw std::runtime_error(arquivo.string() + ":" + std::to_string(linha.Numero) + ": " + erro.what());
    }
  }
  return total;
}

int ImportaProfessor(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[1], "nome");
  banco
      .Comando("INSERT INTO professores (id_professor, nome) VALUES (?1, ?2) "
               "ON CONFLICT (id_professor) DO UPDATE SET nome = excluded.nome")
      .Liga(1, Inteiro(c[0], "id_professor"))
      .Liga(2, c[1])
      .Executa();
  return 1;
}

int ImportaTurma(TBancoDados& banco, const TCampos& c) {
  for (int i = 1; i <= 5; ++i) ExigeTexto(c[i], _("periodo, curso, turno, serie and grupo"));
  const std::string descricao =
      c[7].empty() ? c[4] + "º " + c[5] + " - " + c[2] + " - " + c[3] : c[7];
  auto comando = banco.Comando(
      "INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (id_turma) DO UPDATE SET "
      "periodo = excluded.periodo, curso = excluded.curso, turno = excluded.turno, serie = excluded.serie, "
      "grupo = excluded.grupo, id_professor = excluded.id_professor, descricao = excluded.descricao");
  comando.Liga(1, Inteiro(c[0], "id_turma")).Liga(2, c[1]).Liga(3, c[2]).Liga(4, c[3]).Liga(5, c[4]).Liga(6, c[5]);
  if (c[6].empty()) {
    comando.LigaNulo(7);
  } else {
    comando.Liga(7, Inteiro(c[6], "id_professor"));
  }
  comando.Liga(8, descricao).Executa();
  return 1;
}

int ImportaDisciplina(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[2], "disciplina");
  const auto idDisciplina = Inteiro(c[1], "id_disciplina");
  banco
      .Comando("INSERT INTO disciplinas (id_disciplina, nome) VALUES (?1, ?2) "
               "ON CONFLICT (id_disciplina) DO UPDATE SET nome = excluded.nome")
      .Liga(1, idDisciplina)
      .Liga(2, c[2])
      .Executa();
  banco
      .Comando(
          "INSERT INTO turma_disciplinas (id_turma, id_disciplina) VALUES (?1, ?2) "
          "ON CONFLICT DO NOTHING")
      .Liga(1, Inteiro(c[0], "id_turma"))
      .Liga(2, idDisciplina)
      .Executa();
  return 1;
}

std::vector<std::int64_t> DisciplinasDaTurma(TBancoDados& banco, std::int64_t idTurma) {
  std::vector<std::int64_t> disciplinas;
  auto comando = banco.Comando("SELECT id_disciplina FROM turma_disciplinas WHERE id_turma = ?1");
  comando.Liga(1, idTurma);
  while (comando.Passo()) disciplinas.push_back(comando.ColunaInteiro(0));
  return disciplinas;
}

int ImportaAluno(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[2], "rm");
  ExigeTexto(c[3], "nome");
  const auto idTurma = Inteiro(c[0], "id_turma");
  const auto linha = Inteiro(c[4], "num_linha");
  banco
      .Comando("INSERT INTO alunos (rm, nome) VALUES (?1, ?2) ON CONFLICT (rm) DO UPDATE SET nome = excluded.nome")
      .Liga(1, c[2])
      .Liga(2, c[3])
      .Executa();
  const auto disciplinas =
      c[1].empty() ? DisciplinasDaTurma(banco, idTurma) : std::vector{Inteiro(c[1], "id_disciplina")};
  if (disciplinas.empty()) throw EErroLinha(platform::FormatText(_("class {0} has no subjects"), c[0]));
  for (const auto disciplina : disciplinas) {
    banco
        .Comando("INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (id_turma, id_disciplina, rm) DO UPDATE SET num_linha = excluded.num_linha")
        .Liga(1, idTurma)
        .Liga(2, disciplina)
        .Liga(3, c[2])
        .Liga(4, linha)
        .Executa();
  }
  return static_cast<int>(disciplinas.size());
}

}  // namespace

TTotaisImportacao Importa(TBancoDados& banco, const TArquivosImportacao& arquivos) {
  TTotaisImportacao totais;
  TTransacao transacao(banco);
  auto importa = [&](const auto& arquivo, const std::vector<std::string>& cabecalho, auto funcao) {
    if (!arquivo) return 0;
    return ImportaArquivo(*arquivo, cabecalho, arquivos.Codificacao, totais.Leituras,
                          [&banco, funcao](const TCampos& c) { return funcao(banco, c); });
  };
  totais.Professores = importa(arquivos.Professores, {"id_professor", "nome"}, ImportaProfessor);
  totais.Turmas = importa(arquivos.Turmas,
                          {"id_turma", "periodo", "curso", "turno", "serie", "grupo", "id_professor", "descricao"},
                          ImportaTurma);
  totais.Disciplinas = importa(arquivos.Disciplinas, {"id_turma", "id_disciplina", "disciplina"}, ImportaDisciplina);
  totais.Matriculas =
      importa(arquivos.Alunos, {"id_turma", "id_disciplina", "rm", "nome", "num_linha"}, ImportaAluno);
  transacao.Confirma();
  return totais;
}

}  // namespace rotulix::appserver
