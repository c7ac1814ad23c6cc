#pragma once

#include "appserver/LeituraDeImportacao.h"

namespace rotulix::appserver {

class TBancoDados;

// Each stores one record of its file with one statement at a time (adding
// or updating the rows it names) and returns how many rows it counts for;
// raises EErroLinha or EBancoDados when the record is refused.
int ImportaProfessor(TBancoDados& banco, const TCampos& c);
int ImportaTurma(TBancoDados& banco, const TCampos& c);
int ImportaDisciplina(TBancoDados& banco, const TCampos& c);
int ImportaAluno(TBancoDados& banco, const TCampos& c);

// A class's own description, or the one made of its year, group, course and shift.
std::string DescricaoDaTurma(const TCampos& c);
void ExigeTextosDaTurma(const TCampos& c);

using TImportaLinha = int (*)(TBancoDados&, const TCampos&);

}  // namespace rotulix::appserver
