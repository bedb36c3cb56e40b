// The exclusion builder: one S-3000 asking eSocial to exclude an event it
// has receipted, named on the exclusion page (cbEvento, edRetificador,
// edCPF, edNIS). The dispatcher calls it directly, and every builder of a
// non-table kind calls it instead of building its own event when the
// exclusion operation is chosen (that builder's send row, with option 3,
// stands for it).

#include <algorithm>

#include "app/builders/construtor.h"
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

// The current employee's code as the Id's sequence (0 off the table).
int SequencialDoFuncionario(TfrmeSocial& frm) {
  xbase::TTable& funcionarios = frm.DM().adst_FUNCIONARIOS();
  if (funcionarios.Eof()) return 0;
  TLeitor f(frm, funcionarios);
  return SequencialDe(f, "CODIGO_FUN");
}

}  // namespace

void TfrmeSocial::GeraS3000() {
  const TPerfilEvento& perfil = PerfilEvento(TConstrutor::S3000);
  sEvento_Codigo = std::string(perfil.evento);
  sEvento_Descricao = "Exclusão " + cbEvento.Text();
  const bool semTipo = cbEvento.ItemIndex < 0;
  if (semTipo) ChecaCampoObrigatorio("Evento 3000 não foi Informado Tipo de Evento", "", "");
  rdgGrupo.ItemIndex = perfil.grupo;
  const std::optional<TTipoEvento> tipo =
      semTipo ? std::nullopt : BuscaTipoEventoExclusao(cbEvento.ItemIndex);
  const bool periodico = tipo && Periodico(*tipo);
  const bool remuneracao = tipo == TTipoEvento::teS1200 || tipo == TTipoEvento::teS1210;
  // The worker's code is the Id's sequence of every exclusion that names a
  // worker; the periodic registers draw one.
  const int sequencial = periodico && !remuneracao ? 0 : SequencialDoFuncionario(*this);
  TEvtExclusao& e =
      AdicionaEvento(*this, perfil, VrexeSocial1.Eventos().NaoPeriodicos.S3000, sequencial);

  TInfoExclusao& info = e.InfoExclusao;
  if (tipo) info.tpEvento = *tipo;
  info.nrRecEvt = edRetificador.Text;
  const std::string cpf = TrimText(edCPF.Text);
  const std::string nis = TrimText(edNIS.Text);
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
  info.IdeFolhaPagto.perApur = edt_MES_FOLHA.Text;
  if (!remuneracao) return;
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
