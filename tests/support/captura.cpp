/*
 * Cuts captured SOAP envelopes into their lot, query and events as plain text and checks them with
 * external tools. An envelope goes through LoteDoEnvelope, then EventosDoLote; XsdDoEvento finds
 * each event's schema, and XmllintValida or Xmlsec1Verifica writes the document into a work folder
 * and runs the tool on it. No XML parser is used, so the text checked is exactly the captured
 * text.
 */
#include "tests/support/captura.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "tests/support/schemas.h"

namespace e2e {

namespace {

// Takes the text between the first inicio and the last fim, so repeated tags stay inside:
// "<a>x</a><a>y</a>" gives "x</a><a>y". Returns "" when either tag is missing or fim comes before
// the start.
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim) {
  auto a = texto.find(inicio);
  if (a == std::string::npos) return {};
  a += inicio.size();
  auto b = texto.rfind(fim);
  if (b == std::string::npos || b < a) return {};
  return texto.substr(a, b - a);
}

// Changes only ASCII letters; other bytes, UTF-8 included, are left as they are.
std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Runs a command built here from scratch paths only; its output and exit status.
ResultadoComando Rodar(const std::string& comando) {
  ResultadoComando r;
  // Stderr is merged into the output. If popen fails, ok stays false and saida gives the reason.
  FILE* pipe = popen((comando + " 2>&1").c_str(), "r");
  if (!pipe) {
    r.saida = "cannot run " + comando;
    return r;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.saida.append(buffer, n);
  const int status = pclose(pipe);
  // ok is true only for a normal exit with status 0; a signal or a nonzero code counts as failure.
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

std::filesystem::path Gravar(const std::string& xml, const std::filesystem::path& trabalho) {
  // The counter is shared by every call in the process. Files are named doc-1.xml, doc-2.xml, …,
  // so one check does not overwrite another's document.
  static int n = 0;
  auto arquivo = trabalho / ("doc-" + std::to_string(++n) + ".xml");
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out << xml;
  return arquivo;
}

std::string Aspas(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

}  // namespace

std::string LoteDoEnvelope(const std::string& envelope) {
  return Entre(envelope, "<v1:loteEventos>", "</v1:loteEventos>");
}

std::string ConsultaDoEnvelope(const std::string& envelope) {
  return Entre(envelope, "<v1:consulta>", "</v1:consulta>");
}

std::vector<EventoCapturado> EventosDoLote(const std::string& lote) {
  std::vector<EventoCapturado> eventos;
  const std::string abre = "<evento Id=\"", fecha = "</evento>";
  // Each pass cuts one event; at the end p moves past that event's closing tag.
  for (auto p = lote.find(abre); p != std::string::npos; p = lote.find(abre, p)) {
    const auto aspas = lote.find('"', p + abre.size());
    const auto corpo = lote.find('>', aspas) + 1;
    const auto fim = lote.find(fecha, corpo);
    // A missing Id quote or closing tag ends the scan and keeps the events already cut.
    if (aspas == std::string::npos || fim == std::string::npos) break;
    // For `<evento Id="ID1"> <eSocial…>…</eSocial></evento>` the body runs from after the first
    // '>' to the closing tag.
    std::string xml = lote.substr(corpo, fim - corpo);
    // The lot puts one blank before each event document.
    if (!xml.empty() && xml.front() == ' ') xml.erase(0, 1);
    eventos.push_back({lote.substr(p + abre.size(), aspas - p - abre.size()), std::move(xml)});
    p = fim + fecha.size();
  }
  return eventos;
}

std::filesystem::path XsdDoEvento(const std::string& evento) {
  const std::string marca = "http://www.esocial.gov.br/schema/evt/";
  auto p = evento.find(marca);
  if (p == std::string::npos) return {};
  p += marca.size();
  const auto barra = evento.find("/v", p);
  const auto aspas = evento.find('"', barra);
  if (barra == std::string::npos || aspas == std::string::npos) return {};
  // A namespace ending in "evt/evtInfoEmpregador/v02_05_00" gives
  // "evtinfoempregador-v02_05_00.xsd".
  const std::string nome = Minusculas(evento.substr(p, barra - p) + "-" +
                                      evento.substr(barra + 1, aspas - barra - 1) + ".xsd");
  // The schema folder's file names are lowercased too before comparing. No match gives an empty
  // path.
  for (const auto& e : std::filesystem::directory_iterator(kvtest::SchemasDir()))
    if (Minusculas(e.path().filename().string()) == nome) return e.path();
  return {};
}

ResultadoComando XmllintValida(const std::string& xml, const std::filesystem::path& xsd,
                               const std::filesystem::path& trabalho) {
  return Rodar("xmllint --noout --nonet --schema " + Aspas(xsd) + " " +
               Aspas(Gravar(xml, trabalho)));
}

ResultadoComando Xmlsec1Verifica(const std::string& xml, const std::filesystem::path& ca,
                                 const std::filesystem::path& trabalho) {
  return Rodar("xmlsec1 --verify --trusted-pem " + Aspas(ca) + " " + Aspas(Gravar(xml, trabalho)));
}

}  // namespace e2e
