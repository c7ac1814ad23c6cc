#pragma once

#include "remote/ClientDataSet.h"

// The client data sets of the program and the providers they read. A window
// creates its own data set from one of these: TClientDataSet(cdsTurma, conexao).
namespace rotulix::remote::datasets {

// "ARQUIVO": the logo as JPEG bytes.
inline constexpr TDefinicaoDataSet cdsLogotipoQuelt{"cdsLogotipoQuelt", "TSMGeral", "dspFDLogotipoQuelt"};
// "descricao2": the chosen class's description.
inline constexpr TDefinicaoDataSet cdsTurma{"cdsTurma", "TSMRotulix", "dspSelecionaTurma"};
// "disciplina": the chosen subject's name.
inline constexpr TDefinicaoDataSet cdsDisciplinasTurmas{"cdsDisciplinasTurmas", "TSMRotulix",
                                                        "dspSelecionaDisciplinaTurma"};
// "RM", "ALUNO", "NUM_LINHA", by line number.
inline constexpr TDefinicaoDataSet cdsAlunosDaTurma{"cdsAlunosDaTurma", "TSMRotulix", "dspAlunosDaTurma"};
// "NOME": the signed-in teacher's name.
inline constexpr TDefinicaoDataSet cdsProfessor{"cdsProfessor", "TSMRotulix", "dspProfessor"};
// "ID_TURMA", "periodo", "curso", "turno", "serie", "grupo", "nome_professor".
inline constexpr TDefinicaoDataSet cdsListaTurma{"cdsListaTurma", "TSMRotulix", "dspListaTurmas"};
// "ID_DISCIPLINA", "disciplina".
inline constexpr TDefinicaoDataSet cdsListaDisciplinaTurma{"cdsListaDisciplinaTurma", "TSMRotulix",
                                                           "dspListaDisciplinaTurma"};

}  // namespace rotulix::remote::datasets
