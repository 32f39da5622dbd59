#!/usr/bin/env bash
# Checks the Debian package tools/package.sh built (or the .deb given): it
# holds the programs, the desktop entry, metainfo, data-file type, icons, manual
# pages, bash completion and the cable's udev rule; its control fields are right; the desktop entry
# and the metainfo validate; lintian finds no error and no warning (its notes
# are listed);
# and the programs unpacked from it print their version without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  deb=$1
else
  debs=(build/qx70_*.deb)
  [[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || { echo "no single build/qx70_*.deb: run tools/package.sh" >&2; exit 1; }
  deb=${debs[0]}
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

version=$(dpkg-deb -f "$deb" Version)
echo "$deb: $(dpkg-deb -f "$deb" Package) $version $(dpkg-deb -f "$deb" Architecture)"
[[ $(dpkg-deb -f "$deb" Section) == hamradio ]] || fail "Section is not hamradio"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libstdc++6; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] || fail "Depends lacks $lib"
done
[[ $(dpkg-deb -f "$deb" Description | wc -l) -ge 4 ]] || fail "the description has no long part"

# The file list.
id=org.qx70.programmer
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
expected=(
  /usr/bin/qx70 /usr/bin/qx70-cli /usr/bin/qx70-radio-sim
  /usr/lib/qx70/cli/libqx70-cli-pdf.so /usr/lib/qx70/desktop/libqx70-print.so
  /usr/share/applications/$id.desktop
  /usr/share/metainfo/$id.metainfo.xml
  /usr/share/mime/packages/$id.xml
  /usr/share/icons/hicolor/scalable/apps/$id.svg
  /usr/share/man/man1/qx70.1.gz /usr/share/man/man1/qx70-cli.1.gz /usr/share/man/man1/qx70-radio-sim.1.gz
  /usr/share/bash-completion/completions/qx70-cli
  /usr/share/doc/qx70/copyright
  /usr/lib/udev/rules.d/70-qx70-cable.rules
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do grep -qxF "$file" "$work/files" || fail "the package lacks $file"; done
echo "files: $(grep -vc '/$' "$work/files"), the ${#expected[@]} expected ones among them"

root=$work/root
dpkg-deb -x "$deb" "$root"
for size in "${sizes[@]}"; do
  # The PNG header's width and height, big-endian at bytes 16..23.
  read -r -a wh <<<"$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")"
  w=$(((wh[0] << 24) | (wh[1] << 16) | (wh[2] << 8) | wh[3]))
  h=$(((wh[4] << 24) | (wh[5] << 16) | (wh[6] << 8) | wh[7]))
  ((w == size && h == size)) || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"
zcat "$root/usr/share/doc/qx70/changelog.gz" | head -1 | grep -qF "qx70 ($version)" ||
  fail "the changelog's first entry is not $version"
grep -qx "License: GPL-3.0-or-later" "$root/usr/share/doc/qx70/copyright" || fail "the copyright names no GPL-3.0-or-later"

# The data-file type as the desktop will see it: *.dat at a low weight.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/$id.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; fail "update-mime-database"; }
grep -qxF "10:application/x-qx70-data:*.dat" "$work/mime/globs2" || fail "the MIME database lacks *.dat at weight 10"

# lintian: errors and warnings fail, notes are listed. (As root it says it should not be.)
lintian --display-info "$deb" >"$work/lintian" 2>&1 || true
grep -v "running with root privileges" "$work/lintian" | sed 's/^/lintian: /' || true
grep -q '^E:' "$work/lintian" && fail "lintian reports errors"
grep -q '^W:' "$work/lintian" && fail "lintian reports warnings"
echo "lintian: $(grep -c '^E:' "$work/lintian" || true) errors, $(grep -c '^W:' "$work/lintian" || true) warnings," \
  "$(grep -c '^I:' "$work/lintian" || true) notes"

# The programs as installed, without a display.
for program in qx70 qx70-cli qx70-radio-sim; do
  line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version) ||
    fail "$program --version failed"
  echo "$line"
  [[ $line == "$program $version"* ]] || fail "$program --version does not say $program $version"
done

# qx70-cli loads its PDF library (only print needs Qt Gui) from where the
# package puts it.
"$root/usr/bin/qx70-cli" new -o "$work/blank.dat" >/dev/null || fail "qx70-cli new failed"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/qx70-cli" print "$work/blank.dat" \
  --pdf "$work/blank.pdf" || fail "qx70-cli print failed as installed"
[[ $(head -c 5 "$work/blank.pdf" 2>/dev/null) == "%PDF-" ]] || fail "qx70-cli print wrote no PDF as installed"
if ldd "$root/usr/bin/qx70-cli" | grep -q libQt6Gui; then fail "qx70-cli links Qt Gui itself"; fi

# The desktop program prints through its print library, which holds Qt
# PrintSupport; the program itself does not load it at start.
if ldd "$root/usr/bin/qx70" | grep -q libQt6PrintSupport; then fail "qx70 links Qt PrintSupport itself"; fi
print_library=$root/usr/lib/qx70/desktop/libqx70-print.so
ldd "$print_library" | grep -q "not found" && fail "the print library needs a library that is not there"
[[ $(nm -D --defined-only "$print_library" | awk '$2 == "T" {print $3}') == qx70Printing ]] ||
  fail "the print library does not export qx70Printing alone"

((failures == 0)) || { echo "$failures package checks failed" >&2; exit 1; }
echo "the package passed its checks"
