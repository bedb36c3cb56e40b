#!/usr/bin/env bash
# Sourced by scripts/test.sh before the tests run: starts the servers the tests
# talk to and stops them when the sourcing script ends.
#
# MariaDB (the history mirror's tests): a private server on 127.0.0.1 with its data in a
# temporary folder, run as the current user; its connection settings are exported as
# KV_MYSQL_HOST, KV_MYSQL_PORT, KV_MYSQL_USER, KV_MYSQL_PASSWORD and KV_MYSQL_CA
# (see scripts/mariadb-test-server.sh).

kv_services_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$kv_services_root/scripts/install-deps.sh"

kv_mariadb_dir=$(mktemp -d "${TMPDIR:-/tmp}/kvesocial-mariadb.XXXXXX")
kv_stop_test_services() {
  "$kv_services_root/scripts/mariadb-test-server.sh" stop "$kv_mariadb_dir" || true
  rm -rf "$kv_mariadb_dir"
}
trap kv_stop_test_services EXIT

"$kv_services_root/scripts/mariadb-test-server.sh" start "$kv_mariadb_dir"
# shellcheck source=/dev/null
source "$kv_mariadb_dir/env"
