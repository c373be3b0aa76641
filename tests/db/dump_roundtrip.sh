#!/usr/bin/env bash
# Checks the built database file and default script with isql-fb alone:
#  - the dump of a database loaded with 000.sql gives back exactly its statement lines;
#  - every insert procedure runs and every dump source answers;
#  - awkward labels dump as lines a project file can hold (one ";" at the end, no "|", no double
#    quote) and replaying those lines restores the same bytes.
# Usage: dump_roundtrip.sh ISQL DATABASE DEFAULT_SCRIPT
set -euo pipefail
export LC_ALL=C
isql=$1 database=$2 script=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK=$work/lock
mkdir -p "$FIREBIRD_LOCK"
db=$work/test.fdb
cp "$database" "$db"
chmod u+rw "$db"
connect="CONNECT '$db' USER 'SYSDBA' PASSWORD 'quillbend';"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs SQL from stdin; fails on any error.
run() {
    { echo "$connect"; cat; echo "COMMIT;"; } > "$work/run.sql"
    "$isql" -q -b -i "$work/run.sql" > "$work/run.out" 2>&1 || { cat "$work/run.out" >&2; fail "isql-fb"; }
    if grep -aq 'Statement failed\|SQLSTATE' "$work/run.out"; then cat "$work/run.out" >&2; fail "isql-fb"; fi
}

sources="DUMPINFOBASE DUMPTYPEADRESSE DUMPTYPEFONCTION DUMPMODEDAS DUMPADRESSE DUMPCMSI DUMPFCT
         DUMPVOIETRANS DUMPECS DUMPZONE DUMPMATRICAGE"

# The statement lines a save would write, in file order, without padding.
dump() {
    { echo "SET HEADING OFF;"; for s in $sources; do echo "SELECT CHAINE FROM $s;"; done; } | run
    grep -a '^INSERT INTO ' "$work/run.out" | sed 's/ *$//' > "$1"
}

# 000.sql: its statement lines (CR LF stripped), without the check line.
tr -d '\r' < "$script" | grep -av '^|' > "$work/default.lines"
grep -aq '^|crc=[0-9]*-[0-9]*|' "$script" || fail "000.sql has no check line"

run < "$work/default.lines"
dump "$work/default.dump"
cmp "$work/default.lines" "$work/default.dump" || {
    diff "$work/default.lines" "$work/default.dump" >&2 || true
    fail "the dump of 000.sql differs from its lines"
}

# Labels that would break a project line if written as plain literals, and some that would not.
# Hex of the Windows-1252 bytes: a'b"c;d|e°€ / a;b / a|b / a"b / l'été / a tab / CR LF / DEL /
# trailing blanks / empty.
labels=("61276222633B647C65B080" "613B62" "617C62" "612262" "6C27E974E9" "610962" "610D0A62" "617F"
        "612020" "")
{
    echo "SET HEADING OFF;"
    echo "SELECT IDADRESSE FROM INSERT_CMSI('CMSI-n' || ASCII_CHAR(176) || '1', 1);"
    echo "SELECT ID_ECS FROM INSERT_ECS(1, 'ECS-n' || ASCII_CHAR(176) || '1');"
    echo "SELECT ID_BUS FROM INSERT_BUS(1, 'BUS-n' || ASCII_CHAR(176) || '1', 1);"
    echo "SELECT IDRACK FROM INSERT_RACK(1, 1, 'Rack-n' || ASCII_CHAR(176) || '1');"
    echo "SELECT ID_RTX4 FROM INSERT_RTX4(1, 3, 'RTX4-n' || ASCII_CHAR(176) || '3-1');"
    echo "SELECT ID_VOIE FROM INSERT_VOIE(1, 5, 'Voie-n' || ASCII_CHAR(176) || '1');"
    echo "SELECT IDKVEB FROM INSERTKVEB(1, 6, 'KVEB');"
    echo "SELECT ID_FONCTION FROM INSERT_FONCTION(1, 4, 'UGA', 9, 30);"
    echo "SELECT ID_FONCTION FROM INSERT_FONCTION(5, 4, 'Fonction', 4, 0);"
    n=1
    for hex in "${labels[@]}"; do
        echo "SELECT ID_ZONE FROM INSERT_ZONE($n, 2, X'$hex');"
        n=$((n + 1))
    done
    echo "INSERT INTO voietrans (IDVoieTrans) VALUES (6);"
    echo "INSERT INTO matricage VALUES ('8', '6');"
    echo "INSERT INTO matricage VALUES ('8', '6');"
    echo "UPDATE infobase SET NomConfig = X'3B7C22', NomInstallateur = NULL;"
} | run
# The procedures hand out identifiers 1, 2, ... in call order.
ids=$(grep -a '^ *[0-9][0-9]* *$' "$work/run.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[[ $ids == "$(seq -s " " 1 $((9 + ${#labels[@]})))" ]] || fail "procedure results: $ids"

dump "$work/full.dump"
[[ $(grep -ac '^INSERT INTO matricage' "$work/full.dump") == 2 ]] || fail "a repeated link must stay two rows"
grep -aq "^INSERT INTO voietrans (.*) VALUES (6,0,'collectif',0,0,0,0,'entree',0,0,0,0,0,0,0);$" \
    "$work/full.dump" || fail "voietrans defaults"
grep -aq "^INSERT INTO fonction (.*) VALUES (8,9,0,0,0,30,0,0,0,0,0,0,0,0);$" "$work/full.dump" ||
    fail "the UGA's value goes to Duree"
while IFS= read -r line; do
    [[ $line == *";" ]] || fail "line does not end with ';': $line"
    semis=${line//[^;]/}
    [[ ${#semis} == 1 ]] || fail "more than one ';': $line"
    [[ $line != *"|"* && $line != *'"'* ]] || fail "'|' or double quote: $line"
    [[ $line != *[[:cntrl:]]* ]] || fail "control character: $line"
    (( ${#line} <= 1024 )) || fail "longer than the dump sources hold: $line"
done < <(LC_ALL=C cat "$work/full.dump")

# Replay the dump into an emptied database: same dump, and every label byte for byte.
{
    for t in infobase typeadresse typefonction modedas adresse cmsi fonction voietrans ecs zone matricage; do
        echo "DELETE FROM $t;"
    done
    cat "$work/full.dump"
} | run
dump "$work/replayed.dump"
cmp "$work/full.dump" "$work/replayed.dump" || fail "replaying the dump changes it"
{
    echo "SET HEADING OFF;"
    for hex in "${labels[@]}"; do
        echo "SELECT 'count', COUNT(*) FROM adresse WHERE IdType = 9 AND Libelle = X'$hex';"
    done
    echo "SELECT 'count', COUNT(*) FROM infobase WHERE NomConfig = X'3B7C22' AND NomInstallateur IS NULL;"
} | run
counts=$(grep -a '^count' "$work/run.out" | awk '{print $2}' | tr '\n' ' ')
[[ $counts == "$(printf '1 %.0s' $(seq 0 ${#labels[@]}))" ]] || fail "labels not restored byte for byte: $counts"

echo "dump round trip: OK"
