#!/bin/sh
# Writes the manual page cadrelle-cli(1) from the tool's own usage: "cadrelle-cli --manual-source" gives every
# command with its options and what it does, and the exit statuses, as `cadrelle-cli --help` prints them.
# usage: make-cli-manpage.sh CADRELLE_CLI VERSION OUTPUT
set -eu
cli=$1
version=$2
output=$3
source=$(mktemp)
trap 'rm -f "$source"' EXIT
"$cli" --manual-source >"$source"
awk -F '\t' -v version="$version" '
# Text for roff: backslashes shown as such, "-" as a hyphen-minus, no control character at the start of a line.
function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.\047]/)
        text = "\\&" text
    return text
}
BEGIN {
    print ".\\\" -*- coding: UTF-8 -*-"
    print ".\\\" Made by the build from \"cadrelle-cli --manual-source\": edit the usage texts of tools/cli, not this page."
    print ".TH CADRELLE-CLI 1 \"\" \"Cadrelle Transport " version "\" \"Commandes utilisateur\""
    print ".SH NOM"
    print "cadrelle\\-cli \\- Cadrelle Transport en ligne de commande"
}
$1 == "synopsis" {
    print ".SH SYNOPSIS"
    print ".nf"
    print "\\fB" roff($2) "\\fR"
    print "\\fBcadrelle\\-cli \\-\\-help\\fR"
    print ".fi"
    print ".SH DESCRIPTION"
    print ".B cadrelle\\-cli"
    print "donne accès, sans fenêtre, au même cœur que le programme"
    print ".BR cadrelle\\-transport (1):"
    print "créer une base, la décrire, calculer des prix, imprimer des documents en PDF, transmettre une livraison au"
    print "serveur de commandes d\047un partenaire."
    print ".PP"
    print "Une base (DATABASE) est le chemin d\047un fichier, ouvert par le moteur Firebird embarqué, ou"
    print ".IR hôte : chemin"
    print "sur un serveur Firebird. Les options \\fB\\-\\-user\\fR et \\fB\\-\\-password\\fR donnent le compte de la"
    print "connexion ; sans elles, c\047est celui du programme."
    print ".PP"
    print "Sans argument, la commande écrit son utilisation sur la sortie d\047erreur ; avec \\fB\\-\\-help\\fR, sur la"
    print "sortie standard. Cette page est faite du même texte."
    print ".SH COMMANDES"
    next
}
$1 == "command" {
    print ".TP"
    print "\\fB" roff($2) "\\fR"
    print roff($3)
    next
}
$1 == "status" {
    if (!statuses++)
        print ".SH \"ÉTAT DE SORTIE\""
    print ".TP"
    print ".B " $2
    print roff($3)
    next
}
END {
    print ".SH ENVIRONNEMENT"
    print ".TP"
    print ".B FIREBIRD_LOCK"
    print "dossier des fichiers de verrou du moteur embarqué ; par défaut"
    print ".IR ~/.cache/cadrelle/firebird\\-lock/ ,"
    print "créé au besoin."
    print ".SH \"VOIR AUSSI\""
    print ".BR cadrelle\\-transport (1)"
}
' "$source" >"$output"
