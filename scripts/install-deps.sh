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
  libcli11-dev bash-completion zsh
  gettext locales
  libsqlite3-dev
  libpq-dev postgresql
  qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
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

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi

# The programs speak Brazilian Portuguese or English as the locale asks; the
# tests run both, so both locales must exist on the machine.
ensure_locales() {
  local wanted=(pt_BR.UTF-8 en_US.UTF-8) absent=() name
  for name in "${wanted[@]}"; do
    if ! locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}"; then
      absent+=("$name")
    fi
  done
  [ ${#absent[@]} -eq 0 ] && return 0
  echo "install-deps: generating locales ${absent[*]}"
  for name in "${absent[@]}"; do
    "${sudo_cmd[@]}" sed -i "s/^# *\(${name} UTF-8\)/\1/" /etc/locale.gen
  done
  "${sudo_cmd[@]}" locale-gen >/dev/null
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  ensure_locales
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
ensure_locales
