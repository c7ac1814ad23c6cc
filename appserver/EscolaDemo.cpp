/*
 * Fills a database with a made-up school: teachers, subjects, six classes with their students and
 * enrolments, a logo and three users. CriaEscolaDemo runs the steps in one transaction, parents
 * before the rows that mention their ids. Names come from a seeded generator and registration
 * numbers from class and line, without clock or random device. The ids are fixed constants that
 * several tables here share, so they must be changed together.
 */
#include "appserver/EscolaDemo.h"

#include <algorithm>
#include <array>
#include <set>

#include "appserver/BancoDados.h"
#include "appserver/Logotipo.h"
#include "appserver/Usuarios.h"

namespace rotulix::appserver {
namespace {

// Professor holds an id inserted by GravaProfessores, and Disciplinas ids from kDisciplinas.
// Alunos is how many distinct names to draw. The entries are filled by position, so the order of
// the fields matters.
struct TTurmaDemo {
  int Id;
  const char* Curso;
  const char* Turno;
  const char* Serie;
  const char* Grupo;
  int Professor;
  int Alunos;
  std::vector<int> Disciplinas;
};

constexpr std::array<std::pair<int, const char*>, 12> kDisciplinas{{
    {1, "Língua Portuguesa"}, {2, "Matemática"}, {3, "História"}, {4, "Geografia"},
    {5, "Física"}, {6, "Química"}, {7, "Biologia"}, {8, "Ciências"},
    {9, "Língua Inglesa"}, {10, "Educação Física"}, {11, "Lógica de Programação"},
    {12, "Redes de Computadores"},
}};

// Id also seeds the class's names and forms part of its registration numbers, so it must be unique
// and stay between 1 and 99 to keep their width.
const std::vector<TTurmaDemo>& Turmas() {
  static const std::vector<TTurmaDemo> turmas{
      {1, "Ensino Médio", "Manhã", "1", "A", 1, 40, {1, 2, 3, 4, 5, 6, 7, 9}},
      {2, "Ensino Médio", "Manhã", "1", "B", 1, 36, {1, 2, 3, 4, 5, 6, 7, 9}},
      {3, "Ensino Médio", "Tarde", "2", "A", 2, 38, {1, 2, 3, 4, 5, 6, 7, 9}},
      {4, "Ensino Fundamental II", "Manhã", "9", "A", 2, 34, {1, 2, 3, 4, 8, 9, 10}},
      {5, "Ensino Fundamental II", "Tarde", "8", "B", 1, 32, {1, 2, 3, 4, 8, 9, 10}},
      {6, "Técnico em Informática", "Noite", "1", "A", 2, 30, {1, 2, 11, 12}},
  };
  return turmas;
}

// Names are picked by index, so adding, removing or moving an entry here or in kSobrenomes changes
// the students drawn.
constexpr std::array kPrenomes{
    "Ana Clara", "Beatriz",  "Caio",     "Cecília",   "Davi",     "Eloá",     "Enzo",
    "Fábio",     "Gabriela", "Heitor",   "Helena",    "Iara",     "Ígor",     "João Pedro",
    "Júlia",     "Kauã",     "Lara",     "Lívia",     "Lucas",    "Luísa",    "Marcela",
    "Mateus",    "Maria Luíza", "Nicolas", "Otávio",  "Pietra",   "Rafael",   "Sofia",
    "Thaís",     "Valentina", "Vinícius", "Yasmin",   "Álvaro",   "Érica",    "Simão",
};
constexpr std::array kSobrenomes{
    "Araújo",  "Assunção", "Azevedo", "Brandão", "Conceição", "Cordeiro", "Damião",
    "Falcão",  "Gonçalves", "Guimarães", "Lemos",  "Magalhães", "Nóbrega", "Patrício",
    "Peçanha", "Romão",    "Simões",  "Sousa",   "Tavares",   "Teixeira", "Valadão",
};

// A small deterministic generator, so every demo database is the same.
class TSorteio {
 public:
  explicit TSorteio(unsigned semente) : FEstado(semente) {}
  // limite must not be zero. The unsigned arithmetic wraps by definition, and the low 8 bits are
  // dropped because in such a generator they repeat after short cycles. From the seed 7919 the
  // state becomes 2773757436, shifted 10834989, so a limite of 35 gives 4.
  std::size_t Proximo(std::size_t limite) {
    FEstado = FEstado * 1103515245u + 12345u;
    return (FEstado >> 8) % limite;
  }

 private:
  unsigned FEstado;
};

std::vector<std::string> NomesDaTurma(const TTurmaDemo& turma) {
  TSorteio sorteio(static_cast<unsigned>(turma.Id) * 7919u);
  std::set<std::string> nomes;
  // The set ignores a repeated name, so the loop counts distinct ones and not draws. It ends only
  // if Alunos is within what the lists can form; 35 first names and 21 surnames used twice give
  // 15435, far above the 40 of the largest class.
  while (static_cast<int>(nomes.size()) < turma.Alunos) {
    nomes.insert(std::string(kPrenomes[sorteio.Proximo(kPrenomes.size())]) + " " +
                 kSobrenomes[sorteio.Proximo(kSobrenomes.size())] + " " +
                 kSobrenomes[sorteio.Proximo(kSobrenomes.size())]);
  }
  return {nomes.begin(), nomes.end()};  // alphabetical, as class lists are numbered
}

// "20240105": the year, the class and the line number.
std::string RmDemo(const TTurmaDemo& turma, int linha) {
  auto doisDigitos = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return "2024" + doisDigitos(turma.Id) + doisDigitos(linha);
}

// Ids 1 and 2 are the ones Turmas and the users in CriaEscolaDemo point to.
void GravaProfessores(TBancoDados& banco) {
  auto insere = [&banco](int id, const char* nome) {
    banco.Comando("INSERT INTO professores (id_professor, nome) VALUES (?1, ?2)").Liga(1, id).Liga(2, nome).Executa();
  };
  insere(1, "Ana Beatriz Conceição");
  insere(2, "João Gonçalves Araújo");
}

void GravaDisciplinas(TBancoDados& banco) {
  for (const auto& [id, nome] : kDisciplinas) {
    banco.Comando("INSERT INTO disciplinas (id_disciplina, nome) VALUES (?1, ?2)").Liga(1, id).Liga(2, nome).Executa();
  }
}

void GravaTurma(TBancoDados& banco, const TTurmaDemo& turma) {
  // Class 1 reads "1º A - Ensino Médio - Manhã". The period is fixed at 2024 in the SQL, the same
  // year RmDemo puts in front.
  const std::string descricao =
      std::string(turma.Serie) + "º " + turma.Grupo + " - " + turma.Curso + " - " + turma.Turno;
  banco
      .Comando("INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao) "
               "VALUES (?1, '2024', ?2, ?3, ?4, ?5, ?6, ?7)")
      .Liga(1, turma.Id)
      .Liga(2, turma.Curso)
      .Liga(3, turma.Turno)
      .Liga(4, turma.Serie)
      .Liga(5, turma.Grupo)
      .Liga(6, turma.Professor)
      .Liga(7, descricao)
      .Executa();
  for (const int disciplina : turma.Disciplinas) {
    banco.Comando("INSERT INTO turma_disciplinas (id_turma, id_disciplina) VALUES (?1, ?2)")
        .Liga(1, turma.Id)
        .Liga(2, disciplina)
        .Executa();
  }
}

// Each student is enrolled in every subject of the class under the same line number, so class 1
// with 40 students and 8 subjects gets 320 rows in matriculas.
void GravaAlunos(TBancoDados& banco, const TTurmaDemo& turma) {
  const auto nomes = NomesDaTurma(turma);
  for (int linha = 1; linha <= static_cast<int>(nomes.size()); ++linha) {
    std::string rm = RmDemo(turma, linha);
    // Registration numbers typed by hand sometimes carry an apostrophe.
    if (turma.Id == 1 && linha == 7) rm = "2024'0107";
    banco.Comando("INSERT INTO alunos (rm, nome) VALUES (?1, ?2)").Liga(1, rm).Liga(2, nomes[linha - 1]).Executa();
    for (const int disciplina : turma.Disciplinas) {
      banco
          .Comando("INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) VALUES (?1, ?2, ?3, ?4)")
          .Liga(1, turma.Id)
          .Liga(2, disciplina)
          .Liga(3, rm)
          .Liga(4, linha)
          .Executa();
    }
  }
}

}  // namespace

// The tables must exist beforehand, as nothing here creates them. The returned list carries the
// passwords in plain text, so the caller can show them and must treat them accordingly.
std::vector<TUsuarioDemo> CriaEscolaDemo(TBancoDados& banco,
                                         const std::function<std::string(std::string_view login)>& senhaPara,
                                         int iteracoes) {
  // The last value is the teacher's id; -1 matches none of the teachers inserted here.
  std::vector<TUsuarioDemo> usuarios{
      {"secretaria", "", "Secretaria Acadêmica", -1},
      {"ana.conceicao", "", "Ana Beatriz Conceição", 1},
      {"joao.araujo", "", "João Gonçalves Araújo", 2},
  };
  TTransacao transacao(banco);
  GravaProfessores(banco);
  GravaDisciplinas(banco);
  for (const auto& turma : Turmas()) {
    GravaTurma(banco, turma);
    GravaAlunos(banco, turma);
  }
  GravaLogotipo(banco, LogotipoDemo());
  // Taken by reference, so the password from senhaPara is both stored through GravaUsuario and
  // handed back in the list. senhaPara is asked once per login, and if it throws, Confirma is not
  // reached.
  for (auto& usuario : usuarios) {
    usuario.Senha = senhaPara(usuario.Login);
    GravaUsuario(banco, {usuario.Login, usuario.Senha, usuario.Nome, usuario.IdProfessor, iteracoes});
  }
  transacao.Confirma();
  return usuarios;
}

}  // namespace rotulix::appserver
