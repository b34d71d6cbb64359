#!/usr/bin/env bash
# The Debian package as a user meets it: made once from the build folder, unpacked into a temporary folder, and
# checked there: its dependencies, its files, the desktop entry, the AppStream metainfo, the manual pages, lintian,
# the command-line tool and the program on a fresh home. Nothing is installed on the machine.
# usage: check_package.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man lintian timeout; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/cadrelle-transport_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no package named $(basename "$deb")"; }
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1)"

step "dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
has() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/ .*//' | grep -qx "$2"; }
# computed from the linked libraries, and the Firebird client and engine loaded while running
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libfbclient2 firebird3.0-server-core libxlsxwriter4; do
    has "$depends" "$package" || fail "Depends lacks $package"
done
has "$depends" firebird3.0-server && fail "firebird3.0-server must be recommended, not required"
has "$recommends" firebird3.0-server || fail "Recommends lacks firebird3.0-server"

step "files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for file in bin/cadrelle-transport bin/cadrelle-cli bin/cadrelle-partner-server \
    share/cadrelle-transport/EnvDL.odt share/applications/cadrelle-transport.desktop \
    share/icons/hicolor/scalable/apps/cadrelle-transport.svg share/icons/hicolor/48x48/apps/cadrelle-transport.png \
    share/icons/hicolor/256x256/apps/cadrelle-transport.png share/metainfo/fr.cadrelle.transport.metainfo.xml \
    share/man/man1/cadrelle-transport.1.gz share/man/man1/cadrelle-cli.1.gz \
    share/doc/cadrelle-transport/copyright share/doc/cadrelle-transport/changelog.gz; do
    [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
# the whole run-time data set: every entry of data/ but the build files, the scripts that make data files and
# the desktop integration (data/CMakeLists.txt)
(cd "$source/data" && find . -mindepth 1 -maxdepth 1 ! -name CMakeLists.txt ! -name package ! -name '*.py' \
    ! -name '*.qrc' -printf '%P\n') | while read -r entry; do
    [ -e "$usr/share/cadrelle-transport/$entry" ] || fail "data/$entry is not installed in /usr/share/cadrelle-transport"
done
if grep -rlF "$source" "$root" >"$work/refs"; then
    cat "$work/refs"
    fail "installed files name the source tree $source"
fi

step "desktop entry and metainfo"
desktop-file-validate "$usr/share/applications/cadrelle-transport.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/fr.cadrelle.transport.metainfo.xml"

step "manual pages"
for page in cadrelle-transport cadrelle-cli cadrelle-partner-server; do
    MANWIDTH=1000 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" ||
        { cat "$work/$page.err"; fail "man -l $page"; }
    [ -s "$work/$page.err" ] && { cat "$work/$page.err"; fail "man -l $page warns"; }
    [ -s "$work/$page.txt" ] || fail "man -l $page renders nothing"
done
# cadrelle-cli(1) says what the tool's usage says: every command line and every exit status
squeeze() { tr -s ' \n\t' '   ' | sed 's/‐//g'; }
rendered=$(squeeze <"$work/cadrelle-cli.txt")
"$usr/bin/cadrelle-cli" --help >"$work/usage.txt" || fail "cadrelle-cli --help"
"$usr/bin/cadrelle-cli" --manual-source | while IFS=$'\t' read -r kind first second; do
    case "$kind" in
    command) text="$first $second" ;;
    status) text="$first $second" ;;
    *) continue ;;
    esac
    grep -qF -- "$first" "$work/usage.txt" || fail "cadrelle-cli --help lacks: $first"
    grep -qF -- "$(squeeze <<<"$text")" <<<"$rendered" || fail "cadrelle-cli(1) lacks: $text"
done

step "lintian"
lintian --fail-on error "$deb" | tee "$work/lintian.txt" ||
    fail "lintian reports errors"

step "cadrelle-cli on a fresh home"
fresh_home() {
    local home=$1
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    echo "HOME=$home XDG_RUNTIME_DIR=$home/run"
}
run_in() {
    local home=$1
    shift
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_DIRS -u FIREBIRD_LOCK -u CADRELLE_SHOTS \
        $(fresh_home "$home") QT_QPA_PLATFORM=offscreen "$@"
}
home="$work/home-cli"
run_in "$home" "$usr/bin/cadrelle-cli" create-db "$home/essai.fdb" --demo || fail "cadrelle-cli create-db --demo"
run_in "$home" "$usr/bin/cadrelle-cli" info "$home/essai.fdb" | tee "$work/info.txt" || fail "cadrelle-cli info"
[ -s "$work/info.txt" ] || fail "cadrelle-cli info printed nothing"
[ -d "$home/.cache/cadrelle/firebird-lock" ] || fail "no lock folder in the fresh home"

# Starts a program on a fresh home, offscreen, until it has laid out the user folder and its demonstration
# database (or 60 s have passed), then stops it; prints the files it made under ~/.local/share.
start_program() {
    local program=$1 home=$2
    run_in "$home" timeout -s KILL 90 "$program" >"$home.log" 2>&1 &
    program_pid=$!
    local data="$home/.local/share/Cadrelle_Datas"
    for _ in $(seq 1 120); do
        [ -f "$data/BRISANE_DEMO.BRZ" ] && [ -f "$home/.local/share/Cadrelle_Varizudidu/BRISANE.BRZ" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.5
    done
    sleep 2 # the rest of the start-up (style, logs) runs while the login waits
    kill -TERM "$program_pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.25; done
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    (cd "$home/.local/share" 2>/dev/null && find . -type f | sort)
}

step "cadrelle-transport on a fresh home"
packaged=$(start_program "$usr/bin/cadrelle-transport" "$work/home-package")
echo "$packaged"
built=$(start_program "$build/src/cadrelle-transport" "$work/home-build")
for file in ./Cadrelle_Datas/BRISANE_DEMO.BRZ ./Cadrelle_Varizudidu/BRISANE.BRZ; do
    grep -qx "$file" <<<"$packaged" || { cat "$work/home-package.log"; fail "the packaged program made no $file"; }
done
# the package ships no demonstration database (its dates would be those of the day the package was made): the
# program made it from its scripts, and the tool reads it
[ -e "$usr/share/cadrelle-transport/BRISANE.BRZ" ] && fail "the package ships a demonstration database"
run_in "$work/home-package" "$usr/bin/cadrelle-cli" info "$work/home-package/.local/share/Cadrelle_Datas/BRISANE_DEMO.BRZ" \
    >/dev/null || fail "cadrelle-cli cannot read the demonstration database the program made"
if [ "$packaged" != "$built" ]; then
    diff <(echo "$built") <(echo "$packaged") || true
    fail "the packaged program lays out another user folder than the build folder's"
fi
echo "packaging checks passed"
