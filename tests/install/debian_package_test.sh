#!/usr/bin/env bash
# Makes the Debian package of a build, installs it with dpkg into a scratch root (whose
# database holds only this system's records of the packages it depends on), runs what it
# installed as a user would, and removes it again: nothing may be left behind.
#   debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
tmux_server=txr-package-$$
cleanup() {
  tmux -L "$tmux_server" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Root may write anywhere, so there the programs run as nobody, who sees the installed tree
# as every other user does. Elsewhere dpkg runs under fakeroot, and the installed tree,
# which then belongs to the user, is made read-only as /usr is for a user.
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  as_root=()
  chmod 755 "$scratch"
else
  as_user=()
  as_root=(fakeroot)
fi
dpkg_in_root() {
  PATH=$PATH:/usr/sbin:/sbin "${as_root[@]}" dpkg --root="$root" --force-not-root --log="$scratch/dpkg.log" "$@" \
    >"$scratch/dpkg-output" 2>&1 || { cat "$scratch/dpkg-output"; fail "dpkg $*"; }
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$scratch"/package/txr314_"$version"_*.deb) || fail "no txr314_${version} package"
for name in TXR314.DCO TXR314.TCO TXR314.PCO edition.txt; do
  grep -Eq "^-r--r--r-- .* \./usr/share/txr314/sample/$name\$" <<<"$(dpkg-deb -c "$deb")" ||
    fail "the package does not hold /usr/share/txr314/sample/$name read-only"
done

# The package depends on the package of every library its programs load. ldconfig gives the
# libraries' paths; dpkg may know them with or without /usr in front.
unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
depends=$(dpkg-deb -f "$deb" Depends)
libraries=$(for program in "$unpacked"/usr/bin/* "$unpacked"/usr/libexec/txr314/*; do readelf -d "$program"; done |
            sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)
known=$(/sbin/ldconfig -p)
paths=()
for library in $libraries; do
  path=$(awk -v name="$library" '$1 == name && !found { print $NF; found = 1 }' <<<"$known")
  [ -n "$path" ] || fail "$library is not known to ldconfig"
  paths+=("${path#/usr}" "/usr${path#/usr}")
done
owners=$(dpkg -S "${paths[@]}" 2>/dev/null || true)
for library in $libraries; do
  owner=$(awk -v name="/$library" 'substr($0, length($0) - length(name) + 1) == name { sub(/[:,].*/, ""); print; exit }' <<<"$owners")
  [ -n "$owner" ] || fail "no package holds $library"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "$library comes from $owner, which Depends does not name: $depends"
done

root=$scratch/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
for package in $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g'); do
  dpkg-query -s "$package" >>"$admin/status" 2>/dev/null || fail "the dependency $package is not installed here"
  echo >>"$admin/status"
  : >"$admin/info/$(dpkg-query -W -f='${binary:Package}' "$package").list"
done
dpkg_in_root -i "$deb"
[ "$(dpkg-query --admindir="$admin" -W -f='${Status}' txr314)" = "install ok installed" ] ||
  fail "txr314 is not installed after dpkg -i"

sample=$root/usr/share/txr314/sample
for name in TXR314.DCO TXR314.TCO TXR314.PCO edition.txt; do
  [ -f "$sample/$name" ] || fail "$sample/$name is not installed"
done
[ ${#as_root[@]} -eq 0 ] || chmod a-w "$sample"
for program in txr314 txr314-window txrplay txrpress; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not installed"
  [ "$("${as_user[@]}" "$root/usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version"
  page=$root/usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no manual page for $program"
  shown=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>&1)
  grep -Eq "^ +$program +- " <<<"$shown" || fail "man -l $page does not name $program: $shown"
done

# The installed sample reads in its read-only folder; saving the settings there is refused.
played=$(echo 'a a S' | "${as_user[@]}" "$root/usr/bin/txrplay" "$sample") || fail "txrplay on the sample"
grep -q "Cannot access configuration file TXR314.CNF" <<<"$played" ||
  fail "S in the read-only sample did not show the configuration message: $played"

wait_for() {
  for _ in $(seq 100); do
    LC_ALL=C grep -qF "$1" <<<"$(tmux -L "$tmux_server" capture-pane -p -t reader 2>/dev/null)" && return 0
    sleep 0.1
  done
  tmux -L "$tmux_server" capture-pane -p -t reader >&2 || true
  fail "txr314 never showed: $1"
}
quoted_user=$(printf '%q ' "${as_user[@]}")
tmux -L "$tmux_server" -f /dev/null new-session -d -s reader -x 100 -y 30 \
  "$quoted_user '$root/usr/bin/txr314' '$sample'; echo \$? > '$scratch/end.new'; mv '$scratch/end.new' '$scratch/end'; sleep 60"
wait_for "press any other key now to begin reading the book."
# The first key leaves the title screen for the picture, drawn by the installed picture
# program in block symbols (U+2580 to U+259F); the second key leaves the picture.
tmux -L "$tmux_server" send-keys -t reader a
wait_for $'\xe2\x96'
tmux -L "$tmux_server" send-keys -t reader a
wait_for "KELL POINT"
tmux -L "$tmux_server" send-keys -t reader S
wait_for "Cannot access configuration file TXR314.CNF; press any key"
tmux -L "$tmux_server" send-keys -t reader a
tmux -L "$tmux_server" send-keys -t reader Escape
wait_for "Quit: forget all changes made in this session"
tmux -L "$tmux_server" send-keys -t reader Enter
for _ in $(seq 100); do [ -f "$scratch/end" ] && break; sleep 0.1; done
[ "$(cat "$scratch/end" 2>/dev/null)" = 0 ] || fail "txr314 on the read-only sample did not end with exit code 0"
[ ! -e "$sample/TXR314.CNF" ] || fail "a configuration file was written into the installed sample"

chmod u+w "$sample"
dpkg_in_root -P txr314
left=$(find "$root" -path "$admin" -prune -o -print | sed "s|^$root||" | grep -v '^$' | grep -v '^/var$\|^/var/lib$' || true)
[ -z "$left" ] || fail "dpkg -P left behind: $left"
echo "The package installs, runs and removes cleanly."
