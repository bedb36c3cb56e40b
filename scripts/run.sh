#!/usr/bin/env bash
# Runs the program (the README's run command).
#
#   scripts/run.sh                               the demo company against a local simulator
#   scripts/run.sh COMPANY_FOLDER USER [SHORTCUT SEL1 SEL2 SEL3 SEL4]
#                                                a company of yours against the services its
#                                                settings name (the government's by default)
#
# Installs what is needed (Qt 6 included) and builds. On first use the demo writes an
# installation of its own under ${XDG_DATA_HOME:-~/.local/share}/kvesocial/demo: a sample
# company, a demo certificate authority with a server certificate (127.0.0.1) and a client
# e-CNPJ certificate (PFX with a random password), the endpoints file of the simulator and the
# demo company's settings (kept in the demo folder, apart from your own settings). Each demo
# start runs esocial-simulator on a free port of 127.0.0.1 and stops it when the window closes.
set -euo pipefail
cd "$(dirname "$0")/.."
fonte=$PWD

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: there is no display here (DISPLAY and WAYLAND_DISPLAY are unset), so the" >&2
  echo "window cannot open. On a machine without one, run it on a virtual display:" >&2
  echo "    xvfb-run -a scripts/run.sh [arguments]" >&2
  echo "(package xvfb), or connect with a display (ssh -X, a desktop session)." >&2
  exit 1
fi

scripts/install-deps.sh

# Configured once; after that the build itself notices a changed CMakeLists.txt. The build
# shows its progress: the first one compiles the whole program (about 10 minutes on 2 free
# cores, see the README); later starts only recompile what changed.
if [ ! -f build/CMakeCache.txt ]; then
  cache=()
  if command -v ccache >/dev/null; then
    cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  echo "run.sh: configuring the build in $fonte/build"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON \
    "${cache[@]}" >/dev/null
fi
# A company of the user's own needs the program only; the demo also its simulator, the
# sample company writer and the settings tool, which the target kvesocial-demo gathers. One
# target: the build runs once, and its progress with it (one build per target would start
# again from 0 % after each).
alvo=kvesocial
[ $# -eq 0 ] && alvo=kvesocial-demo
echo "run.sh: building $alvo"
cmake --build build -j"$(nproc)" --target "$alvo"
programa=build/app/ui/kvesocial

# A company of the user's own: the window on it, with the settings it has.
if [ $# -gt 0 ]; then
  exec "$programa" "$@"
fi

schemas=${ESOCIAL_SCHEMAS:-$fonte/../shared/schemas}
if [ ! -f "$schemas/EnvioLoteEventos-v1_1_1.xsd" ]; then
  echo "run.sh: the government's schema package is not in $schemas;" >&2
  echo "set ESOCIAL_SCHEMAS to the folder that holds it (EnvioLoteEventos-v1_1_1.xsd, ...)." >&2
  exit 1
fi
export ESOCIAL_SCHEMAS=$schemas

demo=${XDG_DATA_HOME:-$HOME/.local/share}/kvesocial/demo
raiz=$demo/orva
empresa=$raiz/FIRMA1
certs=$demo/certificados
export KVESOCIAL_CONFIG_DIR=$demo/config
# The demo certificate's company (a valid CNPJ): the transmitter of the demo's lots.
cnpj_certificado=11222333000181

escreve_demo() {
  echo "run.sh: writing the demo installation in $demo"
  rm -rf "$demo"
  mkdir -p "$demo" "$certs" "$KVESOCIAL_CONFIG_DIR"
  chmod 700 "$demo" "$certs" "$KVESOCIAL_CONFIG_DIR"
  build/tools/sample_company/sample-company "$raiz" --employees 8 >/dev/null

  (
    cd "$certs"
    umask 077
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout ca.key -out ca.pem \
      -subj "/C=BR/O=KVeSocial Demo/CN=KVeSocial Demo CA" \
      -addext "basicConstraints=critical,CA:TRUE" \
      -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -keyout servidor.key -out servidor.csr \
      -subj "/C=BR/O=KVeSocial Demo/CN=127.0.0.1" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >servidor.ext
    openssl x509 -req -in servidor.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
      -extfile servidor.ext -out servidor.pem 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -keyout cliente.key -out cliente.csr \
      -subj "/C=BR/O=ICP-Brasil/OU=Certificado Digital PJ A1/CN=EMPRESA DEMONSTRACAO LTDA:$cnpj_certificado" \
      2>/dev/null
    printf '%s\n' "extendedKeyUsage=clientAuth,emailProtection" \
      "keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment" \
      "subjectAltName=otherName:2.16.76.1.3.3;OCTETSTRING:$cnpj_certificado" >cliente.ext
    openssl x509 -req -in cliente.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
      -extfile cliente.ext -out cliente.pem 2>/dev/null
    openssl rand -hex 12 >senha.txt
    openssl pkcs12 -export -inkey cliente.key -in cliente.pem -certfile ca.pem \
      -name "EMPRESA DEMONSTRACAO LTDA" -passout file:senha.txt -out cliente.pfx
    rm -f ./*.csr ./*.ext ca.srl cliente.key
  )

  # The password goes through the standard input, never the command line.
  build/tools/kvesocial_config/kvesocial-config "$empresa" \
    "DIRETORIO=$certs/cliente.pfx" SENHA \
    "UF=MG" "IDTRANSMISSOR=$cnpj_certificado" \
    "SERVICOS_INI=$demo/VrexeSocialServicos.ini" "ARQUIVO_CA=$certs/ca.pem" <"$certs/senha.txt"
  touch "$demo/.pronta"
}

[ -f "$demo/.pronta" ] || escreve_demo

# The simulator on a free port; the endpoints file names it for both environments.
porta_arquivo=$demo/simulador.porta
rm -f "$porta_arquivo"
build/tools/esocial_simulator/esocial-simulator --cert "$certs/servidor.pem" \
  --key "$certs/servidor.key" --ca "$certs/ca.pem" --schemas "$schemas" \
  --port-file "$porta_arquivo" --quiet >/dev/null &
simulador=$!
trap 'kill "$simulador" 2>/dev/null || true; wait "$simulador" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$porta_arquivo" ] && break
  kill -0 "$simulador" 2>/dev/null || { echo "run.sh: esocial-simulator did not start" >&2; exit 1; }
  sleep 0.1
done
porta=$(tr -d '[:space:]' <"$porta_arquivo")
base=https://127.0.0.1:$porta/servicos/empregador
{
  for secao in eSocial_H eSocial_P; do
    printf '[%s]\r\nEnviarLoteEventos=%s\r\nConsultarLoteEventos=%s\r\n' "$secao" \
      "$base/enviarloteeventos/WsEnviarLoteEventos.svc" \
      "$base/consultarloteeventos/WsConsultarLoteEventos.svc"
  done
} >"$demo/VrexeSocialServicos.ini"

echo "run.sh: demo company $empresa, simulator on port $porta"
"$programa" "$empresa" DEMO
