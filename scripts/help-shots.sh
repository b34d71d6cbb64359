#!/usr/bin/env bash
# Regenerates the pictures of the user guide: builds, makes every window of the program on the demonstration data
# with CADRELLE_SHOTS set (tests/help), and copies into data/help/images/ the pictures that the guide's pages show.
# A picture the pages show but no test made is reported and left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DCADRELLE_BUILD_TESTS=ON
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
export QT_QPA_PLATFORM=offscreen CADRELLE_SHOTS="$shots"
build/tests/tst_help -class TestGuide >"$shots/tst_help.log" 2>&1 || {
    cat "$shots/tst_help.log" >&2
    echo "help-shots : le test du guide a échoué (les images sont copiées quand même)" >&2
}
mkdir -p data/help/images
for name in $(grep -oh 'src="images/[^"]*\.png"' data/help/*.html | sed 's/^src="images\///; s/"$//' | sort -u); do
    if [[ -f "$shots/$name" ]]; then
        cp "$shots/$name" "data/help/images/$name"
    else
        echo "help-shots : aucune image produite pour $name (gardée telle quelle)" >&2

    fi
done
echo "help-shots : images du guide dans data/help/images/"
exit 0
