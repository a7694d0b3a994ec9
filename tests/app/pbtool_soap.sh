#!/usr/bin/env bash
# pbtool soap against the lab stand-in on a free loopback port: "call" prints the raw answer with
# the secret fields masked, "wrap" prints typed results with passwords masked and booleans such
# as ftp_passive and recordar_password shown; cache-encode and cache-decode round-trip a file,
# and a folder given as a cache file is refused for what it is. Proxy variables of the caller
# must not matter: loopback calls never go through a proxy.
set -eu
pbtool="$1"
labsim="$2"
resources="$3"
work=$(mktemp -d)
labsim_pid=
cleanup() {
  if [ -n "$labsim_pid" ]; then kill "$labsim_pid" 2>/dev/null || true; wait "$labsim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export http_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9 no_proxy=
mkfifo "$work/out"
# Over https, as the sample installation's connect.cfg asks, under a certificate it trusts.
mkdir "$work/bin"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout "$work/key.pem" \
  -out "$work/bin/lab-certificate.pem" >/dev/null 2>&1
"$labsim" --data "$resources/labsim" --secrets "$resources/secrets.cfg" --port 0 \
  --tls-cert "$work/bin/lab-certificate.pem" --tls-key "$work/key.pem" >"$work/out" &
labsim_pid=$!
read -r word address <"$work/out"
[ "$word" = listening ]

# The installation: the sample's files, with the servers of connect.cfg moved to labsim's port.
cp "$resources/secrets.cfg" "$work/bin/"
sed -e "s/^IP=.*/IP=$address/" -e "s/^IP2=.*/IP2=$address/" "$resources/connect.cfg" >"$work/bin/connect.cfg"
soap() { "$pbtool" soap --bin "$work/bin" "$@"; }

signature=$("$pbtool" sign --bin "$work/bin" 2051)
soap call "https://$address/dbinterface.asmx" dbinterfaceSoap getDistribData \
  idDistribuidor=2051 "signature=$signature" >"$work/raw"
grep -q "<user>fotoebro</user>" "$work/raw"
grep -q "<password>\*\*\*</password>" "$work/raw"
grep -q "<recordar_password>true</recordar_password>" "$work/raw"
if grep -q "Ebro-7731" "$work/raw"; then exit 1; fi

soap wrap GetDistribData 2051 >"$work/distrib"
grep -q "^  password=\*\*\*$" "$work/distrib"
grep -q "^  recordar_password=true$" "$work/distrib"
grep -q "^  user=fotoebro$" "$work/distrib"
soap wrap GetDadesFtp ALB2020 >"$work/ftp"
grep -q "^  ftp_passive=true$" "$work/ftp"
grep -q "^  pwd_input=\*\*\*$" "$work/ftp"
grep -q "^  usr_input=entrada$" "$work/ftp"

printf '<answer>caf\xc3\xa9</answer>' >"$work/answer.xml"
soap cache-encode "$work/answer.xml" "$work/KEY.xml"
soap cache-decode "$work/KEY.xml" >"$work/decoded"
cmp "$work/decoded" "$work/answer.xml"

mkdir "$work/folder.xml"
if soap cache-decode "$work/folder.xml" 2>"$work/err"; then exit 1; fi
grep -q "is a folder, not a file" "$work/err"
if grep -q "larger than" "$work/err"; then exit 1; fi
