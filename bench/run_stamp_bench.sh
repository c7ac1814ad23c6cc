#!/bin/sh
# Stamps the peers' 20-page exam COPIES times with Rotulix and with PyMuPDF,
# one after the other in the same run.
#   bench/run_stamp_bench.sh BUILD_DIR WORKDIR [COPIES]
# WORKDIR holds exam20.pdf and logo.jpg (the peers' make_inputs.py makes
# them). PYTHON names an interpreter with PyMuPDF (default python3).
set -eu
build=$1
work=$2
copies=${3:-200}
here=$(dirname "$0")
"$build/bench/stamp_bench" "$work/exam20.pdf" "$work/logo.jpg" "$copies"
"${PYTHON:-python3}" "$here/stamp_peer_fitz.py" "$work/exam20.pdf" "$work/logo.jpg" "$copies"
