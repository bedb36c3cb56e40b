// The outcome of a press of "Envia Lote" and its closing lines.

#include "app/stages/resultado_lote.h"

#include <algorithm>

#include "app/run/consulta_protocolo.h"

namespace {

// How many records a line names before it only counts the rest.
constexpr size_t kNomesPorLinha = 50;

std::string Eventos(int n) {
  return std::to_string(n) + (n == 1 ? " evento enviado" : " eventos enviados");
}

}  // namespace

std::string ListaNomes(const std::vector<std::string>& nomes) {
  std::string texto;
  const size_t n = std::min(nomes.size(), kNomesPorLinha);
  for (size_t i = 0; i < n; ++i) texto += (i ? ", " : "") + nomes[i];
  if (nomes.size() > n) texto += " e mais " + std::to_string(nomes.size() - n);
  return texto;
}

TPassoLote* TResultadoLote::Passo(TConstrutor tipo) {
  for (TPassoLote& p : passos)
    if (p.tipo == tipo) return &p;
  return nullptr;
}

const TPassoLote* TResultadoLote::Passo(TConstrutor tipo) const {
  return const_cast<TResultadoLote*>(this)->Passo(tipo);
}

bool TResultadoLote::Completo() const {
  return std::all_of(passos.begin(), passos.end(), [](const TPassoLote& p) {
    return p.executado && p.recusados.empty() && p.naoAlcancados.empty();
  });
}

std::vector<TLinhaRelatorio> RelatorioLote(const TResultadoLote& r) {
  std::vector<TLinhaRelatorio> linhas;
  auto linha = [&](std::string texto, bool aviso = false) {
    linhas.push_back({std::move(texto), aviso});
  };
  // "Lote enviado" only when a lot went: never over a press that sent
  // nothing.
  if (r.loteEnviado) {
    linha("");
    linha("Lote enviado");
  }
  linha("");
  std::string naoExecutados;
  for (const TPassoLote& p : r.passos) {
    const std::string passo = CodigoEventoConstrutor(p.tipo) + ": ";
    if (!p.executado) {
      naoExecutados += (naoExecutados.empty() ? "" : ", ") + CodigoEventoConstrutor(p.tipo);
      continue;
    }
    if (p.semMovimento) linha(passo + kSemMovimento);
    if (p.nadaDevido) linha(passo + kNadaDevido);
    if (p.eventosEnviados > 0) linha(passo + Eventos(p.eventosEnviados));
    for (const std::string& recusado : p.recusados) linha(passo + recusado, true);
    if (!p.naoAlcancados.empty())
      linha(passo + "não enviados, o passo parou antes deles (" +
                std::to_string(p.naoAlcancados.size()) + "): " + ListaNomes(p.naoAlcancados),
            true);
  }
  if (r.validacoes) linha("Favor verificar as Validações.");
  // Events refused one by one are named with their codes, never left
  // behind a plain "finished".
  if (!r.rejeitados.empty())
    linha("Eventos rejeitados: " + std::to_string(r.rejeitados.size()), true);
  for (const TResultadoConsulta::TRecibo& e : r.rejeitados)
    linha("  " + (e.evento.empty() ? std::string() : e.evento + " " + e.registro + " ") + e.id +
              ": " + std::to_string(e.codigo) + " - " + e.mensagem,
          true);
  // A step stopped by the validation lines (or an error) before the steps
  // after it is named: the month's payroll is never skipped unsaid.
  if (!naoExecutados.empty()) linha("Passos não executados: " + naoExecutados, true);
  // A press that sent nothing says why, when nothing stopped it.
  if (r.passos.empty() && !r.erro) {
    linha("Nenhum passo marcado: marque os eventos a enviar.", true);
  } else if (!r.loteEnviado && r.etapasIniciadas && !r.erro &&
             std::all_of(r.passos.begin(), r.passos.end(),
                         [](const TPassoLote& p) { return p.nadaDevido || p.semMovimento; })) {
    linha("Nada a enviar: os passos marcados não têm eventos pendentes.");
  }
  if (r.loteSemResposta) {
    linha("Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.", true);
  } else if (r.interrompido) {
    linha(kEnvioInterrompido);
  } else if (!r.Completo()) {
    // Some records were not sent: never a plain "finished".
    linha("Não enviado, favor verificar o motivo");
  } else if (r.loteEnviado) {
    if (r.respostaFinal) linha("Geração Finalizada.");
  } else if (r.somenteValidar) {
    linha("Simulação sem enviar selecionado.");
  } else {
    linha("Não enviado, favor verificar o motivo");
  }
  return linhas;
}
