#!/usr/bin/env bash
# A throw-away MariaDB server for the tests: loopback only, data, keys and
# logs in one folder, run as the calling user (as root too, as in CI).
#
#   scripts/mariadb-test-server.sh start DIR   initialise DIR on first use, start the
#                                              server and wait until the test account logs in
#   scripts/mariadb-test-server.sh stop DIR    stop the server of DIR (data kept, so a
#                                              later start finds the same databases)
#
# After a start, DIR/env holds the settings for the tests (shell exports):
#   KV_MYSQL_HOST, KV_MYSQL_PORT, KV_MYSQL_USER, KV_MYSQL_PASSWORD and KV_MYSQL_CA
#   (the test authority that issued the server's TLS certificate for 127.0.0.1).
# The account's password is random per folder; the server also keeps its port.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pid_file=$dir/mariadb.pid

user_opt=()
[ "$(id -u)" -eq 0 ] && user_opt=(--user=root)

server_running() {
  [ -s "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# A test authority and a server certificate for 127.0.0.1 (EC keys: quick to make).
make_tls() {
  local tls=$dir/tls
  [ -s "$tls/server.pem" ] && return 0
  mkdir -p "$tls"
  (
    cd "$tls"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
      -keyout ca.key -out ca.pem -subj "/CN=KVeSocial test MariaDB CA" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' > ext.cnf
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
      -extfile ext.cnf -out server.pem 2>/dev/null
    chmod 600 ca.key server.key
  )
}

start() {
  if server_running; then
    echo "MariaDB already running for $dir" >&2
    return 0
  fi
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$dir/data" "${user_opt[@]}" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
      > "$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; return 1; }
  fi
  make_tls
  [ -s "$dir/password" ] || (umask 077 && openssl rand -hex 16 > "$dir/password")
  [ -s "$dir/port" ] || free_port > "$dir/port"
  local port password
  port=$(cat "$dir/port")
  password=$(cat "$dir/password")
  (
    umask 077
    cat > "$dir/init.sql" <<EOF
CREATE USER IF NOT EXISTS 'kvtest'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kvtest'@'127.0.0.1';
EOF
    printf '[client]\nprotocol=tcp\nhost=127.0.0.1\nport=%s\nuser=kvtest\npassword=%s\n' \
      "$port" "$password" > "$dir/client.cnf"
  )
  setsid mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" \
    --bind-address=127.0.0.1 --port="$port" --socket="$dir/mariadb.sock" \
    --pid-file="$pid_file" --log-error="$dir/error.log" --init-file="$dir/init.sql" \
    --skip-name-resolve --innodb-buffer-pool-size=32M --max-connections=100 \
    --ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server.pem" --ssl-key="$dir/tls/server.key" \
    < /dev/null > "$dir/server.out" 2>&1 &
  local launched=$!
  for _ in $(seq 1 300); do
    if mariadb --defaults-file="$dir/client.cnf" -e 'SELECT 1' > /dev/null 2>&1; then
      cat > "$dir/env" <<EOF
export KV_MYSQL_HOST=127.0.0.1
export KV_MYSQL_PORT=$port
export KV_MYSQL_USER=kvtest
export KV_MYSQL_PASSWORD=$password
export KV_MYSQL_CA=$dir/tls/ca.pem
EOF
      chmod 600 "$dir/env"
      return 0
    fi
    if ! kill -0 "$launched" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "MariaDB did not start; its log:" >&2
  tail -n 30 "$dir/error.log" >&2 2>/dev/null || true
  kill "$launched" 2>/dev/null || true
  return 1
}

stop() {
  server_running || return 0
  local pid
  pid=$(cat "$pid_file")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

case $action in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
