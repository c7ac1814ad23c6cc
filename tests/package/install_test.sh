#!/usr/bin/env bash
# The Debian packages installed, used, removed and purged on a fresh root.
#
# Makes rotulix and rotulix-server from the build folder (scripts/package.sh),
# checks them with lintian (any error fails), then works in a root of its
# own: an overlay over this machine's system (everything written lands in
# an empty folder of the test's), with the checkout and the build folder
# hidden, in a private mount namespace. There dpkg installs both packages,
# the installed programs answer --help, the service's unit is checked by
# systemd-analyze, a demo school is made as the rotulix user and served the
# way the unit runs it (its user, command line and umask, no new privileges,
# the system read-only but /var/lib/rotulix, private /tmp), and the sample
# exam is labelled against it with the installed rotulix-cli. The packages
# are then removed (the database and the edited configuration stay) and
# purged, first without and then with the administrator's consent to remove
# the database; at the end nothing of theirs may be left in the root.
#
# Needs root, unshare and overlayfs; says why and exits 77 (skipped) when
# the machine lacks them.
# Usage: tests/package/install_test.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=$(realpath "${1:?usage: install_test.sh BUILD_DIR}")
started=$(date +%s)

skip() {
  echo "SKIPPED: the package install test $*"
  exit 77
}

step() { echo "== $* ($(($(date +%s) - started)) s)"; }

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# ---------------------------------------------------------------- the machine
[ "$(id -u)" -eq 0 ] || skip "needs root (dpkg, overlayfs and chroot)"
for tool in unshare chroot dpkg-deb cpack mount setpriv; do
  command -v "$tool" > /dev/null || skip "needs $tool"
done
if ! unshare --mount --propagation private true 2> /dev/null; then
  skip "cannot make a private mount namespace here (unshare --mount failed)"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rotulix-install-test.XXXXXX")
trap '[ -n "${ROTULIX_KEEP_TEST_ROOT:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
mkdir -p "$work/upper" "$work/scratch" "$work/root" "$work/inputs"
probe=$(mktemp -d "$work/probe.XXXXXX")
mkdir -p "$probe/upper" "$probe/scratch" "$probe/root"
if ! unshare --mount --propagation private mount -t overlay overlay \
  -o "lowerdir=/,upperdir=$probe/upper,workdir=$probe/scratch" "$probe/root" 2> /dev/null; then
  skip "cannot mount an overlay over / here (no overlayfs in this kernel or container)"
fi
rm -rf "$probe"

# ---------------------------------------------------------------- the packages
step "packages"
mapfile -t debs < <("$source_dir/scripts/package.sh" "$build_dir")
[ ${#debs[@]} -eq 3 ] || fail "expected three packages, got: ${debs[*]}"
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
  dpkg-deb --field "$deb" Package Version Depends Recommends | sed 's/^/  /'
done
version=$(sed -n 's/^project(Rotulix VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
for deb in "${debs[@]}"; do
  [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
    fail "$(basename "$deb") is not version $version"
done
head -n 1 "$source_dir/packaging/debian/changelog" | grep -q "^rotulix ($version) " ||
  fail "packaging/debian/changelog has no entry for $version on top"

if command -v lintian > /dev/null; then
  step "lintian"
  lintian --fail-on error --tag-display-limit 0 "${debs[@]}" || fail "lintian found errors"
else
  echo "lintian is not installed: the packages are not linted"
fi

# Nothing of the packages may be on the machine before the test installs
# them: every path they hold is then known to be theirs.
for deb in "${debs[@]}"; do
  package=$(dpkg-deb --field "$deb" Package)
  if dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q installed; then
    skip "needs a machine where $package is not installed"
  fi
  while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && skip "needs a machine without $path"
  done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')
done
for path in /etc/rotulix /var/lib/rotulix; do
  [ -e "$path" ] && skip "needs a machine without $path"
done
getent passwd rotulix > /dev/null && skip "needs a machine without a rotulix user"

# ---------------------------------------------------------------- the root
cp "${debs[@]}" "$here/in_root.sh" "$source_dir/scripts/server-address.sh" \
  "$source_dir/tests/fixtures/sample.pdf" "$work/inputs/"

# Runs in a private mount namespace: everything mounted there goes when it ends.
enter_root() {
  local root=$work/root
  mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/scratch" "$root"
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  for dir in /tmp /run /root /home "$source_dir" "$build_dir"; do
    [ -d "$root$dir" ] && mount -t tmpfs -o mode=0755 tmpfs "$root$dir"
  done
  chmod 1777 "$root/tmp"
  mkdir -p "$root/tmp/inputs"
  mount --bind -o ro "$work/inputs" "$root/tmp/inputs"
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive /bin/bash /tmp/inputs/in_root.sh
}
export -f enter_root
export work source_dir build_dir
step "install, use, remove and purge in a fresh root"
unshare --mount --propagation private bash -c enter_root

# ---------------------------------------------------------------- leftovers
# What the root holds now that the machine does not: only the bookkeeping
# of dpkg, debconf and the shadow tools, and the caches dpkg's triggers
# rebuild, none of which may still name the packages (their backups aside).
# man-db's cache is left alone: its trigger runs "mandb -p", which adds
# pages and leaves dropping the removed ones to man-db's daily run.
step "leftovers"
bookkeeping='^/var/lib/dpkg/|^/var/log/|^/var/cache/debconf/|^/etc/\.pwd\.lock$|^/etc/(passwd|group|shadow|gshadow|subuid|subgid)-?$|^/usr/share/icons/hicolor/icon-theme\.cache$|^/usr/share/applications/mimeinfo\.cache$|^/etc/mailcap$|^/etc/ld\.so\.cache$'
backups='-$|-old$|^/var/log/|\.bak$'
left=0
leftover() {
  echo "left behind: $*"
  left=1
}
while IFS= read -r -d '' entry; do
  path=${entry#"$work/upper"}
  if [ -z "$path" ] || [[ $path == /var/cache/man/* ]]; then
    continue
  elif [ -d "$entry" ] && [ ! -L "$entry" ]; then
    [ -d "$path" ] || leftover "the folder $path"
  elif [ -c "$entry" ]; then
    leftover "$path was removed from the system"
  elif [ -f "$entry" ] && [ ! -L "$entry" ] && cmp -s "$entry" "$path"; then
    continue
  elif [[ $path == *rotulix* ]] || ! [[ $path =~ $bookkeeping ]]; then
    leftover "$path"
  elif ! [[ $path =~ $backups ]] && grep -q -a -e 'rotulix' "$entry"; then
    leftover "$path, which still names rotulix"
  fi
done < <(find "$work/upper" -print0)
[ $left -eq 0 ] || fail "the purged packages left files behind"

step "passed"
