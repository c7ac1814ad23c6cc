#!/bin/bash
# The part of install_test.sh that runs inside the test's root, as root,
# with the packages, the sample exam and server-address.sh in /tmp/inputs.
set -euo pipefail

inputs=/tmp/inputs
unit=/lib/systemd/system/rotulix-server.service
conf=/etc/rotulix/rotulix-server.conf
state=/var/lib/rotulix
db=$state/school.db

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The server started below, stopped however the script ends.
server=
trap '[ -z "$server" ] || kill -KILL "$server" 2> /dev/null || true' EXIT

# "mode owner:group" of a path.
rights() { stat -c '%a %U:%G' "$1"; }

# The value of KEY= in the unit (the last one, as systemd reads it).
unit_value() { sed -n "s/^$1=//p" "$unit" | tail -n 1; }

installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q ' installed$'; }

install_packages() {
  dpkg -i "$inputs"/rotulix_*.deb "$inputs"/rotulix-common_*.deb "$inputs"/rotulix-server_*.deb
  for package in rotulix rotulix-common rotulix-server; do
    installed "$package" || fail "$package is not installed"
    # Every file the package lists is in place.
    while read -r path; do
      [ -e "$path" ] || fail "$package lists $path, which is missing"
    done < <(dpkg -L "$package")
  done
}

check_install() {
  getent passwd rotulix | grep -q ':/var/lib/rotulix:/usr/sbin/nologin$' ||
    fail "no rotulix system user: $(getent passwd rotulix)"
  [ "$(rights "$state")" = "700 rotulix:rotulix" ] || fail "$state is $(rights "$state")"
  [ "$(rights "$conf")" = "644 root:root" ] || fail "$conf is $(rights "$conf")"
  grep -qx "$conf" /var/lib/dpkg/info/rotulix-server.conffiles || fail "$conf is not a conffile"
  [ ! -e "$db" ] || fail "the package made a database"
  [ -z "$(find /etc/systemd -name 'rotulix*' 2> /dev/null)" ] || fail "the service was enabled"
  [ -f /usr/share/applications/rotulix.desktop ] || fail "no menu entry"
  [ -f /usr/share/icons/hicolor/scalable/apps/rotulix.svg ] || fail "no icon"
}

# The package owning a file, also where the file's path goes through the
# /lib -> /usr/lib link.
owner() {
  local found
  found=$(dpkg -S "$1" 2> /dev/null || dpkg -S "/usr$1" 2> /dev/null) || true
  head -n 1 <<< "$found" | cut -d: -f1
}

# " a b c ": the names of the packages a package depends on.
depends_of() {
  echo " $(dpkg-query -W -f='${Depends}' "$1" | sed 's/([^)]*)//g; s/[,|]/ /g' | xargs) "
}

# The root holds everything already, so a missing dependency would go
# unnoticed: every library a program links and the font of the labels
# must come from a package that its package depends on.
check_dependencies() {
  local package program library path needed
  for program in /usr/bin/rotulix /usr/bin/rotulix-cli /usr/bin/rotulix-server; do
    package=$(owner "$program")
    for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
      path=$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')
      [ -n "$path" ] || fail "$program cannot find $library"
      needed=$(owner "$path")
      [ -n "$needed" ] || fail "no package has $path"
      [[ $(depends_of "$package") == *" $needed "* ]] ||
        fail "$package needs $needed for $library, but does not depend on it"
    done
  done
  needed=$(owner "$(fc-match -f '%{file}' Carlito)")
  [[ $(depends_of rotulix) == *" $needed "* ]] ||
    fail "rotulix does not depend on ${needed:-a package with Carlito}, the labels' font"
}

# The programs answer --help without a display, and their manual pages
# speak of every option that --help lists.
check_help_and_manuals() {
  for program in rotulix rotulix-cli rotulix-server; do
    help=$("$program" --help) || fail "$program --help failed"
    "$program" --version | grep -q "^$program $(dpkg-query -W -f='${Version}' rotulix)$" ||
      fail "$program --version does not give the package's version"
    page=$(zcat "/usr/share/man/man1/$program.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
    for option in $(grep -o -e '--[a-z][a-z-]*' <<< "$help" | sort -u); do
      grep -q -e "$option" <<< "$page" || fail "the manual of $program lacks $option"
    done
  done
}

# The catalogues of both languages and the shell completion are where the
# programs and the shells look for them, and the programs read them.
check_languages_and_completion() {
  local file
  for file in /usr/share/locale/pt_BR/LC_MESSAGES/rotulix.mo /usr/share/locale/en/LC_MESSAGES/rotulix.mo \
    /usr/share/rotulix/translations/rotulix_en.qm /usr/share/rotulix/translations/rotulix_pt_BR.qm \
    /usr/share/bash-completion/completions/rotulix-cli /usr/share/zsh/vendor-completions/_rotulix-cli \
    /usr/share/bash-completion/completions/rotulix-server \
    /usr/share/zsh/vendor-completions/_rotulix-server; do
    [ -s "$file" ] || fail "$file is missing"
  done
  [ "$(owner /usr/share/locale/pt_BR/LC_MESSAGES/rotulix.mo)" = rotulix-common ] ||
    fail "the catalogues are not rotulix-common's"
  LANG=en_US.UTF-8 rotulix --help | grep -q "Label a PDF" || fail "rotulix --help is not English under en_US"
  LANG=pt_BR.UTF-8 rotulix --help | grep -q "Etiquetar PDF" ||
    fail "rotulix --help is not Portuguese under pt_BR"
  bash -c 'source /usr/share/bash-completion/completions/rotulix-cli &&
    COMP_WORDS=(rotulix-cli res) COMP_CWORD=1 && _rotulix_cli && [ "${COMPREPLY[*]}" = resave ]' ||
    fail "bash does not complete rotulix-cli's verbs from the installed script"
  [ "$(owner /usr/share/bash-completion/completions/rotulix-server)" = rotulix-server ] ||
    fail "rotulix-server's completion is not its package's"
}

check_unit() {
  local remarks
  for setting in User=rotulix Group=rotulix Restart=on-failure UMask=0077 NoNewPrivileges=yes \
    ProtectSystem=strict ReadWritePaths=/var/lib/rotulix PrivateTmp=yes \
    After=network-online.target ConditionPathExists=$db WantedBy=multi-user.target; do
    grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
  done
  if command -v systemd-analyze > /dev/null; then
    # Any remark (an unknown key is only a warning) fails the test.
    remarks=$(systemd-analyze verify "$unit" 2>&1) && [ -z "$remarks" ] ||
      fail "systemd-analyze verify: $remarks"
  else
    echo "systemd-analyze is not installed: the unit is not verified"
  fi
}

# As an administrator would: the demo school made by the rotulix user.
init_school() {
  setpriv --reuid=rotulix --regid=rotulix --init-groups \
    rotulix-server init-demo "$db" > /tmp/users.txt
  [ "$(rights "$db")" = "600 rotulix:rotulix" ] || fail "$db is $(rights "$db")"
}

# The server as the unit starts it: its command line and umask, as its user
# without new privileges, with the whole system read-only but the paths the
# unit may write, a private /tmp and /var/tmp, and no /home or /root.
serve_as_the_unit() {
  local exec_start rw
  exec_start=$(unit_value ExecStart)
  rw=$(unit_value ReadWritePaths)
  [[ $exec_start != *[\"\'\\\$%]* ]] || fail "ExecStart needs a real systemd to read: $exec_start"
  unshare --mount --propagation private /bin/bash -c '
    set -e
    for path in '"$rw"'; do mount --bind "$path" "$path"; done
    mount -o remount,bind,ro /
    for dir in /tmp /var/tmp /home /root; do mount -t tmpfs -o mode=1777 tmpfs "$dir"; done
    umask '"$(unit_value UMask)"'
    exec setpriv --reuid='"$(unit_value User)"' --regid='"$(unit_value Group)"' \
      --init-groups --no-new-privs '"$exec_start"'
  ' > /run/rotulix-server.log 2>&1 &
  server=$!
}

label_sample() {
  local address password subject students pages
  address=$(bash "$inputs/server-address.sh" /run/rotulix-server.log)
  password=$(awk '$1 == "secretaria" { print $2 }' /tmp/users.txt)
  export ROTULIX_PASSWORD=$password HOME=/tmp/home
  mkdir -p "$HOME" /tmp/out
  rotulix-cli --help > /dev/null
  subject=$(rotulix-cli subjects --server "$address" --user secretaria --class 1 |
    awk -F'\t' 'NR > 1 && $1 ~ /^[0-9]+$/ { print $1; exit }')
  students=$(rotulix-cli students --server "$address" --user secretaria --class 1 \
    --subject "$subject" | awk '!/^#/ && ++row > 1' | wc -l)
  [ "$students" -gt 0 ] || fail "the demo class has no students"
  rotulix-cli label --server "$address" --user secretaria --class 1 --subject "$subject" \
    --source "$inputs/sample.pdf" --out /tmp/out/etiquetado.pdf --teacher-copy \
    > /tmp/label.log 2>&1 || fail "rotulix-cli label failed: $(tail -n 5 /tmp/label.log)"
  unset ROTULIX_PASSWORD
  qpdf --check /tmp/out/etiquetado.pdf > /dev/null || fail "qpdf rejects the labelled PDF"
  pages=$(qpdf --show-npages "$inputs/sample.pdf")
  [ "$(qpdf --show-npages /tmp/out/etiquetado.pdf)" -eq $(((students + 1) * pages)) ] ||
    fail "the labelled PDF does not hold $((students + 1)) copies"
  echo "labelled $students students and the teacher's copy"
}

stop_server() {
  kill -TERM "$server"
  wait "$server" || fail "the server ended with $?: $(tail -n 5 /run/rotulix-server.log)"
  server=
  grep -q "stopped" /run/rotulix-server.log || fail "the server did not stop cleanly"
}

# "systemctl enable" as the administrator runs it: the link the unit's
# [Install] section asks for.
enable_like_systemctl() {
  mkdir -p /etc/systemd/system/multi-user.target.wants
  ln -s "$unit" /etc/systemd/system/multi-user.target.wants/rotulix-server.service
}

echo "-- install"
install_packages
check_install
check_dependencies
check_help_and_manuals
check_languages_and_completion
check_unit

echo "-- a school served as the unit serves it"
init_school
# The administrator's edit of the configuration: a free port for the test.
sed -i 's/^listen = .*/listen = 127.0.0.1:0/' "$conf"
serve_as_the_unit
label_sample
stop_server
enable_like_systemctl

echo "-- remove: the database and the edited configuration stay"
dpkg -r rotulix rotulix-server
! installed rotulix && ! installed rotulix-server || fail "still installed after dpkg -r"
[ ! -e /usr/bin/rotulix-server ] && [ ! -e /usr/bin/rotulix ] || fail "programs left after remove"
[ -f "$db" ] || fail "remove took the database"
grep -q '^listen = 127.0.0.1:0$' "$conf" || fail "remove took the edited configuration"

echo "-- purge without the administrator's consent: the database stays"
dpkg --purge rotulix rotulix-server
[ ! -e "$conf" ] || fail "purge left $conf"
[ -f "$db" ] && [ "$(rights "$state")" = "700 rotulix:rotulix" ] ||
  fail "purge took the database without consent"
getent passwd rotulix > /dev/null || fail "purge took the user that owns the kept database"
[ ! -e /etc/systemd/system/multi-user.target.wants/rotulix-server.service ] ||
  fail "purge left the service enabled"

echo "-- installed again over the kept database, then purged with consent"
dpkg -i "$inputs"/rotulix-server_*.deb
[ "$(rights "$db")" = "600 rotulix:rotulix" ] || fail "reinstalling touched the database"
echo "rotulix-server rotulix-server/purge_database boolean true" | debconf-set-selections
dpkg --purge rotulix-server
[ ! -e "$state" ] || fail "purge with consent left $state"
dpkg --purge rotulix-common
[ ! -e /usr/share/locale/pt_BR/LC_MESSAGES/rotulix.mo ] || fail "purge left the catalogues"
! getent passwd rotulix > /dev/null && ! getent group rotulix > /dev/null ||
  fail "purge with consent left the rotulix user or group"
