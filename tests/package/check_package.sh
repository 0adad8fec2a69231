#!/usr/bin/env bash
# Builds the .deb from a configured build folder and checks it as an installer
# would: its files, its dependencies against this machine, its desktop entry,
# its AppStream metainfo and manual page, that lintian finds no error in it,
# and that the packaged program answers --version and starts and keeps running.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail

build=$1
# The end-to-end tests' start: a work folder removed at exit, the processes
# started ended then, fail, and waits that poll for a state.
test_name=package
# shellcheck source=../e2e/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.sh"
work=$workdir

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/sortdemo_*.deb)

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/sortdemo ./usr/share/applications/sortdemo.desktop \
    ./usr/share/icons/hicolor/scalable/apps/sortdemo.svg ./usr/share/metainfo/org.example.sortdemo.metainfo.xml \
    ./usr/share/man/man1/sortdemo.1.gz ./usr/share/doc/sortdemo/copyright ./usr/share/doc/sortdemo/changelog.gz; do
    grep -q " $file\$" <<<"$contents" || fail "$file missing from the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6charts6 libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n libqt6svg6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
dpkg --dry-run -i "$deb" >"$work/dry-run.log" 2>&1 || fail "dpkg would not install it: $(cat "$work/dry-run.log")"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/sortdemo.desktop" || fail "desktop entry is not valid"
grep -q '^Categories=.*Education;' "$work/root/usr/share/applications/sortdemo.desktop" || fail "not in Education"
grep -q '^Name\[ru\]=' "$work/root/usr/share/applications/sortdemo.desktop" || fail "no Russian name"
# A file manager passes the file it opens with the program; claiming a type
# would make the program the default for every text file.
grep -qx 'Exec=sortdemo %f' "$work/root/usr/share/applications/sortdemo.desktop" || fail "Exec takes no file"
! grep -q '^MimeType=' "$work/root/usr/share/applications/sortdemo.desktop" || fail "the desktop entry claims a type"

# The metainfo alone and with the desktop entry it launches; its release, the
# manual page and --version all tell the package's version.
metainfo=$work/root/usr/share/metainfo/org.example.sortdemo.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1 || fail "metainfo: $(cat "$work/metainfo.log")"
appstreamcli validate-tree --no-net "$work/root" >"$work/tree.log" 2>&1 || fail "metainfo with the desktop entry: $(cat "$work/tree.log")"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the metainfo's release is not $version"
zcat "$work/root/usr/share/man/man1/sortdemo.1.gz" | grep -q "^\.TH SORTDEMO 1 .* \"sortdemo $version\"" ||
    fail "the manual page is not of version $version"
[[ $(env -u DISPLAY "$work/root/usr/bin/sortdemo" --version) == "sortdemo $version" ]] || fail "--version is not $version"
# It brings no library of its own: a search path of its own would have the
# loader look beside it for each library before the system's places.
! readelf -d "$work/root/usr/bin/sortdemo" | grep -E '\((RPATH|RUNPATH)\)' || fail "the program carries a library search path"

# The chart and the print dialog are modules the program loads when a window
# first needs one, from the folder it names relative to itself: they are
# there, each needs its Qt library, and the program needs neither, nor Qt
# OpenGL or a GL library, which Qt Charts brings.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
modules=$work/root/usr/$libdir/sortdemo
relative=$(realpath -m --relative-to="$work/root/usr/bin" "$modules")
strings -el "$work/root/usr/bin/sortdemo" | grep -qx "$relative" ||
    fail "the program does not look for its modules in $relative"
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
for module in chartkit:libQt6Charts printkit:libQt6PrintSupport; do
    file=$modules/${module%%:*}.so
    [[ -f $file ]] || fail "${file#"$work/root"} missing from the package"
    needed "$file" | grep -q "^${module#*:}\.so" || fail "${file#"$work/root"} does not need ${module#*:}"
    ! readelf -d "$file" | grep -E '\((RPATH|RUNPATH)\)' || fail "${file#"$work/root"} carries a library search path"
done
! needed "$work/root/usr/bin/sortdemo" | grep -E '^lib(Qt6Charts|Qt6OpenGL|Qt6PrintSupport|EGL|GLX|OpenGL|GL)[.]' ||
    fail "the program itself needs a library only its modules should"

# Errors fail; what lintian still says is listed.
lintian --fail-on error --display-level '>=info' "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
sed 's/^/package: lintian: /' "$work/lintian.log"

QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/sortdemo" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
# Started once it has Qt's offscreen platform and waits in its event loop;
# a loaded machine may take a while, a program that cannot start ends.
started_or_ended() { waits_in_event_loop "$app_pid" offscreen || ! kill -0 "$app_pid" 2>/dev/null; }
wait_until 30 started_or_ended || true
waits_in_event_loop "$app_pid" offscreen || fail "the packaged program did not start: $(cat "$work/app.log")"
kill -0 "$app_pid" 2>/dev/null || fail "the packaged program did not keep running: $(cat "$work/app.log")"

echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs, validates and starts"
