#!/usr/bin/env bash
# Installs every Debian package Rotulix needs to build, test and run.
# Idempotent: packages already present are left alone, and apt is only
# touched when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  zlib1g-dev
  libssl-dev openssl
  libfreetype-dev libfontconfig-dev fonts-crosextra-carlito fonts-dejavu-core
  libharfbuzz-dev libfribidi-dev fonts-noto-core fonts-droid-fallback
  libturbojpeg0-dev
  libasio-dev nlohmann-json3-dev
  libicu-dev
  libsqlite3-dev
  libpq-dev postgresql
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  qpdf poppler-utils
  clang-format
  dpkg-dev lintian systemd
)

# Node.js and npm run pdf.js, a judge of the text layer in the tests
# (tests/support/pdfjs). A machine that has node from elsewhere keeps it.
if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
