// The exclusion builder: one S-3000 asking eSocial to exclude an event it
// has receipted, named on the exclusion page (cbEvento, edRetificador,
// edCPF, edNIS). The dispatcher calls it directly (a key of its own kind,
// with the period), and every builder of a non-table kind calls it instead
// of building its own event when the exclusion operation is chosen, with its
// record's key (that builder's send row, with option 3, stands for it).

#include <algorithm>
#include <string_view>

#include "app/builders/construtor.h"
#include "app/builders/periodicos.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The excluded kinds that eSocial identifies by the period (and, for the
// remuneration and payments, by the worker too).
constexpr TTipoEvento kPeriodicos[] = {
    TTipoEvento::teS1200, TTipoEvento::teS1210, TTipoEvento::teS1250, TTipoEvento::teS1260,
    TTipoEvento::teS1270, TTipoEvento::teS1280, TTipoEvento::teS1300};

bool Periodico(TTipoEvento tipo) {
  return std::find(std::begin(kPeriodicos), std::end(kPeriodicos), tipo) != std::end(kPeriodicos);
}

// The register of a periodic kind whose builder found the record it
// excludes, and how its builder sent the period.
struct TRegistroPeriodico {
  TTipoEvento tipo;
  TConstrutor construtor;
  const char* dataset;
  bool anoSozinho;
};
constexpr TRegistroPeriodico kRegistrosPeriodicos[] = {
    {TTipoEvento::teS1250, TConstrutor::S1250, "adst_S1250", false},
    {TTipoEvento::teS1260, TConstrutor::S1260, "adst_S1260", false},
    {TTipoEvento::teS1270, TConstrutor::S1270, "adst_S1270", false},
    {TTipoEvento::teS1280, TConstrutor::S1280, "adst_S1280", false},
    {TTipoEvento::teS1300, TConstrutor::S1300, "adst_S1300", true}};

// The register row excluded when the exclusion comes from the builder of the
// excluded kind (the key's kind): that builder found the record's row.
// nullptr on the exclusion page's own road.
const TRegistroPeriodico* RegistroExcluido(TTipoEvento tipo, TConstrutor chamador) {
  for (const TRegistroPeriodico& r : kRegistrosPeriodicos)
    if (r.tipo == tipo && r.construtor == chamador) return &r;
  return nullptr;
}

// The kinds whose builder found the employee in the employee table.
bool DoEmpregado(const TChaveRegistro& chave) {
  switch (chave.tipo) {
    case TConstrutor::S2190:
    case TConstrutor::S2200:
    case TConstrutor::S2205:
    case TConstrutor::S2206:
    case TConstrutor::S2230:
    case TConstrutor::S2250:
    case TConstrutor::S2260:
    case TConstrutor::S2298:
    case TConstrutor::S2299:
      return true;
    case TConstrutor::S1200:
    case TConstrutor::S1210:
      return chave.tipoTrabalhador == "F";
    default:
      return false;
  }
}

// The excluded record's worker as the Id's sequence: the employee the
// calling builder found, or the worker code the exclusion page's key gives;
// 0 (a drawn one) otherwise.
int SequencialDaExclusao(TApoioConstrucao& ap, const TChaveRegistro& chave) {
  if (DoEmpregado(chave)) {
    xbase::TTable& funcionarios = ap.DM().adst_FUNCIONARIOS();
    if (funcionarios.Eof()) return 0;
    TLeitor f(ap, funcionarios);
    return SequencialDe(f, "CODIGO_FUN");
  }
  if (chave.tipo != TConstrutor::S3000) return 0;
  int64_t n = 0;
  return TryTextToInt(TrimText(chave.codigo), n) && n > 0 && n <= 99999 ? static_cast<int>(n) : 0;
}

// A register row is excluded with the period its event was sent with (an
// annual row with its year), not the payroll month.
void PeriodoDoRegistro(TApoioConstrucao& ap, TTipoEvento tipo, TConstrutor chamador,
                       TIdeFolhaPagto& folha) {
  const TRegistroPeriodico* registro = RegistroExcluido(tipo, chamador);
  if (!registro) return;
  TLeitor r(ap, ap.DM().Tabela(registro->dataset));
  if (r.Vazio("INDAPUR")) return;
  TApuracao a = ApuracaoDaLinha(r, registro->anoSozinho);
  folha.indApuracao = a.indApuracao;
  folha.perApur = std::move(a.perApur);
}

}  // namespace

void TConstrutoresEventos::GeraS3000(const TChaveRegistro& chave) {
  const TPerfilEvento& perfil = PerfilEvento(TConstrutor::S3000);
  const TEntradaConstrucao& entrada = Entrada();
  TEstadoConstrucao& estado = Estado();
  estado.sEvento_Codigo = std::string(perfil.evento);
  estado.sEvento_Descricao = "Exclusão " + entrada.EventoExclusao();
  const bool semTipo = entrada.eventoExclusao < 0;
  if (semTipo) ChecaCampoObrigatorio("Evento 3000 não foi Informado Tipo de Evento", "", "");
  Contexto().grupo = perfil.grupo;
  std::optional<TTipoEvento> tipo;
  if (!semTipo) tipo = BuscaTipoEventoExclusao(entrada.eventoExclusao);
  const bool periodico = tipo && Periodico(*tipo);
  const bool remuneracao = tipo == TTipoEvento::teS1200 || tipo == TTipoEvento::teS1210;
  // The worker's code is the Id's sequence of every exclusion that names a
  // worker; the periodic registers draw one.
  const int sequencial = periodico && !remuneracao ? 0 : SequencialDaExclusao(*this, chave);
  TEvtExclusao& e = AdicionaEvento(*this, perfil, Eventos().NaoPeriodicos.S3000, sequencial);

  TInfoExclusao& info = e.InfoExclusao;
  if (tipo) info.tpEvento = *tipo;
  info.nrRecEvt = entrada.reciboExcluido;
  const std::string cpf = TrimText(entrada.cpfExcluido);
  const std::string nis = TrimText(entrada.nisExcluido);
  auto comNis = [&] {
    info.IdeTrabalhador.nisTrab = nis;
    ChecaCampoObrigatorio("Evento 3000 NrINsc", nis, "");
  };
  auto comCpf = [&] {
    info.IdeTrabalhador.cpfTrab = cpf;
    ChecaCampoObrigatorio("Evento 3000 CPF", cpf, "");
  };
  if (!periodico) {
    if (tipo != TTipoEvento::teS2190) comNis();
    comCpf();
    return;
  }
  info.IdeFolhaPagto.indApuracao = tpIndApuracao::iapuMensal;
  info.IdeFolhaPagto.perApur = entrada.mesFolha;
  if (!remuneracao) {
    PeriodoDoRegistro(*this, *tipo, chave.tipo, info.IdeFolhaPagto);
    return;
  }
  // The period of the remuneration or payments the key names (its rows',
  // when their builder excludes it; the year of an annual remuneration),
  // never the month the box shows.
  const std::string perApur = TrimText(chave.periodo);
  if (!perApur.empty()) {
    const bool anual = tipo == TTipoEvento::teS1200 && TrimText(chave.indApuracao) == "2";
    info.IdeFolhaPagto.indApuracao = anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal;
    info.IdeFolhaPagto.perApur = anual ? perApur.substr(0, 4) : perApur;
  }
  if (tipo == TTipoEvento::teS1200) comNis();
  comCpf();
}
