#!/bin/sh
# Writes the manual page of a program whose options QCommandLineParser describes, from its own "--help": the
# description line gives the name line, the option list the OPTIONS section.
# usage: make-help-manpage.sh PROGRAM VERSION OUTPUT
set -eu
program=$1
version=$2
output=$3
name=$(basename "$program")
help=$(mktemp)
trap 'rm -f "$help"' EXIT
LC_ALL=C.UTF-8 "$program" --help >"$help"
awk -v name="$name" -v version="$version" '
function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.\047]/)
        text = "\\&" text
    return text
}
NR == 1 { next } # "Usage: <path> [options]"
NR == 2 {
    description = $0
    sub(/\.$/, "", description)
    print ".\\\" -*- coding: UTF-8 -*-"
    print ".\\\" Made by the build from \"" name " --help\"."
    print ".TH " toupper(name) " 1 \"\" \"Cadrelle Transport " version "\" \"Commandes utilisateur\""
    print ".SH NOM"
    print roff(name) " \\- " roff(tolower(substr(description, 1, 1)) substr(description, 2))
    print ".SH SYNOPSIS"
    print ".B " roff(name)
    print "[\\fIoptions\\fR]"
    print ".SH DESCRIPTION"
    print roff($0)
    next
}
/^Options:/ { print ".SH OPTIONS"; print ".nf"; options = 1; next }
options && NF { print roff($0) }
END {
    if (options)
        print ".fi"
    print ".SH \"VOIR AUSSI\""
    print ".BR cadrelle\\-cli (1),"
    print ".BR cadrelle\\-transport (1)"
}
' "$help" >"$output"
