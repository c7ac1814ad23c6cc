#pragma once

namespace rotulix::appserver {

class TBancoDados;

// The schema version this server knows.
inline constexpr int kVersaoEsquema = 3;

// Creates the tables when the database is new and upgrades an older schema
// step by step in one transaction, keeping every row; a database with a
// newer schema than this server knows is refused. Returns the version the
// database had before.
int PreparaEsquema(TBancoDados& banco);

// The same for a database that already carries a schema of this server;
// one without any (an empty database, another program's file) is refused.
int AtualizaEsquema(TBancoDados& banco);

// Raises EBancoDados when the database does not carry this server's schema.
void VerificaEsquema(TBancoDados& banco);

}  // namespace rotulix::appserver
