// The exclusion builder: one S-3000 asking eSocial to exclude an event it
// has receipted, named on the exclusion page (cbEvento, edRetificador,
// edCPF, edNIS). The dispatcher calls it directly, and every builder of a
// non-table kind calls it instead of building its own event when the
// exclusion operation is chosen (that builder's send row, with option 3,
// stands for it).

#include <algorithm>
#include <string_view>

#include "app/builders/construtor.h"
#include "app/builders/periodicos.h"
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

// The register of a periodic kind whose builder stands on the record it
// excludes, and how its builder sent the period.
struct TRegistroPeriodico {
  TTipoEvento tipo;
  std::string_view evento;  // the builder's sEvento_Codigo
  const char* dataset;
  bool anoSozinho;
};
constexpr TRegistroPeriodico kRegistrosPeriodicos[] = {
    {TTipoEvento::teS1250, "S-1250", "adst_S1250", false},
    {TTipoEvento::teS1260, "S-1260", "adst_S1260", false},
    {TTipoEvento::teS1270, "S-1270", "adst_S1270", false},
    {TTipoEvento::teS1280, "S-1280", "adst_S1280", false},
    {TTipoEvento::teS1300, "S-1300", "adst_S1300", true}};

// The register row excluded when the exclusion comes from the builder of the
// excluded kind (`chamador`, its event code): that builder stands on the
// record. nullptr on the exclusion page's own road.
const TRegistroPeriodico* RegistroExcluido(TTipoEvento tipo, const std::string& chamador) {
  for (const TRegistroPeriodico& r : kRegistrosPeriodicos)
    if (r.tipo == tipo && r.evento == chamador) return &r;
  return nullptr;
}

// The current employee's code as the Id's sequence (0 off the table).
int SequencialDoFuncionario(TApoioConstrucao& ap) {
  xbase::TTable& funcionarios = ap.DM().adst_FUNCIONARIOS();
  if (funcionarios.Eof()) return 0;
  TLeitor f(ap, funcionarios);
  return SequencialDe(f, "CODIGO_FUN");
}

// A register row is excluded with the period its event was sent with (an
// annual row with its year), not the payroll month.
void PeriodoDoRegistro(TApoioConstrucao& ap, TTipoEvento tipo, const std::string& chamador,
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

void TConstrutoresEventos::GeraS3000() {
  const TPerfilEvento& perfil = PerfilEvento(TConstrutor::S3000);
  const TEntradaConstrucao& entrada = Entrada();
  TEstadoConstrucao& estado = Estado();
  const std::string chamador = estado.sEvento_Codigo;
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
  const int sequencial = periodico && !remuneracao ? 0 : SequencialDoFuncionario(*this);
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
    PeriodoDoRegistro(*this, *tipo, chamador, info.IdeFolhaPagto);
    return;
  }
  if (tipo == TTipoEvento::teS1200) {
    comNis();
    // The period of the remuneration row the exclusion comes from.
    xbase::TQuery& remun = DM().ADSq_ES1200();
    if (remun.Active() && !remun.Eof()) {
      const std::string indApur = TrimText(remun.FieldByName("INDAPUR").AsString());
      const std::string perApur = TrimText(remun.FieldByName("PERAPUR").AsString());
      if (!indApur.empty()) {
        const bool anual = indApur == "2";
        info.IdeFolhaPagto.indApuracao =
            anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal;
        info.IdeFolhaPagto.perApur = anual ? perApur.substr(0, 4) : perApur;
      }
    }
  }
  comCpf();
}
