#!/usr/bin/env bash
# Bulk loads into PostgreSQL, timed: "rotulix-server import" of a network's
# students and "rotulix-server copy" of the same school from SQLite. Prints
# one line per load with its rows and seconds. Uses a private cluster
# (scripts/pg-test-cluster.sh) that it removes afterwards.
#   bulk_load_bench.sh [STUDENTS] [SERVER]
#     STUDENTS  student rows of alunos.csv (default 1000000), in classes of 40,
#               each enrolled in every subject of the class (one per class)
#     SERVER    the rotulix-server to time (default build/appserver/rotulix-server)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
alunos=${1:-1000000}
server=${2:-$root/build/appserver/rotulix-server}
work=$(mktemp -d /tmp/rotulix-bulk-bench.XXXXXX)
# The cluster gets its own folder: run as root, it belongs to another user.
cluster=$(mktemp -u /tmp/rotulix-bulk-pg.XXXXXX)
trap '"$root/scripts/pg-test-cluster.sh" stop "$cluster" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$root/scripts/pg-test-cluster.sh" start "$cluster" >/dev/null
psql=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)/psql
url="postgresql://rotulix@$(printf %s "$cluster" | sed 's|/|%2F|g')"
"$psql" -qh "$cluster" -U rotulix -d postgres -c "CREATE DATABASE importada" -c "CREATE DATABASE copiada"

turmas=$(((alunos + 39) / 40))
awk -v n=1000 'BEGIN { print "id_professor,nome"; for (i = 1; i <= n; i++) print i ",Professor " i }' >"$work/professores.csv"
awk -v n="$turmas" 'BEGIN { print "id_turma,periodo,curso,turno,serie,grupo,id_professor,descricao";
  for (i = 1; i <= n; i++) print i ",2025,Ensino Médio,Manhã," (i % 3 + 1) ",T" i "," (i % 1000 + 1) "," }' >"$work/turmas.csv"
awk -v n="$turmas" 'BEGIN { print "id_turma,id_disciplina,disciplina";
  for (i = 1; i <= n; i++) print i "," (i % 12 + 1) ",Disciplina " (i % 12 + 1) }' >"$work/disciplinas.csv"
awk -v n="$alunos" 'BEGIN { print "id_turma,id_disciplina,rm,nome,num_linha";
  for (i = 0; i < n; i++) print int(i / 40) + 1 ",,RM" i ",Aluno Número " i " da Silva," (i % 40 + 1) }' >"$work/alunos.csv"
arquivos=(--teachers "$work/professores.csv" --classes "$work/turmas.csv"
          --subjects "$work/disciplinas.csv" --students "$work/alunos.csv")

cronometra() {
  local inicio fim
  inicio=$(date +%s.%N)
  "$@" >/dev/null
  fim=$(date +%s.%N)
  echo "$fim - $inicio" | bc
}

echo "server: $server"
segundos=$(cronometra "$server" import "$work/escola.db" "${arquivos[@]}")
printf 'import into SQLite:        %8d students  %7.1f s\n' "$alunos" "$segundos"
segundos=$(cronometra "$server" import "$url/importada" "${arquivos[@]}")
printf 'import into PostgreSQL:    %8d students  %7.1f s\n' "$alunos" "$segundos"
linhas=$(sqlite3 "$work/escola.db" "SELECT (SELECT COUNT(*) FROM alunos) + (SELECT COUNT(*) FROM matriculas) + (SELECT COUNT(*) FROM turmas) + (SELECT COUNT(*) FROM turma_disciplinas)")
segundos=$(cronometra "$server" copy --from "$work/escola.db" --to "$url/copiada")
printf 'copy SQLite -> PostgreSQL: %8d rows      %7.1f s\n' "$linhas" "$segundos"
