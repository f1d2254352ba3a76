#!/usr/bin/env bash
# A throwaway PostgreSQL server for the fleet's tests and benchmarks, in a folder of its own:
#   fleet-server.sh start DIR   makes and starts a cluster under DIR (port in DIR/port), with the
#                               role "kiosk" (password in DIR/kiosk.password) and databases
#                               "orrery" and "other"; TLS on, with a CA in DIR/ca.crt
#   fleet-server.sh stop|start-again|pause|resume DIR
# initdb refuses to run as root, so as root the server runs as the system user orrery-pg.
set -euo pipefail
command=$1 dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=orrery-pg
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi
as_server() { if [ "$user" = "$(id -un)" ]; then "$@"; else runuser -u "$user" -- "$@"; fi; }
pg_ctl() { as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" "$@"; }
options() { echo "-p $(cat "$dir/port") -k $dir -c listen_addresses=127.0.0.1"; }
# The server's processes by id: the postmaster's, from its pid file, and its children's.
processes() {
  local main status
  main=$(head -1 "$dir/data/postmaster.pid")
  echo "$main"
  for status in /proc/[0-9]*/status; do
    grep -qx "PPid:[[:space:]]*$main" "$status" 2>/dev/null && basename "$(dirname "$status")"
  done
  return 0
}

free_port() {
  local port
  for port in $(seq $((20000 + RANDOM % 20000)) 65000); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

certificates() {
  ( cd "$dir"
    openssl req -new -x509 -days 2 -nodes -subj /CN=fleet-test-ca -keyout ca.key \
      -out ca.crt 2>/dev/null
    openssl req -new -nodes -subj /CN=localhost -keyout server.key -out server.csr 2>/dev/null
    printf 'subjectAltName=DNS:localhost\n' > san.ext
    openssl x509 -req -days 2 -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial \
      -extfile san.ext -out server.crt 2>/dev/null
    chmod 600 server.key )
}

case $command in
  start)
    mkdir -p "$dir"
    free_port > "$dir/port"
    head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$dir/kiosk.password"
    certificates
    chown -R "$user" "$dir"
    as_server "$bin/initdb" -D "$dir/data" -U postgres -A trust --no-sync >/dev/null
    # The kiosks' role logs in over TCP with a password; the admin over the socket.
    cat > "$dir/data/pg_hba.conf" <<HBA
local all all trust
host all postgres 127.0.0.1/32 trust
host all all 127.0.0.1/32 scram-sha-256
HBA
    cat >> "$dir/data/postgresql.conf" <<CONF
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
fsync = off
synchronous_commit = off
CONF
    pg_ctl -w -o "$(options)" start >/dev/null
    as_server "$bin/psql" -h "$dir" -p "$(cat "$dir/port")" -U postgres -q -v ON_ERROR_STOP=1 \
      -v password="$(cat "$dir/kiosk.password")" postgres <<SQL
CREATE ROLE kiosk LOGIN PASSWORD :'password';
CREATE DATABASE orrery OWNER kiosk;
CREATE DATABASE other OWNER kiosk;
SQL
    ;;
  start-again) pg_ctl -w -o "$(options)" start >/dev/null ;;
  stop) pg_ctl -w -m fast stop >/dev/null ;;
  pause) kill -STOP $(processes) ;;
  resume) kill -CONT $(processes) ;;
  *) echo "usage: fleet-server.sh start|stop|start-again|pause|resume DIR" >&2; exit 2 ;;
esac
