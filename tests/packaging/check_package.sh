#!/usr/bin/env bash
# Makes the Debian package from a built tree, unpacks it and checks what a user gets from it.
# Usage: check_package.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one package: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $deb"

# Control fields: computed library dependencies (libmosquitto1 from vezha-record --mqtt), section.
info=$(dpkg-deb -f "$deb" Package Section Depends)
echo "$info"
grep -qx "Package: vezha" <<<"$info" || fail "package name"
grep -qx "Section: science" <<<"$info" || fail "section"
for dep in libqt6widgets6 libqcustomplot libmosquitto1 qt6-qpa-plugins; do
    grep -q "^Depends:.*$dep" <<<"$info" || fail "Depends lacks $dep"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The command in bin leads to the program, and the help program sits in "help" beside it,
# where the program looks for it.
link=$root/usr/bin/vezha
if [[ -L $link ]]; then
    target=$(readlink "$link")
    [[ $target != /* ]] || fail "usr/bin/vezha points to an absolute path: $target"
    program=$(cd "$(dirname "$link")" && realpath -m "$target")
    [[ -f $program && -x $program ]] || fail "usr/bin/vezha leads nowhere: $target"
    [[ -x $(dirname "$program")/help/help ]] || fail "no help/help beside $program"
else
    fail "usr/bin/vezha is not a symbolic link"
    program=$link
fi
sim=$root/usr/bin/vezha-pyrometer-sim
[[ -x $sim ]] || fail "no simulator in usr/bin"
recorder=$root/usr/bin/vezha-record
[[ -x $recorder ]] || fail "no vezha-record in usr/bin"
export_cli=$root/usr/bin/vezha-export
[[ -x $export_cli ]] || fail "no vezha-export in usr/bin"

# Every program finds its libraries on this system.
for exe in "$program" "$(dirname "$program")/help/help" "$sim" "$recorder" "$export_cli"; do
    [[ -f $exe ]] || continue
    file -b "$exe" | grep -q "^ELF" || fail "$exe is not a program"
    if missing=$(ldd "$exe" | grep "not found"); then fail "$exe: $missing"; fi
done

# The test tooling (src/devtools: the automation driver, the screenshot tour, the scripted
# answers) is in vezha-dev only: the shipped program holds none of its symbols or type names.
if [[ -f $program ]]; then
    devtools='Automation|ScreenshotTour|ScriptedPrompts|(GraphMarks|Note|Reference|Rate|Alarm)Pictures'
    found=$({ nm -C "$program" 2>/dev/null || true; strings -a "$program"; } | grep -E "$devtools" || true)
    [[ -z $found ]] || fail "the program holds the test tooling: $(head -n3 <<<"$found")"
fi

# The recorder runs without windows: no widgets, no display, and it answers --help.
if [[ -x $recorder ]]; then
    if ldd "$recorder" | grep -qE 'libQt6(Widgets|Gui)'; then fail "vezha-record links Qt's windows"; fi
    env -u DISPLAY -u WAYLAND_DISPLAY "$recorder" --help >"$scratch/record-help.txt" 2>&1 ||
        fail "vezha-record --help: $(cat "$scratch/record-help.txt")"
    grep -q -- "--continue" "$scratch/record-help.txt" || fail "vezha-record --help says nothing of --continue"
fi
unit=$root/usr/lib/systemd/system/vezha-record@.service
if [[ -f $unit ]]; then
    for line in "ExecStart=/usr/bin/vezha-record --continue \$VEZHA_RECORD_OPTIONS %i" \
                "SupplementaryGroups=dialout" "RestartPreventExitStatus=2"; do
        grep -qxF "$line" "$unit" || fail "the unit lacks $line"
    done
else
    fail "no systemd unit vezha-record@.service"
fi
# The command-line export runs from the package and turns a data file into CSV.
if [[ -x $export_cli ]]; then
    "$export_cli" --version | grep -q "^vezha-export " || fail "vezha-export --version"
    printf '14.12.26\r\n09:00:00\r\n1000\r\n' >"$scratch/one.grf"
    csv=$(env -u LC_ALL -u LC_TIME LANG=uk_UA.UTF-8 "$export_cli" "$scratch/one.grf" | od -An -c | tr -s ' \n' ' ')
    expected=$(printf 'datetime,temperature_c\r\n2026-12-14T09:00:00,1000\r\n' | od -An -c |
        tr -s ' \n' ' ')
    [[ $csv == "$expected" ]] || fail "vezha-export wrote: $csv"
fi

# Desktop entry and icons. The entry's name is the AppStream component id.
app_id=io.github.vezha.vezha
desktop=$root/usr/share/applications/$app_id.desktop
if [[ -f $desktop ]]; then
    for line in "Name=Вежа" "Exec=vezha" "Icon=vezha" "Type=Application"; do
        grep -qx "$line" "$desktop" || fail "desktop entry lacks $line"
    done
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
else
    fail "no desktop entry $app_id.desktop"
fi
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/vezha.png
    if [[ -f $icon ]]; then
        file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon: $(file -b "$icon")"
    else
        fail "no ${size}x${size} icon"
    fi
done

# AppStream metadata: valid without warnings, for the desktop entry above.
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [[ -f $metainfo ]]; then
    appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$scratch/appstream.log")"
    grep -qF "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $app_id.desktop"
else
    fail "no AppStream metadata $app_id.metainfo.xml"
fi

# Debian's documents: a machine-readable copyright file and a changelog whose newest entry, like
# the manual pages and the metainfo's newest release, names the package's version.
version=$(dpkg-deb -f "$deb" Version)
doc=$root/usr/share/doc/vezha
if [[ -f $doc/copyright ]]; then
    head -n1 "$doc/copyright" |
        grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
        fail "copyright file is not in the machine-readable format"
    grep -qx "License: MIT" "$doc/copyright" || fail "copyright file names no MIT licence"
else
    fail "no $doc/copyright"
fi
if [[ -f $doc/changelog.gz ]]; then
    gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
    newest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1) ||
        fail "changelog does not parse: $newest"
    [[ $newest == "$version" ]] || fail "changelog's newest entry is $newest, the package $version"
else
    fail "no $doc/changelog.gz"
fi
if [[ -f $metainfo ]]; then
    release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2 || true)
    [[ $release == "$version" ]] || fail "metainfo's newest release is $release, the package $version"
fi

# A manual page for every command, which man renders without a warning.
for exe in "$root"/usr/bin/*; do
    name=$(basename "$exe")
    page=$root/usr/share/man/man1/$name.1.gz
    if [[ ! -f $page ]]; then
        fail "no manual page for $name"
        continue
    fi
    # groff's warnings as lintian asks for them, then the page as a reader sees it.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 \
        >/dev/null || true)
    [[ -z $warnings ]] || fail "man $name: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$scratch/$name.txt" 2>&1 ||
        fail "man -l $name: $(cat "$scratch/$name.txt")"
    th=$(gzip -dc "$page" | grep -m1 '^\.TH' || true)
    [[ $th == *" $version\""* ]] || fail "manual page of $name is not of version $version: $th"
done

# vezha-record's manual page describes the options its --help lists, no more and no fewer.
long_options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
if [[ -f $scratch/vezha-record.txt && -f $scratch/record-help.txt ]]; then
    long_options <"$scratch/record-help.txt" >"$scratch/record-help.options"
    sed -n '/^OPTIONS$/,/^[A-Z]/p' "$scratch/vezha-record.txt" | long_options \
        >"$scratch/record-man.options"
    [[ -s $scratch/record-help.options ]] || fail "no options found in vezha-record --help"
    diff -u "$scratch/record-help.options" "$scratch/record-man.options" \
        --label "vezha-record --help" --label "man vezha-record" >"$scratch/options.diff" ||
        fail "vezha-record's --help and manual page list different options:
$(cat "$scratch/options.diff")"
fi
# So does vezha-export's.
if [[ -f $scratch/vezha-export.txt && -x $export_cli ]]; then
    "$export_cli" --help | long_options >"$scratch/export-help.options"
    sed -n '/^OPTIONS$/,/^[A-Z]/p' "$scratch/vezha-export.txt" | long_options \
        >"$scratch/export-man.options"
    grep -qx -- --follow "$scratch/export-help.options" || fail "vezha-export --help: no --follow"
    diff -u "$scratch/export-help.options" "$scratch/export-man.options" \
        --label "vezha-export --help" --label "man vezha-export" >"$scratch/options.diff" ||
        fail "vezha-export's --help and manual page list different options:
$(cat "$scratch/options.diff")"
fi

# Programs are stripped: the package carries no debugging symbols.
for exe in "$program" "$(dirname "$program")/help/help" "$sim" "$recorder" "$export_cli"; do
    [[ -f $exe ]] || continue
    file -b "$exe" | grep -q ", stripped" || fail "$exe is not stripped"
done

# lintian finds no error and no warning (scripts/package holds the release package to the same).
if report=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>"$scratch/lintian.err"); then
    bad=$(grep -E '^[EW]: ' <<<"$report" || true)
    [[ -z $bad ]] || fail "lintian:
$bad"
else
    fail "lintian did not run: $(cat "$scratch/lintian.err")"
fi

# Nothing from the build tree leaks in (tests, benchmarks, static libraries, headers).
stray=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E '(_tests|tst_|bench|\.a$|\.h$)' || true)
[[ -z $stray ]] || fail "unexpected files: $stray"

if ((failures)); then
    dpkg-deb -c "$deb"
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
