#!/usr/bin/env bash
# Starts the local Firebird server (no systemd needed) and gives SYSDBA the password of the test machine,
# "plumbrook", which the server-mode tests pass explicitly. The program has no account built in: on a real
# server the administrator chooses SYSDBA's password and gives each workstation a user of its own (README).
set -euo pipefail
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO /etc/init.d/firebird3.0 start >/dev/null || true
for _ in $(seq 1 20); do
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
  sleep 0.5
done
probe_dir=$(mktemp -d)
chmod 777 "$probe_dir"
probe="$probe_dir/probe.fdb"
can_connect() {
  echo "select 1 from rdb\$database;" | isql-fb -q "localhost:$probe" -user SYSDBA -password "$1" >/dev/null 2>&1
}
echo "create database 'localhost:$probe' user 'SYSDBA' password 'plumbrook';" | isql-fb -q >/dev/null 2>&1 || true
if ! can_connect plumbrook; then
  old=$($SUDO sh -c '. /etc/firebird/3.0/SYSDBA.password 2>/dev/null; echo "$ISC_PASSWORD"')
  [ -f "$probe" ] || echo "create database 'localhost:$probe' user 'SYSDBA' password '$old';" | isql-fb -q
  echo "alter user SYSDBA password 'plumbrook' using plugin Srp; commit;" |
    isql-fb -q "localhost:$probe" -user SYSDBA -password "$old"
  $SUDO sed -i 's/^ISC_PASSWORD=.*/ISC_PASSWORD="plumbrook"/' /etc/firebird/3.0/SYSDBA.password
fi
can_connect plumbrook && echo "Firebird server ready on 127.0.0.1:3050 (SYSDBA/plumbrook)"
echo "drop database;" | isql-fb -q "localhost:$probe" -user SYSDBA -password plumbrook >/dev/null 2>&1 || true
rm -rf "$probe_dir"
