#pragma once

namespace rotulix::appserver {

class TBancoDados;

// Creates the tables when the database is new; a database made by another
// schema version is refused.
void PreparaEsquema(TBancoDados& banco);

// Raises EBancoDados when the database does not carry this server's schema.
void VerificaEsquema(TBancoDados& banco);

}  // namespace rotulix::appserver
