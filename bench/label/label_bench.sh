#!/usr/bin/env bash
# The labelling job (rotulix-cli label against a local rotulix-server) beside
# the peer pipelines of the shared peers folder, in one run, on the same
# inputs: the 4- and 20-page exams for classes of 40 and 200 students, the
# logo on every page, the three label lines and the rule on page 1.
#
# Usage: bench/label/label_bench.sh WORKDIR [RUNS]        (RUNS default 3)
#   WORKDIR  scratch folder outside the repository (inputs, school, outputs)
#   RUNS     timed interleaved rounds after one checked pass (1 = smoke run)
# Environment:
#   PYTHON        interpreter with Debian's python3-fitz, -pikepdf, -reportlab
#                 and -pil (default python3; on a pyenv machine /usr/bin/python3)
#   PEERS_DIR     the peers' scripts (default ../shared/peers beside the checkout)
#   PEERS         peer pipelines to run (default: all of run_bench.sh's but the
#                 floor; e.g. PEERS="fitz-gc4 qpdf-batch" for a quick run)
#   CONFIGS       source:students pairs (default "exam4:40 exam4:200 exam20:40 exam20:200")
#   ROTULIX_BUILD the build folder with cli/ and appserver/ (default build)
#   CHECK=0       skip check.py (qpdf --check, pdftotext) in the first pass
# Rotulix runs four ways: against the server with compact output (the
# default, "rotulix"), the same with --no-compact, from the peers' roster
# file and logo without a server ("rotulix-roster", the peers' own inputs),
# and the roster road with the demo school's logo instead of the peers'
# ("rotulix-demo-logo": a real school logo, 11 KB of JPEG).
# Prints the peers' table (summarize.py) and, per configuration, Rotulix
# against the fastest, the smallest and the leanest peer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
[ $# -ge 1 ] || { sed -n 2,20p "$0"; exit 2; }
work=$(mkdir -p "$1" && cd "$1" && pwd)
runs=${2:-3}
export PYTHON=${PYTHON:-python3}
peers_dir=$(cd "${PEERS_DIR:-$checkout/../shared/peers}" 2>/dev/null && pwd) ||
  { echo "no peers folder: set PEERS_DIR" >&2; exit 2; }
build=$(cd "${ROTULIX_BUILD:-$checkout/build}" && pwd)
cli=$build/cli/rotulix-cli
server_bin=$build/appserver/rotulix-server
configs=${CONFIGS:-"exam4:40 exam4:200 exam20:40 exam20:200"}
peers=${PEERS:-"qpdf pdftk fitz fitz-deflate fitz-gc4 fitz-merged qpdf-batch pdftk-batch"}

# --------------------------------------------------------------- requirements
missing=()
for t in qpdf pdftk pdftotext hyperfine fc-match; do
  command -v "$t" > /dev/null || missing+=("$t")
done
type -P time > /dev/null || missing+=("GNU time (package time)")
for m in fitz pikepdf reportlab PIL; do
  "$PYTHON" -c "import $m" 2> /dev/null || missing+=("$PYTHON module $m")
done
for f in "$cli" "$server_bin"; do [ -x "$f" ] || missing+=("$f (build Rotulix first)"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "label_bench: missing: ${missing[*]}" >&2
  echo "Debian packages: qpdf pdftk-java poppler-utils hyperfine time fontconfig" \
    "fonts-crosextra-carlito fonts-liberation2 python3-fitz python3-pikepdf" \
    "python3-reportlab python3-pil" >&2
  exit 2
fi

# --------------------------------------------------------------------- inputs
[ -f "$work/exam20.pdf" ] || "$PYTHON" "$peers_dir/make_inputs.py" "$work"
out=$work/out res=$work/results school=$work/school
mkdir -p "$out" "$res"
rm -rf "$school"
mkdir -m 700 "$school"

# A school with class 1 holding the 40-student roster and class 2 the
# 200-student one, both with subject 1, the peers' texts and logo.
turma=$("$PYTHON" -c "import sys; sys.path.insert(0, sys.argv[1]); import common; print(common.DEFAULT_TURMA)" "$peers_dir")
disciplina=$("$PYTHON" -c "import sys; sys.path.insert(0, sys.argv[1]); import common; print(common.DEFAULT_DISCIPLINA)" "$peers_dir")
printf 'id_professor,nome\n1,Bench\n' > "$school/teachers.csv"
{
  echo "id_turma,periodo,curso,turno,serie,grupo,id_professor,descricao"
  echo "1,2026,Bench,Manhã,3,B,1,$turma"
  echo "2,2026,Bench,Tarde,3,B,1,$turma"
} > "$school/classes.csv"
printf 'id_turma,id_disciplina,disciplina\n1,1,%s\n2,1,%s\n' "$disciplina" "$disciplina" \
  > "$school/subjects.csv"
{
  echo "id_turma,id_disciplina,rm,nome,num_linha"
  for pair in 1:40 2:200; do
    tail -n +2 "$work/roster${pair#*:}.csv" | awk -F, -v t="${pair%%:*}" \
      '{ printf "%s,1,%s,%s,%d\n", t, $1, $2, NR }'
  done
} > "$school/students.csv"
head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$school/password"
"$server_bin" import "$school/school.db" --teachers "$school/teachers.csv" \
  --classes "$school/classes.csv" --subjects "$school/subjects.csv" \
  --students "$school/students.csv" > /dev/null
"$server_bin" add-user "$school/school.db" bench --name Bench --staff \
  --password-file "$school/password" > /dev/null
"$server_bin" set-logo "$school/school.db" "$work/logo.jpg" > /dev/null

"$server_bin" serve --db "$school/school.db" --listen 127.0.0.1:0 > "$school/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null || true' EXIT
address=$("$checkout/scripts/server-address.sh" "$school/server.log")

# ------------------------------------------------------------------- commands
q() { printf '%q' "$1"; }
py="$(q "$PYTHON")"
peer_command() {  # name -> program and options, as run_bench.sh has them
  case $1 in
    qpdf) echo "$(q "$peers_dir/peer_qpdf.sh")|" ;;
    pdftk) echo "$(q "$peers_dir/peer_pdftk.sh")|" ;;
    fitz) echo "$py $(q "$peers_dir/peer_fitz.py")|" ;;
    fitz-deflate) echo "$py $(q "$peers_dir/peer_fitz.py")|--deflate" ;;
    fitz-gc4) echo "$py $(q "$peers_dir/peer_fitz.py")|--garbage 4 --deflate" ;;
    fitz-merged) echo "$py $(q "$peers_dir/peer_fitz.py")|--mode merged" ;;
    qpdf-batch) echo "$(q "$peers_dir/peer_qpdf_batch.sh")|" ;;
    pdftk-batch) echo "$(q "$peers_dir/peer_pdftk_batch.sh")|" ;;
    *) echo "unknown peer pipeline: $1" >&2; exit 2 ;;
  esac
}
# Rotulix's configurations: name and extra options of rotulix-cli label
# (compact output is the default).
ours=("rotulix|" "rotulix-no-compact|--no-compact")

: > "$res/commands.tsv"
for config in $configs; do
  src=${config%%:*} n=${config#*:}
  case $n in 40) class=1 ;; 200) class=2 ;; *) echo "no class of $n students" >&2; exit 2 ;; esac
  for entry in "${ours[@]}"; do
    IFS='|' read -r pname opts <<< "$entry"
    o="$out/${pname}_${src}_N$n.pdf"
    printf '%s\t%s\n' "$pname/$src/N$n" "$(q "$cli") label --server $address --user bench \
--password-file $(q "$school/password") --class $class --subject 1 --source $(q "$work/$src.pdf") \
--out $(q "$o") $opts" >> "$res/commands.tsv"
  done
  # The same job from the peers' own roster file and logo, without the
  # server: what our labelling costs where the peers' inputs are the same.
  o="$out/rotulix-roster_${src}_N$n.pdf"
  printf '%s\t%s\n' "rotulix-roster/$src/N$n" "$(q "$cli") label --roster $(q "$work/roster$n.csv") \
--turma $(q "$turma") --disciplina $(q "$disciplina") --logo $(q "$work/logo.jpg") \
--source $(q "$work/$src.pdf") --out $(q "$o")" >> "$res/commands.tsv"
  o="$out/rotulix-demo-logo_${src}_N$n.pdf"
  printf '%s\t%s\n' "rotulix-demo-logo/$src/N$n" "$(q "$cli") label --roster $(q "$work/roster$n.csv") \
--turma $(q "$turma") --disciplina $(q "$disciplina") --logo $(q "$checkout/appserver/demo/logo-escola.jpg") \
--source $(q "$work/$src.pdf") --out $(q "$o")" >> "$res/commands.tsv"
  for pname in $peers; do
    IFS='|' read -r prog opts <<< "$(peer_command "$pname")"
    o="$out/${pname}_${src}_N$n.pdf"
    printf '%s\t%s\n' "$pname/$src/N$n" "$prog $(q "$work/$src.pdf") $(q "$work/roster$n.csv") \
$(q "$work/logo.jpg") $(q "$o") $opts" >> "$res/commands.tsv"
  done
done

# ------------------------------------------- pass 1: memory, size, the check
printf 'name\tpipeline\tsource\tn\tcopies\tpages\tsource_bytes\tout_bytes\tpeak_kb\twall\tcheck\n' \
  > "$res/pass1.tsv"
while IFS=$'\t' read -r name cmd; do
  IFS=/ read -r pname src nn <<< "$name"
  n=${nn#N}
  o="$out/${pname}_${src}_N$n.pdf"
  tf="$res/${pname}_${src}_N$n.time"
  command time -v -o "$tf" sh -c "$cmd" > "$tf.out" 2>&1 || { cat "$tf.out" >&2; exit 1; }
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tf")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$tf")
  if [ "${CHECK:-1}" = 0 ]; then
    verdict=-
  elif [ "$pname" = rotulix-demo-logo ]; then
    # check.py looks for the peers' 100 x 64 logo; this run carries another.
    verdict="other logo"
  elif "$PYTHON" "$peers_dir/check.py" "$o" "$work/$src.pdf" "$work/roster$n.csv" > "$tf.check"; then
    verdict=ok
  else
    verdict=FAIL
    cat "$tf.check" >&2
  fi
  pages=$(qpdf --show-npages "$o" 2> /dev/null || echo "?")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$pname" "$src" "$n" "$n" "$pages" \
    "$(stat -c %s "$work/$src.pdf")" "$(stat -c %s "$o")" "$peak" "$wall" "$verdict" \
    >> "$res/pass1.tsv"
  echo "pass 1: $name $wall peak ${peak} KB check $verdict" >&2
done < "$res/commands.tsv"

# ------------------------------------------------- pass 2: interleaved rounds
"$PYTHON" "$peers_dir/rounds.py" "$res/commands.tsv" "$res/rounds.jsonl" "$runs" 0
"$PYTHON" "$peers_dir/summarize.py" "$res/pass1.tsv" "$res/rounds.jsonl" | tee "$res/summary.md"
echo
"$PYTHON" "$here/ratios.py" "$res/pass1.tsv" "$res/rounds.jsonl" | tee "$res/ratios.md"
